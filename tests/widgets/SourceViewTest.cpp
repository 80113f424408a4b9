// The source pane's text view: long texts come in pieces and are coloured as they come into sight.

#include "widgets/SourceView.h"
#include "support/WindowTestMain.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

// Each line carries its own number twice, so lines are distinct, and the widest number grows with
// count.
QStringList NumberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("    Dim v%1 As Long ' 行 %1").arg(i));
    return lines;
}

// Colouring shows up as format ranges on a block's layout; a block not yet coloured has none.
bool IsColoured(const SourceView &view, int block)
{
    return !view.document()->findBlockByNumber(block).layout()->formats().isEmpty();
}

} // namespace

class SourceViewTest final : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh view that is shown and exposed, because colouring depends on which
    // lines are in sight.
    void init()
    {
        mView = std::make_unique<SourceView>();
        mView->resize(500, 300);
        mView->show();
        QVERIFY(QTest::qWaitForWindowExposed(mView.get()));
    }

    void cleanup() { mView.reset(); }

    // 1500 lines is few enough that ShowLines fills and colours everything before it returns, as
    // the checks just after it show.
    void aShortTextIsShownAndColouredAtOnce()
    {
        const QStringList lines = NumberedLines(1500);
        mView->ShowLines(lines, 1, 0);
        QVERIFY(!mView->IsFilling());
        QCOMPARE(mView->toPlainText(), lines.join(u'\n'));
        QVERIFY(IsColoured(*mView, 0));
        QVERIFY(IsColoured(*mView, 1499)); // far out of sight
    }

    void aLongTextComesInPiecesAndEndsWhole()
    {
        const QStringList lines = NumberedLines(20000);
        mView->ShowLines(lines, 1, 0);
        QVERIFY(mView->IsFilling());
        QVERIFY(mView->blockCount() < lines.size());
        QVERIFY(mView->toPlainText().startsWith(lines.first() + u'\n'));
        // The margin is as wide as the last number needs from the start.
        const int margin = mView->MarginWidth();
        // Filling goes on from the event loop, which QTRY keeps running until the view is full or
        // 20 seconds pass.
        QTRY_VERIFY_WITH_TIMEOUT(!mView->IsFilling(), 20000);
        QCOMPARE(mView->blockCount(), lines.size());
        QCOMPARE(mView->toPlainText(), lines.join(u'\n'));
        QCOMPARE(mView->MarginWidth(), margin);
    }

    void aMarkedLineFarDownIsThereAtOnce()
    {
        const QStringList lines = NumberedLines(20000);
        // The first line is numbered 101 and the marked line is 15101. The cursor block is
        // therefore 15101 - 101 = 15000, and that block must be in place before the rest arrives.
        mView->ShowLines(lines, 101, 101 + 15000);
        QCOMPARE(mView->textCursor().blockNumber(), 15000);
        QCOMPARE(mView->textCursor().block().text(), lines.at(15000));
        QVERIFY(IsColoured(*mView, 15000));
        QTRY_VERIFY_WITH_TIMEOUT(!mView->IsFilling(), 20000);
        QCOMPARE(mView->textCursor().blockNumber(), 15000);
    }

    void aNewTextReplacesOneStillComing()
    {
        mView->ShowLines(NumberedLines(20000), 1, 0);
        QVERIFY(mView->IsFilling());
        mView->ShowLines({QStringLiteral("Sub A()"), QStringLiteral("End Sub")}, 7, 7);
        QVERIFY(!mView->IsFilling());
        // The wait lets any piece still queued from the first text run, to show that none of it is
        // appended.
        QTest::qWait(50);
        QCOMPARE(mView->toPlainText(), QString("Sub A()\nEnd Sub"));
        QCOMPARE(mView->FirstLine(), 7);
    }

    void aLongTextIsColouredAsItComesIntoSight()
    {
        const QStringList lines = NumberedLines(20000);
        mView->ShowLines(lines, 1, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!mView->IsFilling(), 20000);
        QVERIFY(IsColoured(*mView, 0));
        // After filling, only blocks near the visible part are coloured, so a block near the end
        // is still plain.
        QVERIFY(!IsColoured(*mView, 19990));
        // No wait follows, so scrolling colours the newly visible blocks at once, and the blocks
        // scrolled past stay plain.
        mView->verticalScrollBar()->setValue(mView->verticalScrollBar()->maximum());
        QVERIFY(IsColoured(*mView, 19990));
        QVERIFY(!IsColoured(*mView, 10000));
    }

private:
    std::unique_ptr<SourceView> mView;
};

KESTRUNE_WINDOW_TEST_MAIN(SourceViewTest)
#include "SourceViewTest.moc"
