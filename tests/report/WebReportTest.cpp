// The web report: its data is the ticked tree and the load's call links, and no text of a project
// can end the script element that holds it or become markup.

#include "ReportFixture.h"

#include "analysis/CallRelation.h"
#include "load/ProjectLoad.h"
#include "report/ReportOutline.h"
#include "report/WebReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The demo sample's path, built from a directory that the build defines.
const QString kDemo = QStringLiteral(KESTRUNE_SAMPLES_DIR "/Demo/Demo.vbp");

// The data of a page, parsed as the page parses it.
QJsonObject DataOf(const QString &page)
{
    const QString open = QStringLiteral("<script type=\"application/json\" id=\"data\">");
    // The JSON lies between the data element's opening tag and the first closing script tag after
    // it. A parse error fails the test but still returns the document's object.
    const qsizetype start = page.indexOf(open) + open.size();
    const qsizetype end = page.indexOf(QStringLiteral("</script>"), start);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(page.mid(start, end - start).toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

ReportSource SourceOf(const LoadedProject &project)
{
    ReportSource source = ReportSourceOf(project);
    // A fixed clock keeps the page the same from run to run.
    source.clock = &ReportFixture::FixedClock;
    return source;
}

// Loads the demo with the given way of reading calls. With rev set, it builds caller trees instead
// of call trees.
LoadedProject LoadDemo(CallReading calls, bool rev = false)
{
    LoadOptions options;
    options.switches.calls = calls;
    options.switches.Call = !rev;
    options.switches.Rev = rev;
    return LoadProject(kDemo, options);
}

} // namespace

TEST(WebReport, JsonStringsCannotEndTheScriptElementAndReadBackAsWritten)
{
    const QString cases[] = {
        QStringLiteral("</script><script>window.__pwned=1</script>"),
        QStringLiteral("</SCRIPT >"),
        QStringLiteral("<!-- <script>"),
        QStringLiteral("<img src=x onerror=\"window.__pwned=1\">"),
        QStringLiteral("\"quoted\" 'single' \\back\\slash"),
        QStringLiteral("line\u2028separator\u2029paragraph"),
        QStringLiteral("tab\tnew\nline\rcarriage\x01\x1f\x7f"),
        QStringLiteral("]]> ${x} `b` &amp; &#60;"),
        QStringLiteral("日本語 ｶﾝﾘ 𠮷"),
    };
    for (const QString &text : cases) {
        // The literal must contain none of these characters: each could close the script element,
        // start markup, or break a script line. Wrapping it in brackets and parsing it must give
        // back the original text.
        const QString literal = WebReport::JsonString(text);
        for (const char16_t c : {u'<', u'>', u'&', u'\u2028', u'\u2029', u'\n', u'\r'})
            EXPECT_FALSE(literal.contains(QChar(c))) << literal.toStdString();
        const QJsonDocument document = QJsonDocument::fromJson(("[" + literal + "]").toUtf8());
        ASSERT_TRUE(document.isArray()) << literal.toStdString();
        EXPECT_EQ(document.array().at(0).toString(), text) << literal.toStdString();
    }
    // A lone surrogate has no UTF-8 form: it is written as its escape, which a browser reads back.
    const QString lone = QString(QChar(0xD800)) + u'x';
    EXPECT_EQ(WebReport::JsonString(lone), QStringLiteral("\"\\ud800x\""));
}

TEST(WebReport, HostileProjectTextsStayTextAndThePageLoadsNothingFromOutside)
{
    TempProject folder;
    const QString script = QStringLiteral("</script><script>window.__pwned=1</script>");
    // The project file puts script and markup into the title and description, and into the
    // member's file name, so every project text that reaches the page is hostile.
    folder.Write("H.vbp",
                 "Type=Exe\nModule=m; <img src=x onerror=window.__pwned=1>.bas\nTitle=\"" + script +
                     "\"\nDescription=\"<!-- \u2028 \u2029 --> ' & \"\n",
                 "utf-8");
#ifndef Q_OS_WIN
    // Windows allows no "<" in a file name: there the member is missing and only its name is shown.
    folder.Write("<img src=x onerror=window.__pwned=1>.bas", "Public Sub Run()\nEnd Sub\n", "utf-8");
#endif
    // Loaded as UTF-8 without call trees, so the separators and non-ASCII text arrive unchanged.
    LoadOptions options = TempProject::NoCallTrees();
    options.encoding = QStringLiteral("utf-8");
    const LoadedProject project = folder.Load("H.vbp", options);
    const QString page = WebReport::Page(SourceOf(project), project.procedures, project.xref);

    // The data element and the code, nothing else.
    EXPECT_EQ(page.count(QStringLiteral("<script")), 2);
    // Exactly two closing tags: no project text added one.
    EXPECT_EQ(page.count(QStringLiteral("</script")), 2);
    EXPECT_FALSE(page.contains(QStringLiteral("<img")));
    EXPECT_FALSE(page.contains(QStringLiteral("<!--")));
    EXPECT_FALSE(page.contains(QChar(0x2028)));
    // Every node's text as the tree holds it.
    const QJsonArray texts = DataOf(page).value("t").toArray();
    // The expected texts are the outline lines with their leading dots and space stripped, so
    // ".... Private Sub Run" becomes "Private Sub Run".
    const QStringList expected = ReportOutline(project.tree).Lines().replaceInStrings(QRegularExpression("^\\.+ "), "");
    QStringList written;
    for (const QJsonValue &text : texts)
        written << text.toString();
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(written.contains(QStringLiteral("タイトル ") + script));

    // Nothing is fetched: outside the data, no element that loads and no address but the SVG name
    // space of the images.
    const qsizetype dataStart = page.indexOf(QStringLiteral("id=\"data\">"));
    // The data part is cut out, because it holds project text, and only the page's own markup is
    // searched.
    const QString markup = page.left(dataStart) + page.mid(page.indexOf(QStringLiteral("</script>"), dataStart));
    for (const char *loads : {"src=", "<link", "<iframe", "<object", "@import", "url(http"})
        EXPECT_FALSE(markup.contains(QLatin1String(loads))) << loads;
    // The lookahead lets one address through, the SVG namespace; any other http or https address
    // fails.
    EXPECT_FALSE(markup.contains(QRegularExpression("https?:(?!//www\\.w3\\.org/2000/svg)")));
    // A content security policy of default-src 'none' stops the browser from loading anything not
    // allowed explicitly.
    EXPECT_TRUE(page.contains(QStringLiteral("default-src 'none'")));
}

TEST(WebReport, LinksAreTheRelationsTreeLinksWhenCallsAreReadAsCode)
{
    for (const bool rev : {false, true}) {
        const LoadedProject project = LoadDemo(CallReading::Code, rev);
        const QJsonObject data = DataOf(WebReport::Page(SourceOf(project), project.procedures, project.xref));
        const QJsonArray links = data.value("links").toArray();
        // Each procedure has exactly one list of links, in procedure order.
        ASSERT_EQ(links.size(), project.procedures.Count());
        const CallRelation &relation = project.xref.Relation();
        int nonEmpty = 0;
        for (int p = 0; p < project.procedures.Count(); ++p) {
            QList<int> expected;
            relation.ForEachTreeLink(
                project.procedures, p, rev ? CallRelation::Direction::Callers : CallRelation::Direction::Callees,
                [&](const CallLink &link) { expected << link.procedure * 2 + (link.showMember ? 1 : 0); });
            QList<int> written;
            for (const QJsonValue &link : links.at(p).toArray())
                written << link.toInt();
            EXPECT_EQ(written, expected) << project.procedures.At(p).key.toStdString();
            nonEmpty += expected.isEmpty() ? 0 : 1;
        }
        // Requiring more than ten non-empty lists keeps the comparison from passing on empty data.
        EXPECT_GT(nonEmpty, 10);
        // When calls are read as code, the frontier list stays empty.
        EXPECT_TRUE(data.value("frontier").toArray().isEmpty());
    }
}

TEST(WebReport, ListsUntickedCallNodesAndKeepsUntickedTargetsOutOfTheTree)
{
    LoadedProject project = LoadDemo(CallReading::Text);
    ProjectTree &tree = project.tree;
    const int toLong = project.procedures.IndexOf("modUtil.ToLong");
    const int toHankaku = project.procedures.IndexOf("modUtil.ToHankaku");
    ASSERT_GE(toLong, 0);
    ASSERT_GE(toHankaku, 0);
    // ToLong calls IsNumericText, which calls ToHankaku: the first call node goes, and so does
    // ToHankaku's own declaration, which call nodes still stand for.
    tree.SetSubtreeChecked(tree.Find(u"modUtil.ToLong@modUtil.IsNumericText"), false);
    tree.SetSubtreeChecked(tree.Find(u"modUtil.ToHankaku"), false);
    const QJsonObject data = DataOf(WebReport::Page(SourceOf(project), project.procedures, project.xref));

    QStringList unticked;
    for (const QJsonValue &path : data.value("unticked").toArray())
        unticked << path.toString();
    // Only the unticked call node under ToLong is listed, as ToLong's index followed by "/0".
    // Unticking the ToHankaku declaration adds no entry.
    EXPECT_EQ(unticked, QStringList{QString::number(toLong) + "/0"});
    const int treeNodes = data.value("treeNodes").toInt();
    const QJsonArray nodeOf = data.value("pn").toArray();
    EXPECT_LT(nodeOf.at(toLong).toInt(), treeNodes);
    // "pn" gives each procedure's node. ToLong stays below treeNodes, inside the tree. The
    // unticked ToHankaku gets a node at or above it, outside the tree.
    EXPECT_GE(nodeOf.at(toHankaku).toInt(), treeNodes);
    // A node outside the tree still has its text in "t", so call links to it can be labelled.
    EXPECT_EQ(data.value("t").toArray().at(nodeOf.at(toHankaku).toInt()).toString(),
              QStringLiteral("Private Function ToHankaku"));
}

TEST(WebReport, IsWrittenWholeOnlyUnderItsOwnExtensionAndNeverOverTheProject)
{
    ReportFixture fixture("Type=Exe\nModule=modA; a.bas\n");
    fixture.WriteMember("a.bas", "Public Sub A()\nEnd Sub\n");
    fixture.Load();
    LoadedProject &project = fixture.Project();
    ReportSource source = fixture.Source();

    const ReportResult refused = WebReport::Write(fixture.Path("r.htm"), source, project.procedures, project.xref);
    // ".htm" is refused, and no file is created.
    EXPECT_EQ(refused.status, ReportResult::Status::Refused);
    EXPECT_FALSE(QFile::exists(fixture.Path("r.htm")));

    source.protectedFiles << fixture.Path("kept.HTML");
    fixture.WriteMember("kept.HTML", "mine\n");
    const ReportResult kept = WebReport::Write(fixture.Path("kept.HTML"), source, project.procedures, project.xref);
    // The name passes the extension check in capitals but is protected, so the write fails.
    EXPECT_EQ(kept.status, ReportResult::Status::Failed);
    // The protected file still holds exactly what WriteMember put there.
    EXPECT_EQ(ReportFixture::ReadBytes(fixture.Path("kept.HTML")), QByteArray("mine\r\n"));

    const ReportResult written = WebReport::Write(fixture.Path("r.html"), source, project.procedures, project.xref);
    ASSERT_TRUE(written.Written()) << written.Message().toStdString();
    // The file is the page's UTF-8 bytes with no byte-order mark, which is what toUtf8 gives.
    EXPECT_EQ(ReportFixture::ReadBytes(fixture.Path("r.html")),
              WebReport::Page(source, project.procedures, project.xref).toUtf8());

    ReportSource empty;
    // A default source, with no project behind it, writes nothing and creates no file.
    EXPECT_FALSE(WebReport::Write(fixture.Path("e.html"), empty, project.procedures, project.xref).Written());
    EXPECT_FALSE(QFile::exists(fixture.Path("e.html")));
}
