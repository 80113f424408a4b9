// The editor command: split as a shell splits it, %f and %l filled in per argument, started without
// a shell, so that any path arrives as one argument.

#include "app/EditorLauncher.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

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
        QTest::newRow("no placeholders") << "kate" << QStringList{"kate"};
        QTest::newRow("a lone percent") << "ed 100% %f" << QStringList{"ed", "100%", file};
        QTest::newRow("empty") << "   " << QStringList{};
    }

    void argumentsAreFilledInAfterSplitting()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        QCOMPARE(EditorLauncher::Arguments(command, QStringLiteral("/p/my dir/a;b'c\"d 日本%l.bas"), 42), arguments);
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

QTEST_MAIN(EditorLauncherTest)
#include "EditorLauncherTest.moc"
