// kestrune-report --web: writes the web report beside the other reports, and refuses a file name
// that is not *.html before the project is read.

#include "ReportRun.h"
#include "support/TempProject.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(WebCommand, WritesThePageAndRefusesOtherNamesAsTheOtherReportsDo)
{
    TempProject folder;
    const QString demo = QStringLiteral(KESTRUNE_SAMPLES_DIR "/Demo/Demo.vbp");
    const QString page = folder.Path("Demo.html");
    const ReportRun written = RunReport({"--web", page, "--html", folder.Path("Demo.htm"), demo});
    EXPECT_EQ(written.status, 0) << written.err.toStdString();
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(bytes.contains("\"file\":\"Demo.vbp\""));
    EXPECT_TRUE(QFile::exists(folder.Path("Demo.htm")));

    const struct {
        QStringList arguments;
        int status;
        const char *says;
    } refusals[] = {
        {{"--web", folder.Path("r.htm"), demo}, 1, "the report file must end in .html"},
        {{"--web", "", demo}, 2, "--web needs a file"},
        {{"--web"}, 2, "--web needs a file"},
        {{"--max-output", "1000", "--web", folder.Path("big.html"), demo}, 1, "the web report would be"},
    };
    for (const auto &refusal : refusals) {
        const ReportRun run = RunReport(refusal.arguments);
        EXPECT_EQ(run.status, refusal.status) << refusal.says;
        EXPECT_TRUE(run.err.contains(QLatin1String(refusal.says))) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(folder.Path("r.htm")));
    EXPECT_FALSE(QFile::exists(folder.Path("big.html")));
}

// Past the node budget the page carries every procedure's links and the depth chosen, as the
// window's web report does: its trees grow whole in the browser, where the text report stops, and
// its title is the project's name alone.
TEST(WebCommand, GrowsItsTreesPastTheBudgetToTheDepthChosen)
{
    TempProject files;
    files.WriteClique(12);
    for (const char *mode : {"call", "rev"}) {
        const QString page = files.Path(QStringLiteral("p-%1.html").arg(QLatin1String(mode)));
        const ReportRun run = RunReport({"--web", page, "--max-nodes", "3000", "--mode", mode, files.Path("p.vbp")});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        const qsizetype start = html.indexOf("id=\"data\">") + 10;
        const QJsonObject data =
            QJsonDocument::fromJson(html.mid(start, html.indexOf("</script>", start) - start).toUtf8()).object();
        EXPECT_EQ(data.value("depth").toInt(), 10) << mode;
        EXPECT_TRUE(data.value("frontier").toArray().isEmpty()) << mode;
        EXPECT_FALSE(data.value("nothingGrows").toBool()) << mode;
        const QJsonArray links = data.value("links").toArray();
        ASSERT_EQ(links.size(), 12);
        for (const QJsonValue &procedure : links)
            EXPECT_EQ(procedure.toArray().size(), 11) << mode;
        // The page does not say its trees are cut: it says how deep they go.
        const QJsonArray notes = data.value("heads").toArray().at(0).toObject().value("notes").toArray();
        QStringList said;
        for (const QJsonValue &note : notes)
            said << note.toString();
        EXPECT_EQ(said.filter("打ち切られています").size(), 0) << said.join('\n').toStdString();
        EXPECT_EQ(said.filter("最深 10 段まで開けます").size(), 1) << said.join('\n').toStdString();
        EXPECT_TRUE(html.contains("<title>p.vbp</title>")) << mode;
    }
}
