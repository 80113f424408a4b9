// --help of every program: what it prints, that it needs no display, and that it says what the
// manual pages say (the same options, the same exit statuses, the same example).

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

namespace {

struct Program {
    const char *executable;
    const char *manualPage;
};

const Program kPrograms[] = {
    {KESTRUNE_REPORT_EXE, KESTRUNE_PACKAGING_DIR "/kestrune-report.1"},
    {KESTRUNE_LSP_EXE, KESTRUNE_PACKAGING_DIR "/kestrune-lsp.1"},
#ifdef KESTRUNE_EXE
    {KESTRUNE_EXE, KESTRUNE_PACKAGING_DIR "/kestrune.1"},
#endif
};

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the program as from a terminal without any display.
ProgramRun RunWithoutDisplay(const char *executable, const QStringList &arguments)
{
    QProcess process;
#ifndef Q_OS_WIN
    // Windows has no display variables; there the program inherits the environment as it is (Wine
    // finds the libraries of a program started with an environment of its own in no other way).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
#endif
    process.start(QString::fromUtf8(executable), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A set as one sorted line, for comparing and for the failure message.
std::string Words(const QSet<QString> &set)
{
    QStringList words = set.values();
    words.sort();
    return words.join(u' ').toStdString();
}

QString Help(const Program &program)
{
    return RunWithoutDisplay(program.executable, {"--help"}).out;
}

// What --help lists: the options (the lines above "Exit status:" that begin with a dash), the
// statuses (the numbered lines below it) and the example (the line below "Example:").
struct HelpFacts {
    QSet<QString> options;
    QSet<QString> statuses;
    QString example;
};

HelpFacts ReadHelp(const QString &help)
{
    HelpFacts facts;
    const QStringList lines = help.split(u'\n');
    const qsizetype statusAt = lines.indexOf("Exit status:");
    const qsizetype exampleAt = lines.indexOf("Example:");
    static const QRegularExpression option(R"(^  (-[\w-]+)(?:, (-[\w-]+))?)");
    static const QRegularExpression status(R"(^  (\d)  )");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i < statusAt) {
            const QRegularExpressionMatch match = option.match(lines[i]);
            for (int group = 1; group <= match.lastCapturedIndex(); ++group)
                facts.options.insert(match.captured(group));
        } else if (i < exampleAt) {
            if (const QRegularExpressionMatch match = status.match(lines[i]); match.hasMatch())
                facts.statuses.insert(match.captured(1));
        }
    }
    if (exampleAt >= 0 && exampleAt + 1 < lines.size())
        facts.example = lines[exampleAt + 1].trimmed();
    return facts;
}

// The same facts from the manual page: the tags of OPTIONS and of EXIT STATUS, and the text of
// EXAMPLES, with roff's escaped minus signs read as dashes.
struct ManualFacts {
    QSet<QString> options;
    QSet<QString> statuses;
    QString examples;
};

ManualFacts ReadManualPage(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList lines =
        QString::fromUtf8(file.readAll()).replace(QLatin1String("\\-"), QLatin1String("-")).split(u'\n');
    ManualFacts facts;
    static const QRegularExpression optionWord(R"((?:^|[\s"])(--?[a-z][\w-]*))");
    QString section;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1String(".SH "))) {
            section = lines[i].mid(4);
            continue;
        }
        const bool tag = i > 0 && lines[i - 1] == QLatin1String(".TP");
        if (section == QLatin1String("OPTIONS") && tag) {
            for (const QRegularExpressionMatch &match : optionWord.globalMatch(lines[i].section(u' ', 1)))
                facts.options.insert(match.captured(1));
        } else if (section == QLatin1String("EXIT STATUS") && tag) {
            facts.statuses.insert(lines[i].section(u' ', 1));
        } else if (section == QLatin1String("EXAMPLES")) {
            facts.examples += lines[i] + u'\n';
        }
    }
    return facts;
}

} // namespace

// The command line's document names every option --help lists, so that none is left undescribed
// where people look for tasks and examples.
TEST(Help, EveryOptionOfTheCommandLineIsInItsDocument)
{
    QFile file(QStringLiteral(KESTRUNE_DOCS_DIR "/command-line.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString document = QString::fromUtf8(file.readAll());
    const HelpFacts help = ReadHelp(Help(kPrograms[0]));
    ASSERT_FALSE(help.options.isEmpty());
    QSet<QString> missing;
    for (const QString &option : help.options) {
        const QRegularExpression named(
            QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(option)));
        if (!named.match(document).hasMatch())
            missing.insert(option);
    }
    EXPECT_TRUE(missing.isEmpty()) << Words(missing);
}

TEST(Help, PrintedWithStatusZeroWithoutADisplayWhateverElseIsGiven)
{
    for (const Program &program : kPrograms) {
        const QString help = Help(program);
        EXPECT_TRUE(help.startsWith("usage: ")) << program.executable;
        const QStringList argumentLists[] = {{"--help"}, {"-h"}, {"--bogus", "--help"}, {"x.vbp", "-h"}};
        for (const QStringList &arguments : argumentLists) {
            const ProgramRun run = RunWithoutDisplay(program.executable, arguments);
            EXPECT_EQ(run.status, 0) << program.executable << " " << arguments.join(' ').toStdString();
            EXPECT_EQ(run.out, help) << program.executable << " " << arguments.join(' ').toStdString();
            EXPECT_EQ(run.err, QString()) << program.executable << " " << arguments.join(' ').toStdString();
        }
    }
}

TEST(Help, SaysWhatTheManualPageSays)
{
    for (const Program &program : kPrograms) {
        const HelpFacts help = ReadHelp(Help(program));
        const ManualFacts manual = ReadManualPage(QString::fromUtf8(program.manualPage));
        EXPECT_TRUE(help.options.contains("--help")) << program.executable;
        EXPECT_EQ(Words(help.options), Words(manual.options)) << program.manualPage;
        EXPECT_FALSE(help.statuses.isEmpty()) << program.executable;
        EXPECT_EQ(Words(help.statuses), Words(manual.statuses)) << program.manualPage;
        EXPECT_FALSE(help.example.isEmpty()) << program.executable;
        EXPECT_TRUE(manual.examples.contains(help.example)) << program.manualPage << ": " << help.example.toStdString();
    }
}
