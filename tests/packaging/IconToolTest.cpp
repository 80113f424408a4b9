/*
 * Runs the icon tool as its own process and checks what it leaves behind. One test reads the
 * written .ico as Windows does: the 6-byte header, the 16-byte directory entries, then each PNG at
 * the offset its entry gives. The other feeds it missing, broken or unwritable input and expects a
 * nonzero exit code, text on standard error and no output file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// exitCode stays -1 when the tool does not finish within 60 seconds or does not exit normally, so
// a hung or crashed tool fails every exit-code check.
struct ToolRun {
    int exitCode = -1;
    QByteArray error;
};

ToolRun RunTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(KESTRUNE_ICON_EXE), arguments);
    ToolRun run;
    if (!tool.waitForFinished(60000))
        return run;
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.error = tool.readAllStandardError();
    return run;
}

// The caller must have checked that data holds the bytes read, as the ASSERT_GE lines before each
// use do.
quint16 U16(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

quint32 U32(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

} // namespace

// The .ico read as Windows reads it: the directory, then each entry's PNG where the entry says.
TEST(IconTool, WritesTheFourSizesAsPngEntriesOfOneIcoFile)
{
    QTemporaryDir dir;
    const QString ico = dir.filePath(QStringLiteral("kestrune.ico"));
    const ToolRun run = RunTool({QStringLiteral(KESTRUNE_ICON_SVG), ico});
    ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
    QFile file(ico);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();

    ASSERT_GE(data.size(), 6);
    EXPECT_EQ(U16(data, 0), 0);
    EXPECT_EQ(U16(data, 2), 1); // an icon, not a cursor
    const int count = U16(data, 4);
    ASSERT_EQ(count, 4);
    // The header is 6 bytes and each entry 16, so four entries need at least 70 bytes before any
    // image.
    ASSERT_GE(data.size(), 6 + 16 * count);

    const int sizes[] = {16, 32, 48, 256};
    qsizetype expectedOffset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(sizes[i]);
        const qsizetype entry = 6 + 16 * i;
        const int width = static_cast<unsigned char>(data.at(entry));
        const int height = static_cast<unsigned char>(data.at(entry + 1));
        // A width or height byte of 0 stands for 256.
        EXPECT_EQ(width == 0 ? 256 : width, sizes[i]);
        EXPECT_EQ(height == 0 ? 256 : height, sizes[i]);
        // Offsets 4 and 6 hold the plane count and bits per pixel; 8 and 12 hold the image's
        // length and its start in the file.
        EXPECT_EQ(U16(data, entry + 4), 1);
        EXPECT_EQ(U16(data, entry + 6), 32);
        const quint32 length = U32(data, entry + 8);
        const quint32 offset = U32(data, entry + 12);
        // The images follow the directory one after the other, the last ending the file.
        EXPECT_EQ(offset, expectedOffset);
        ASSERT_LE(qsizetype(offset) + qsizetype(length), data.size());
        // Each image must start where the one before ended: the first at 70, the second at 70 plus
        // the first length, and so on to the file's end.
        expectedOffset = offset + length;

        const QByteArray png = data.mid(offset, length);
        EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage image = QImage::fromData(png, "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(sizes[i], sizes[i]));
        // Drawn, not blank: the icon's blue fills the middle; the rounded corner stays clear.
        EXPECT_GT(qAlpha(image.pixel(sizes[i] / 2, sizes[i] / 2)), 0);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
    EXPECT_EQ(expectedOffset, data.size());
}

TEST(IconTool, RefusesWhatItCannotDrawOrWriteAndLeavesNoFile)
{
    QTemporaryDir dir;
    QFile notSvg(dir.filePath(QStringLiteral("broken.svg")));
    ASSERT_TRUE(notSvg.open(QIODevice::WriteOnly));
    notSvg.write("<svg this is not");
    notSvg.close();
    const QString ico = dir.filePath(QStringLiteral("out.ico"));

    struct Case {
        const char *name;
        QStringList arguments;
        int exitCode;
        QString leftOut;
    };
    // The tool exits with 1 when it cannot read, draw or write, and with 2 when called without
    // arguments; leftOut names the output path that must not exist afterward.
    const Case cases[] = {
        {"no such SVG", {dir.filePath(QStringLiteral("none.svg")), ico}, 1, ico},
        {"not an SVG", {notSvg.fileName(), ico}, 1, ico},
        {"no folder to write in",
         {QStringLiteral(KESTRUNE_ICON_SVG), dir.filePath(QStringLiteral("no/out.ico"))},
         1,
         dir.filePath(QStringLiteral("no/out.ico"))},
        {"no arguments", {}, 2, ico},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_FALSE(run.error.isEmpty());
        EXPECT_FALSE(QFile::exists(c.leftOut));
    }
}
