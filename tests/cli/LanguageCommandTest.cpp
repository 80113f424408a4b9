// kestrune-report quotes a load's problems in the language chosen in the window, which the
// settings keep; everything else it prints stays as it is, in every language.

#include "ReportRun.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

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

// A copy of the programs with portable.txt beside them (the zip) keeps its settings there, in
// Kestrune.ini, and reads no others; without the marker a Kestrune.ini there is not read.
TEST(KestruneReportLanguage, APortableCopyReadsTheSettingsBesideItAlone)
{
#if defined(KESTRUNE_NO_TRANSLATIONS)
    GTEST_SKIP() << "built without the English translation";
#endif
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nReference=broken\n");
    const QString japanese = "p.vbp:2: 参照設定の形式が正しくありません: broken\n";
    const QString english = "p.vbp:2: Malformed reference: broken\n";
    const QByteArray inEnglish = "[General]\nLanguage=en\n";
    enum class Marker { kNone, kFile, kFolder };
    const struct {
        const char *name;
        Marker marker;
        QByteArray beside; // Kestrune.ini beside the program; none when empty
        QByteArray users;  // the user's own Kestrune.ini; none when empty
        QString problem;
    } cases[] = {
        {"marker and settings beside", Marker::kFile, inEnglish, "", english},
        {"settings beside, no marker", Marker::kNone, inEnglish, "", japanese},
        {"marker, the user's settings only", Marker::kFile, "", inEnglish, japanese},
        {"a folder named as the marker", Marker::kFolder, inEnglish, "", japanese},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir program, config;
        const QString copy = program.filePath(QFileInfo(KESTRUNE_REPORT_EXE).fileName());
        ASSERT_TRUE(QFile::copy(KESTRUNE_REPORT_EXE, copy));
        if (c.marker == Marker::kFile)
            WriteFile(program.filePath("portable.txt"), "");
        if (c.marker == Marker::kFolder) {
            ASSERT_TRUE(QDir(program.path()).mkdir("portable.txt"));
        }
        if (!c.beside.isEmpty())
            WriteFile(program.filePath("Kestrune.ini"), c.beside);
        if (!c.users.isEmpty()) {
            QDir(config.path()).mkpath("Kestrune");
            WriteFile(config.filePath("Kestrune/Kestrune.ini"), c.users);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config.path());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(copy, {"--tree", project.Path("p.vbp")});
        ASSERT_TRUE(process.waitForFinished(120000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(err.endsWith(c.problem)) << err.toStdString();
    }
}
