// kestrune-report --web: writes the web report beside the other reports, and refuses a file name
// that is not *.html before the project is read.

#include "ReportRun.h"
#include "support/TempProject.h"

#include <QFile>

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
