// Reading a file a project names: why one cannot be read is said in the program's own words (its
// language, not the system's) for the common reasons, and a folder or a device is never read.

#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RegularFile, CommonReasonsAreSaidInTheProgramsWords)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile plain(folder.filePath("plain.bas"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("Sub Main()\r\nEnd Sub\r\n");
    plain.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));

    const struct {
        const char *why;
        QString path;
        RegularFile::Status status;
        QString reason;
    } cases[] = {
        {"a file", folder.filePath("plain.bas"), RegularFile::Status::Read, QString()},
        {"nothing of that name", folder.filePath("gone.bas"), RegularFile::Status::Missing, "ファイルがありません"},
        {"a file taken for a folder", folder.filePath("plain.bas/inner.bas"), RegularFile::Status::Missing,
         "ファイルがありません"},
        {"a missing folder", folder.filePath("none/inner.bas"), RegularFile::Status::Missing, "ファイルがありません"},
        {"a name longer than the system takes", folder.filePath(QString(300, u'a') + ".bas"),
         RegularFile::Status::Unreadable, "名前が長すぎます"},
        {"no name", QString(), RegularFile::Status::Missing, "ファイル名が正しくありません"},
        {"a folder", folder.filePath("sub"), RegularFile::Status::Folder, QString()},
    };
    for (const auto &c : cases) {
#ifdef Q_OS_WIN
        // Windows calls such a name invalid, which reads as missing.
        if (c.reason == QStringLiteral("名前が長すぎます"))
            continue;
#endif
        const RegularFile file = RegularFile::Read(c.path);
        EXPECT_EQ(file.status, c.status) << c.why;
        EXPECT_EQ(file.reason, c.reason) << c.why;
    }
}
