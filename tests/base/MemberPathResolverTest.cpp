// Member paths as project files write them, of any number of pieces, resolved to plain paths on
// this machine: what the load reads and what its problems quote.

#include "base/MemberPathResolver.h"
#include "base/PathTools.h"
#include "base/Platform.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// A path as the file system compares names: Windows' file systems match names in any letter case.
QString AsTheFileSystemCompares(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toCaseFolded();
#else
    return path;
#endif
}

} // namespace

TEST(MemberPathResolver, PathsOfManyPiecesResolveToPlainPathsAndClimbingStopsAtTheRoot)
{
    TempProject project;
    project.Write("sub/Real.bas", "Public Sub A()\nEnd Sub\n");
    const QString folder = project.Folder();
    const QString root = PathTools::DriveOf(folder) + u'/';
    // The project folder written from the root, as a member path can climb to it and back.
    const QString folderPieces = QString(folder).sliced(root.size()).replace(u'/', u'\\');
    const QString megabyteOfClimbs = QStringLiteral("..\\").repeated(350000);
    const struct {
        const char *what;
        QString written;
        QString expected;
    } cases[] = {
        {"a megabyte of climbs", megabyteOfClimbs + "x.bas", root + "x.bas"},
        {"a megabyte of climbs alone", megabyteOfClimbs, root},
        {"climbs, then down to the project", megabyteOfClimbs + folderPieces + "\\SUB\\real.BAS",
         folder + "/sub/Real.bas"},
        {"down and up again", QStringLiteral("sub\\..\\").repeated(100000) + "SUB\\real.BAS", folder + "/sub/Real.bas"},
        {"pieces of nothing", QStringLiteral(".\\").repeated(200000) + "sub\\\\\\/./Real.bas",
         folder + "/sub/Real.bas"},
        {"up into the parent and back", "..\\" + PathTools::GetFileName(folder) + "\\sub\\real.bas",
         folder + "/sub/Real.bas"},
        {"missing, after a climb", megabyteOfClimbs + folderPieces + "\\nowhere\\..\\gone\\x.bas",
         folder + "/gone/x.bas"},
        {"missing, below a folder of another case", "SUB\\.\\gone.bas", folder + "/SUB/gone.bas"},
    };
    MemberPathResolver resolver(folder);
    for (const auto &c : cases) {
        EXPECT_EQ(AsTheFileSystemCompares(resolver.Resolve(c.written)), AsTheFileSystemCompares(c.expected)) << c.what;
        // A resolver of its own, which has listed no folder yet, finds the same.
        EXPECT_EQ(MemberPathResolver(folder).Resolve(c.written), resolver.Resolve(c.written)) << c.what;
    }
}

TEST(MemberPathResolver, AnAbsolutePathOfManyClimbsStartsAtTheRoot)
{
    if (Platform::HasDriveLetters())
        GTEST_SKIP() << "with drive letters an absolute path is taken as written (see PathTools)";
    TempProject project;
    project.Write("sub/Real.bas", "Public Sub A()\nEnd Sub\n");
    const QString folder = project.Folder();
    const QString climbs = QStringLiteral("..\\").repeated(350000);
    const struct {
        QString written;
        QString expected;
    } cases[] = {
        {"\\" + climbs + QString(folder).sliced(1) + "\\Sub\\REAL.bas", folder + "/sub/Real.bas"},
        {"/" + climbs, "/"},
        {"\\" + climbs + "gone\\..\\x.bas", "/x.bas"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MemberPathResolver("/elsewhere").Resolve(c.written), c.expected) << c.written.left(40).toStdString();
}
