// kestrune-report quotes a load's problems in the language chosen in the window, which the
// settings keep; everything else it prints stays as it is, in every language.

#include "ReportRun.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A run with the user's settings in a folder of the test's own, holding Language=stored (no
// settings file at all when stored is null).
ReportRun RunWithLanguage(const QStringList &arguments, const char *stored)
{
    QTemporaryDir config;
    if (stored) {
        QDir(config.path()).mkpath("Kestrune");
        QFile file(config.filePath("Kestrune/Kestrune.ini"));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QByteArray("[General]\nLanguage=") + stored + "\n");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config.path());
    return RunReport(arguments, environment);
}

} // namespace

TEST(KestruneReportLanguage, ProblemsFollowTheSettingsLanguageAndNothingElseDoes)
{
#if defined(KESTRUNE_NO_TRANSLATIONS)
    GTEST_SKIP() << "built without the English translation";
#elif defined(Q_OS_WIN)
    GTEST_SKIP() << "on Windows the settings are in %APPDATA%, not in XDG_CONFIG_HOME";
#endif
    TempProject project;
    project.Write("m.bas", "Attribute VB_Name = \"modA\"\nPublic Sub Main()\nEnd Sub\nPrivate Sub Lonely()\nEnd Sub\n");
    project.Write("p.vbp", "Type=Exe\nReference=broken\nModule=modA; m.bas\n");
    const QStringList arguments = {"--tree", "--xref", project.Path("p.vbp")};
    const QString japanese = "p.vbp:2: 参照設定の形式が正しくありません: broken\n";
    const QString english = "p.vbp:2: Malformed reference: broken\n";
    const ReportRun plain = RunWithLanguage(arguments, nullptr);
    ASSERT_EQ(plain.status, 0);
    // The tree and the states are the project's texts and the documented output: never translated.
    ASSERT_TRUE(plain.out.contains("\t未使用\n")) << plain.out.toStdString();

    struct Case {
        const char *stored;
        QString problem;
    } cases[] = {
        {nullptr, japanese}, {"ja", japanese}, {"en", english}, {"En", english}, {"fr", japanese}, {"", japanese},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(no settings)");
        const ReportRun run = RunWithLanguage(arguments, c.stored);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.err.endsWith(c.problem)) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_EQ(run.out, plain.out);
    }
}
