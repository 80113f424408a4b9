// The dialogs behind the window's prompt box: file-dialog filters in the Windows form and the about
// text.

#include "widgets/QtPromptBox.h"
#include "base/ApplicationInfo.h"
#include "support/WindowTestMain.h"
#include "widgets/FileDialogRequest.h"
#include "widgets/QtTranslation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Tests the prompt box's Qt dialogs: turning a VB-style "description|pattern" filter string into
// Qt name filters, carrying the chosen filter pair through a real save dialog, switching Qt's own
// texts between Japanese and English, and building the about text. ShowFileDialog blocks in the
// dialog's modal loop, so the save-dialog test queues its answer on a zero-delay timer. That timer
// fires once the loop runs, finds the dialog as the active modal widget, picks a filter and a file
// and accepts. The translation test installs Japanese and then English again, and checks that
// English is back.
class QtPromptBoxTest final : public QObject {
    Q_OBJECT

private slots:
    void dialogFilters_data()
    {
        QTest::addColumn<QString>("vb");
        QTest::addColumn<QStringList>("qt");
        // A description that already names the pair's pattern is kept as it is, with no "(*.vbp)"
        // appended a second time.
        QTest::newRow("project") << "VBプロジェクト(*.vbp)|*.vbp" << QStringList{"VBプロジェクト(*.vbp)"};
        // The semicolons inside the description's brackets become spaces, which is the separator a
        // Qt name filter uses.
        QTest::newRow("patterns in the description with a semicolon")
            << "VBプロジェクト(*.vbp;*.vbg)|*.vbp;*.vbg" << QStringList{"VBプロジェクト(*.vbp *.vbg)"};
        // Each "description|pattern" pair gives one filter; a description that names no pattern
        // gets " (pattern)" appended.
        QTest::newRow("two pairs") << "テキスト(*.txt)|*.txt|すべて|*.*"
                                   << QStringList{"テキスト(*.txt)", "すべて (*.*)"};
        // The description names *.txt, but the pair's pattern is *.log, so the real pattern is
        // appended after the description.
        QTest::newRow("other patterns in the description")
            << "テキスト(*.txt)|*.log" << QStringList{"テキスト(*.txt) (*.log)"};
        QTest::newRow("several patterns") << "HTML|*.htm;*.html" << QStringList{"HTML (*.htm *.html)"};
        QTest::newRow("no description") << "|*.txt" << QStringList{"*.txt"};
        // An empty VB filter gives no Qt filters at all, not one empty filter.
        QTest::newRow("empty") << "" << QStringList{};
    }

    void dialogFilters()
    {
        QFETCH(QString, vb);
        QFETCH(QStringList, qt);
        QCOMPARE(QtPromptBox::QtFiltersFromVbFilter(vb), qt);
    }

    // The filter pair shown first is the one asked for, and the one chosen comes back: a report's
    // encoding is chosen that way.
    void theChosenFilterPairComesBack_data()
    {
        // Both values are zero-based indexes into the pairs: shown goes in as request.filterIndex,
        // and chosen is picked in the dialog.
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("chosen");
        QTest::newRow("the first, kept") << 0 << 0;
        QTest::newRow("the second, kept") << 1 << 1;
        QTest::newRow("the first, changed to the second") << 0 << 1;
        QTest::newRow("the second, changed to the first") << 1 << 0;
    }

    void theChosenFilterPairComesBack()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows' own file dialog cannot be driven from a test");
#endif
        QFETCH(int, shown);
        QFETCH(int, chosen);
        QTemporaryDir folder;
        FileDialogRequest request;
        // Both pairs have the same pattern, so the chosen file's extension cannot tell them apart;
        // only the selected name filter can.
        request.filter = QStringLiteral("テキスト コードページ932(*.txt)|*.txt|テキスト UTF-8(*.txt)|*.txt");
        request.filterIndex = shown;
        request.initDir = folder.path();
        request.fileName = QStringLiteral("report.txt");
        const QStringList filters = QtPromptBox::QtFiltersFromVbFilter(request.filter);
        QString shownFirst;
        // A QVERIFY failure in here returns only from the lambda, so the test does not stop.
        // Without an accept, the dialog stays open and the checks below do not run.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shownFirst = dialog->selectedNameFilter();
            // The dialog is driven with the converted texts, which relies on them matching the
            // dialog's own filter texts exactly.
            dialog->selectNameFilter(filters.at(chosen));
            dialog->selectFile(folder.filePath(QStringLiteral("report.txt")));
            static_cast<QDialog *>(dialog)->accept(); // as the Save button does
        });
        QtPromptBox prompts;
        // On acceptance, ShowFileDialog writes the chosen index and file back into request, which
        // is what the comparisons below read.
        QVERIFY(prompts.ShowFileDialog(nullptr, request, PromptBox::FileDialogMode::Save));
        QCOMPARE(shownFirst, filters.at(shown));
        QCOMPARE(request.filterIndex, chosen);
        // Only the name is compared, so however the returned path writes the temporary folder does
        // not matter.
        QCOMPARE(QFileInfo(request.fileName).fileName(), QStringLiteral("report.txt"));
    }

    void qtTextsInJapanese()
    {
        const QString english = QStringLiteral("&Yes");
        QVERIFY(QtTranslation::Install("ja"));
        // Qt's standard button texts, such as "&Yes", are translated in the "QPlatformTheme"
        // context.
        const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
        QVERIFY2(yes != english, qPrintable(yes));
        // The buttons of Qt's own message box, as the user sees them.
        {
            // The box is built after the Japanese install, so its standard buttons take the
            // translated texts.
            QMessageBox box(QMessageBox::Question, QStringLiteral("Kestrune"), QStringLiteral("?"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
            QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
            QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
        }
        QVERIFY(QtTranslation::Install("en"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), english);
        // Install reports failure for a language it has no translation for.
        QVERIFY(!QtTranslation::Install("xx"));
    }

    void aboutText()
    {
        const QString text = QtPromptBox::AboutText(ApplicationInfo::Current());
        const ApplicationInfo info = ApplicationInfo::Current();
        QVERIFY(text.contains("Kestrune"));
        QVERIFY(text.contains(info.comments));
        QVERIFY(text.contains(QStringLiteral("%1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision)));
        // The Qt it runs on and the one it was built with (named once when they are the same).
        QVERIFY(text.contains(QStringLiteral("Qt ") + qVersion()));
        // QT_VERSION_STR is the Qt version at build time, and qVersion() is the one loaded at run
        // time; both must appear.
        QVERIFY(text.contains(QStringLiteral("Qt " QT_VERSION_STR)));
        QVERIFY(text.contains(QStringLiteral("ライセンス: MIT ライセンス")));
        QVERIFY(text.contains(QStringLiteral("Copyright (c) 2026 The Kestrune developers")));
        QVERIFY(text.contains(QStringLiteral("THIRD-PARTY-NOTICES")));
        QVERIFY(text.contains("ヘルプ → 説明書 (F1)"));
#ifdef Q_OS_WIN
        QVERIFY(text.contains("manual"));
#else
        QVERIFY(text.contains("man kestrune"));
#endif
    }
};

KESTRUNE_WINDOW_TEST_MAIN(QtPromptBoxTest)
#include "QtPromptBoxTest.moc"
