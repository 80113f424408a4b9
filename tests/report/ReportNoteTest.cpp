// A report of a load that was stopped, whose call trees the node budget cut, or whose calls were read
// as code, says so right after its header; a report of a whole load read by the text rule has no
// such line.

#include "ReportFixture.h"

#include "report/HtmlReport.h"
#include "report/TextReport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The note for a stopped load.
const QString kStopped = QStringLiteral("※ 読込は中止されました。この報告は一部です。");
// The note for calls read as code.
const QString kCode = QStringLiteral("※ 呼出は字句解析で判定しています。");

// cutAtNodes 0 means no cut. rev selects caller trees instead of call trees, and notes holds the
// lines expected in order after the kind line.
struct Case {
    const char *why;
    bool stopped;
    std::int64_t cutAtNodes;
    bool rev;
    QStringList notes;
    CallReading calls = CallReading::Text;
};

} // namespace

TEST(ReportNotes, StoppedCutOrCodeReadLoadsSaySoRightAfterTheHeader)
{
    // The combined cases fix the order of the notes: stopped before cut, and code before stopped.
    // A cut of 0 adds no cut note even with rev set.
    const Case cases[] = {
        {"a whole load", false, 0, false, {}},
        {"a stopped load", true, 0, false, {kStopped}},
        {"cut call trees",
         false,
         500,
         false,
         {QStringLiteral("※ 呼出ツリーはノード数の上限 500 で打ち切られています。")}},
        {"cut caller trees",
         false,
         70,
         true,
         {QStringLiteral("※ 逆引きツリーはノード数の上限 70 で打ち切られています。")}},
        {"both", true, 9, false, {kStopped, QStringLiteral("※ 呼出ツリーはノード数の上限 9 で打ち切られています。")}},
        {"calls read as code", false, 0, false, {kCode}, CallReading::Code},
        {"read as code and stopped", true, 0, true, {kCode, kStopped}, CallReading::Code},
    };
    for (const Case &c : cases) {
        // A fresh fixture for each case, so no file or tick carries over between cases.
        ReportFixture fixture("Type=Exe\nModule=modA; a.bas\n");
        fixture.WriteMember("a.bas", "Public Sub A()\nEnd Sub\n");
        fixture.Load();
        ReportSource source = fixture.Source();
        source.stopped = c.stopped;
        source.cutAtNodes = c.cutAtNodes;
        // Call and Rev are set as opposites, so the cut note must name the kind of tree that was
        // cut.
        source.switches.Call = !c.rev;
        source.switches.Rev = c.rev;
        source.switches.calls = c.calls;
        ASSERT_TRUE(TextReport::Write(fixture.Path("r.txt"), source).Written());
        ASSERT_TRUE(HtmlReport::Write(fixture.Path("r.htm"), source).Written());

        const QStringList text = ReportFixture::ReadText(fixture.Path("r.txt")).split(QStringLiteral("\r\n"));
        // The kind line is found by its label, and the notes must follow it directly.
        const qsizetype kind = text.indexOf(QRegularExpression("種類: .*"));
        ASSERT_GE(kind, 0) << c.why;
        EXPECT_EQ(text.mid(kind + 1, c.notes.size()), c.notes) << c.why;
        // After the notes comes the rule of 80 hyphens, with nothing between.
        EXPECT_EQ(text.at(kind + 1 + c.notes.size()), QString(80, u'-')) << c.why;

        const QStringList html = ReportFixture::ReadText(fixture.Path("r.htm")).split(QStringLiteral("\r\n"));
        // In the HTML report the notes follow the table's end, each ending in a break, and then
        // the horizontal rule.
        const qsizetype table = html.indexOf("</TABLE>");
        ASSERT_GE(table, 0) << c.why;
        QStringList htmlNotes;
        for (const QString &note : c.notes)
            htmlNotes << note + "<BR>";
        EXPECT_EQ(html.mid(table + 1, c.notes.size()), htmlNotes) << c.why;
        EXPECT_EQ(html.at(table + 1 + c.notes.size()), "<HR>") << c.why;
    }
}
