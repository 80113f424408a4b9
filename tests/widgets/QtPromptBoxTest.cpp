// The dialogs behind the window's prompt box: file-dialog filters in the Windows form and the about
// text.

#include "widgets/QtPromptBox.h"
#include "base/ApplicationInfo.h"

#include <QtTest>

class QtPromptBoxTest final : public QObject {
    Q_OBJECT

private slots:
    void dialogFilters_data()
    {
        QTest::addColumn<QString>("vb");
        QTest::addColumn<QStringList>("qt");
        QTest::newRow("project") << "VBプロジェクト(*.vbp)|*.vbp" << QStringList{"VBプロジェクト(*.vbp) (*.vbp)"};
        QTest::newRow("two pairs") << "テキスト(*.txt)|*.txt|すべて|*.*"
                                   << QStringList{"テキスト(*.txt) (*.txt)", "すべて (*.*)"};
        QTest::newRow("several patterns") << "HTML|*.htm;*.html" << QStringList{"HTML (*.htm *.html)"};
        QTest::newRow("no description") << "|*.txt" << QStringList{"*.txt"};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void dialogFilters()
    {
        QFETCH(QString, vb);
        QFETCH(QStringList, qt);
        QCOMPARE(QtPromptBox::QtFiltersFromVbFilter(vb), qt);
    }

    void aboutText()
    {
        const QString text = QtPromptBox::AboutText(ApplicationInfo::Current());
        const ApplicationInfo info = ApplicationInfo::Current();
        QVERIFY(text.contains("Kestrune"));
        QVERIFY(text.contains(info.comments));
        QVERIFY(text.contains(QStringLiteral("%1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision)));
    }
};

QTEST_MAIN(QtPromptBoxTest)
#include "QtPromptBoxTest.moc"
