// A real editor as the client: Debian's Neovim, headless, runs tests/lsp/nvim/client.lua against
// kestrune-lsp on a copy of the Orders sample; its answers must be kestrune-report's.

#include "cli/ReportRun.h"
#include "support/TempProject.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Turns each place's file and zero-based line into "file:line" with a one-based line, so
// {"file":"modOrders.bas","line":16} gives "modOrders.bas:17", the same form as the prefixes cut
// from kestrune-report's lines below.
QStringList Places(const QJsonValue &places)
{
    QStringList list;
    for (const QJsonValue p : places.toArray())
        list.append(QStringLiteral("%1:%2").arg(p["file"].toString()).arg(p["line"].toInt() + 1));
    return list;
}

// Any element that is not a JSON string becomes an empty string, so a wrong type still shows up in
// a comparison.
QStringList Strings(const QJsonValue &values)
{
    QStringList list;
    for (const QJsonValue v : values.toArray())
        list.append(v.toString());
    return list;
}

} // namespace

TEST(NeovimClient, AnswersAsTheReportsDoAndFollowAnEdit)
{
    const QString nvim = QStandardPaths::findExecutable(QStringLiteral("nvim"));
    // A missing Neovim fails the test when CI is set in the environment, and only skips it
    // elsewhere.
    if (nvim.isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "Neovim (Debian's neovim package) is needed in CI: scripts/install-deps.sh installs it";
        GTEST_SKIP() << "Neovim is not installed (apt-get install neovim): the editor test is skipped";
    }
    TempProject temp;
    // The copy sits under a folder named in Japanese, so the paths and URIs passed between editor
    // and server hold non-ASCII characters.
    const QString folder = temp.Path(QStringLiteral("受注"));
    QDir().mkpath(folder);
    // Only the sample's files are copied, not its subfolders.
    for (const QFileInfo &entry : QDir(QStringLiteral(KESTRUNE_SAMPLES_DIR "/Orders")).entryInfoList(QDir::Files))
        QFile::copy(entry.absoluteFilePath(), folder + u'/' + entry.fileName());
    const QString out = temp.Path(QStringLiteral("answers.json"));

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KESTRUNE_LSP", KESTRUNE_LSP_EXE);
    environment.insert("KESTRUNE_PROJECT_DIR", folder);
    environment.insert("KESTRUNE_NVIM_OUT", out);
    // Neovim's config, data and state directories are kept inside the temporary folder.
    environment.insert("XDG_CONFIG_HOME", temp.Path("config"));
    environment.insert("XDG_DATA_HOME", temp.Path("data"));
    environment.insert("XDG_STATE_HOME", temp.Path("state"));
    editor.setProcessEnvironment(environment);
    editor.start(nvim, {"--headless", "--clean", "-n", "-c", "luafile " KESTRUNE_NVIM_SCRIPT});
    ASSERT_TRUE(editor.waitForFinished(180000)) << "Neovim did not end";
    QFile file(out);
    // A missing answers file means the script never wrote it; Neovim's standard error is printed
    // to show why.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << editor.readAllStandardError().toStdString();
    const QJsonObject answers = QJsonDocument::fromJson(file.readAll()).object();
    ASSERT_EQ(Strings(answers["errors"]), QStringList());

    // kestrune-report on the same files: where SaveOrder is named, and its callers and callees.
    const ReportRun refs = RunReport({"--calls", "code", "--refs", "modOrders.SaveOrder", folder + "/Orders.vbp"});
    QStringList expected;
    // The first two colon-separated fields of each report line are kept, so "modOrders.bas:17:…"
    // becomes "modOrders.bas:17".
    for (const QString &line : refs.out.split(u'\n', Qt::SkipEmptyParts))
        expected.append(line.section(u':', 0, 1));
    EXPECT_EQ(Places(answers["references"]), expected);
    EXPECT_EQ(Places(answers["definition"]), QStringList{"modOrders.bas:17"});
    const ReportRun xref = RunReport({"--calls", "code", "--xref", folder + "/Orders.vbp"});
    QStringList counts;
    // The xref row for SaveOrder is tab-separated; fields 1 and 2 are its caller and callee
    // counts. If several rows match, the last one is used.
    for (const QString &line : xref.out.split(u'\n'))
        if (line.startsWith(QLatin1String("modOrders.SaveOrder\t")))
            counts = line.split(u'\t');
    ASSERT_EQ(counts.size(), 4);
    EXPECT_EQ(Strings(answers["incoming"]).size(), counts[1].toInt());
    EXPECT_EQ(Strings(answers["outgoing"]).size(), counts[2].toInt());
    EXPECT_EQ(Strings(answers["incoming"]), QStringList{"PostOrder"});
    EXPECT_TRUE(
        answers["hover"].toString().contains(QStringLiteral("呼出元 %1 件 / 呼出先 %2 件").arg(counts[1], counts[2])));
    // Before the edit, some diagnostic must contain 未使用 (unused).
    EXPECT_FALSE(Strings(answers["diagnostics"]).filter(QStringLiteral("未使用")).isEmpty());

    // After the edit: no caller, and the unused hint.
    EXPECT_EQ(Places(answers["referencesAfterEdit"]), QStringList());
    EXPECT_EQ(Strings(answers["incomingAfterEdit"]), QStringList());
    // After the edit, a diagnostic must name SaveOrder itself after the "未使用: " prefix.
    EXPECT_FALSE(Strings(answers["diagnosticsAfterEdit"]).filter(QStringLiteral("未使用: SaveOrder")).isEmpty());
}
