// The editor command: split as a shell splits it, %f and %l filled in per argument, started without
// a shell, so that any path arrives as one argument; a command that cannot be split is refused.

#include "app/EditorLauncher.h"
#include "WindowFixture.h"
#include "app/frmReport.h"
#include "support/WindowTestMain.h"
#include "widgets/PromptBox.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Answers the editor dialog with the given texts in turn (none left: cancelled) and keeps what it
// was asked and told.
class EditorPrompts final : public PromptBox {
public:
    int ShowMessage(QWidget *, const QString &text, int) override
    {
        messages.append(text);
        return kIdOk;
    }
    void CloseMessage() override {}
    bool AskText(QWidget *, const QString &, QString &text, const QString &) override
    {
        shown.append(text);
        if (answers.isEmpty())
            return false;
        text = answers.takeFirst();
        return true;
    }
    void ShowAbout(QWidget *, const ApplicationInfo &) override {}
    bool OpenInBrowser(const QUrl &) override { return false; }
    bool ShowFileDialog(QWidget *, FileDialogRequest &, FileDialogMode) override { return false; }

    QStringList answers;
    QStringList shown; // the text in the field as each question opened
    QStringList messages;
};

} // namespace

class EditorLauncherTest final : public QObject {
    Q_OBJECT

private slots:
    void argumentsAreFilledInAfterSplitting_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("arguments");
        const QString file = QStringLiteral("/p/my dir/a;b'c\"d 日本%l.bas");
        QTest::newRow("code") << "code -g %f:%l" << QStringList{"code", "-g", file + ":42"};
        QTest::newRow("gvim") << "gvim +%l %f" << QStringList{"gvim", "+42", file};
        QTest::newRow("quoted program") << "\"/opt/my editor/ed\" %f" << QStringList{"/opt/my editor/ed", file};
        QTest::newRow("a lone percent") << "ed 100% %f" << QStringList{"ed", "100%", file};
        QTest::newRow("empty") << "   " << QStringList{};
        // Without %f the file is the last argument.
        QTest::newRow("no placeholders") << "kate" << QStringList{"kate", file};
        QTest::newRow("only the line") << "gedit +%l" << QStringList{"gedit", "+42", file};
        // %% is one "%", and is no %f or %l for what follows it.
        QTest::newRow("percent percent") << "ed --x=100%% %f" << QStringList{"ed", "--x=100%", file};
        QTest::newRow("percent percent f") << "ed %%f %%l" << QStringList{"ed", "%f", "%l", file};
        QTest::newRow("three percents") << "ed %%%f" << QStringList{"ed", "%" + file};
        // Single quotes: every character itself, %f still filled in.
        QTest::newRow("single-quoted file") << "ed '%f'" << QStringList{"ed", file};
        QTest::newRow("single quotes keep all")
            << "ed '\\ \"$HOME\" `x` %%'" << QStringList{"ed", "\\ \"$HOME\" `x` %", file};
        // Double quotes: a backslash escapes only " \ $ and a backquote.
        QTest::newRow("double quotes") << "ed \"a \\\" \\\\ \\$ \\` \\n 'b'\" %f"
                                       << QStringList{"ed", "a \" \\ $ ` \\n 'b'", file};
        QTest::newRow("Windows path in double quotes")
            << "\"C:\\Program Files\\Ed\\ed.exe\" %f" << QStringList{"C:\\Program Files\\Ed\\ed.exe", file};
        // Outside quotes a backslash makes the next character an ordinary one; at the end it stays.
        QTest::newRow("escaped blank") << "/opt/my\\ editor/ed %f" << QStringList{"/opt/my editor/ed", file};
        QTest::newRow("escaped quotes") << "ed \\'a\\\" %f" << QStringList{"ed", "'a\"", file};
        QTest::newRow("trailing backslash") << "ed %f \\" << QStringList{"ed", file, "\\"};
        // Pieces next to each other make one argument; empty quotes make an empty one.
        QTest::newRow("joined pieces") << "ed --file='%f'\":\"%l" << QStringList{"ed", "--file=" + file + ":42"};
        QTest::newRow("empty argument") << "ed '' \"\" %f" << QStringList{"ed", "", "", file};
        QTest::newRow("tabs and runs of blanks") << "\ted  \t %f " << QStringList{"ed", file};
        // Nothing of a shell but its quoting.
        QTest::newRow("no shell syntax") << "ed $HOME ~ *.bas ; rm # x"
                                         << QStringList{"ed", "$HOME", "~", "*.bas", ";", "rm", "#", "x", file};
        // A quote left open gives nothing to start.
        QTest::newRow("unclosed single") << "ed '%f" << QStringList{};
        QTest::newRow("unclosed double") << "ed \"%f" << QStringList{};
    }

    void argumentsAreFilledInAfterSplitting()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        QCOMPARE(EditorLauncher::Arguments(command, QStringLiteral("/p/my dir/a;b'c\"d 日本%l.bas"), 42), arguments);
    }

    void anUnclosedQuoteIsRefusedWithWhereItOpens_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("problem");
        QTest::newRow("single") << "ed '%f"
                                << "引用符 ' が閉じていません (4 文字目)";
        QTest::newRow("double") << "\"/opt/ed %f"
                                << "引用符 \" が閉じていません (1 文字目)";
        // The quote inside the other kind is a character; the one left open is the last.
        QTest::newRow("inside the other") << "ed \"it's\" 'a\"b"
                                          << "引用符 ' が閉じていません (11 文字目)";
        QTest::newRow("escaped closing") << "ed \"a\\\""
                                         << "引用符 \" が閉じていません (4 文字目)";
        QTest::newRow("closed") << "ed 'a' \"b\" \\'"
                                << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void anUnclosedQuoteIsRefusedWithWhereItOpens()
    {
        QFETCH(QString, command);
        QFETCH(QString, problem);
        QCOMPARE(EditorLauncher::CheckCommand(command), problem);
        if (!problem.isEmpty()) {
            // Kept in the settings from before, it is said instead of started.
            const QString failure = EditorLauncher::Open(command, QStringLiteral("/p/a.bas"), 1);
            QVERIFY(failure.contains(problem));
            QVERIFY(failure.contains(command));
        }
    }

    void theEditorDialogRefusesAnUnclosedQuoteAndAsksAgain()
    {
        EditorPrompts prompts;
        WindowFixture fixture(&prompts);
        frmReport &window = fixture.NewWindow();
        QAction *choose = window.findChild<QAction *>("actChooseEditor");
        QVERIFY(choose);

        // Refused with the reason, asked again with the text as typed, then mended.
        prompts.answers = {"gvim +%l '%f", "gvim +%l '%f'"};
        choose->trigger();
        QCOMPARE(prompts.messages,
                 QStringList{"このエディタのコマンドは使えません: 引用符 ' が閉じていません (10 文字目)"});
        QCOMPARE(prompts.shown, (QStringList{"", "gvim +%l '%f"}));
        // The next time the dialog shows the command kept.
        prompts.shown.clear();
        choose->trigger();
        QCOMPARE(prompts.shown, QStringList{"gvim +%l '%f'"});

        // Cancelled after a refusal: the command kept before stays.
        prompts.shown.clear();
        prompts.messages.clear();
        prompts.answers = {"ed \"%f"};
        choose->trigger();
        QCOMPARE(prompts.messages.size(), 1);
        prompts.shown.clear();
        choose->trigger();
        QCOMPARE(prompts.shown, QStringList{"gvim +%l '%f'"});
    }

    void theEditorGetsEachPathAsOneArgument()
    {
        QTemporaryDir dir;
        const QString record = dir.filePath("args.txt");
        for (const QString &file : {QStringLiteral("/p/my dir/file.bas"), QStringLiteral("/p/a;b 'c' \"d\".bas"),
                                    QStringLiteral("/p/在庫 管理/モジュール.bas")}) {
            QFile::remove(record);
            const QString command =
                QStringLiteral("\"%1\" \"%2\" --line %l %f").arg(KESTRUNE_ARGUMENT_RECORDER, record);
            QCOMPARE(EditorLauncher::Open(command, file, 7), QString());
            // The editor runs on its own; what it wrote is read once it has ended.
            const auto written = [&record] {
                QFile file(record);
                return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            };
            QTRY_VERIFY(written().endsWith(u'\n'));
            QCOMPARE(written(), QStringLiteral("--line\n7\n%1\n").arg(file));
        }
        QVERIFY(EditorLauncher::Open(QStringLiteral("/no/such/editor %f"), "/p/a.bas", 1).contains("/no/such/editor"));
    }
};

KESTRUNE_WINDOW_TEST_MAIN(EditorLauncherTest)
#include "EditorLauncherTest.moc"
