/*
 * Checks what SourceExcerpt::Of gives back for nodes of a loaded project: the member file's path,
 * the span of lines it reads again from that file, the line it marks, and the note it gives when
 * the file has changed, vanished or become something other than a regular file. Each test writes a
 * project with TempProject, loads it, changes the file or leaves it alone, then calls
 * SourceExcerpt::Of on nodes found by key. The excerpt comes from a fresh read of the file, not
 * from the load's text. Expected lines are 1-based and follow the numbers written beside kModule.
 */
#include "load/SourceExcerpt.h"
#include "base/RegularFile.h"
#include "load/ProjectLoad.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include <functional>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const char *kModule = "Attribute VB_Name = \"modA\"\n"    // 1
                      "Option Explicit\n"                 // 2
                      "Public Const LIMIT = 3\n"          // 3
                      "Private mCount As Long\n"          // 4
                      "\n"                                // 5
                      "Public Sub Main()\n"               // 6
                      "    ' 開始 End Sub in a comment\n" // 7
                      "    Call Calc\n"                   // 8
                      "End Sub\n"                         // 9
                      "Public Property Get Count()\n"     // 10
                      "    Count = mCount\n"              // 11
                      "End Property\n"                    // 12
                      "Public Function Calc()\n"          // 13
                      "    Calc = 1\n"                    // 14
                      "End Function\n";                   // 15

// One row per node key: the first and last file line the excerpt covers, and the line it marks.
struct Expected {
    const char16_t *key;
    int first;
    int last;
    int marked;
};

// The why text labels every failure so that rows of one encoding can be told from rows of the
// other; an ASSERT here returns from this helper only, so later rows are skipped while the caller
// goes on.
void ExpectExcerpts(const LoadedProject &loaded, const Expected *cases, std::size_t count, const char *why)
{
    for (std::size_t i = 0; i < count; ++i) {
        const Expected &c = cases[i];
        const NodeIndex node = loaded.tree.Find(c.key);
        ASSERT_NE(node, kNoNode) << why << " " << QString::fromUtf16(c.key).toStdString();
        const SourceExcerpt excerpt = SourceExcerpt::Of(loaded, node);
        // An empty note means the file was found as it was when the project was loaded.
        EXPECT_TRUE(excerpt.note.isEmpty()) << why;
        EXPECT_EQ(excerpt.firstLine, c.first) << why << " " << QString::fromUtf16(c.key).toStdString();
        // The last line is derived: for modA.Main, firstLine 6 with 4 lines gives 6 + 4 - 1 = 9,
        // the End Sub.
        EXPECT_EQ(excerpt.firstLine + excerpt.lines.size() - 1, c.last)
            << why << " " << QString::fromUtf16(c.key).toStdString();
        EXPECT_EQ(excerpt.markedLine, c.marked) << why;
    }
}

} // namespace

TEST(SourceExcerpt, ShowsWhatEachKindOfNodeStandsFor)
{
    // The expected spans are the same for both files, so the CRLF line ends of the UTF-8 copy must
    // not add lines.
    for (const char *encoding : {"windows-31j", "UTF-8"}) {
        TempProject project;
        project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
        // A UTF-8 file carries its byte-order mark, as VB6 cannot write one: read as UTF-8.
        if (QByteArray(encoding) == "UTF-8")
            project.WriteBytes("modA.bas", "\xEF\xBB\xBF" + QString::fromUtf8(kModule).replace("\n", "\r\n").toUtf8());
        else
            project.Write("modA.bas", QString::fromUtf8(kModule));
        // No encoding is chosen, so one set of options has to read both files.
        LoadOptions options;
        const LoadedProject loaded = project.Load("p.vbp", options);
        const Expected cases[] = {
            {u"modA", 1, 15, 0},                  // the member: its whole file
            {u"modA.Main", 6, 9, 6},              // a procedure: to the line that ends it
            {u"modA.Count/Get", 10, 12, 10},      // a property too
            {u"modA.Calc", 13, 15, 13},           // the last procedure, to the end of the file
            {u"modA.LIMIT", 1, 8, 3},             // another declaration: the lines around it
            {u"modA.Main@modA.Calc", 13, 15, 13}, // a call node: its procedure
        };
        ExpectExcerpts(loaded, cases, std::size(cases), encoding);
        EXPECT_EQ(SourceExcerpt::Of(loaded, loaded.tree.Find(u"modA.Main")).lines.at(1),
                  QStringLiteral("    ' 開始 End Sub in a comment"));
        // The project and its folders were not read from a member file.
        EXPECT_TRUE(SourceExcerpt::Of(loaded, loaded.tree.Root()).path.isEmpty());
        EXPECT_TRUE(SourceExcerpt::Of(loaded, loaded.tree.Find(u"TYPE")).path.isEmpty());
    }
}

TEST(SourceExcerpt, AFileChangedOrGoneSinceTheLoadIsSaidSo)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
    project.Write("modA.bas", QString::fromUtf8(kModule));
    const LoadedProject loaded = project.Load("p.vbp");
    const NodeIndex main = loaded.tree.Find(u"modA.Main");

    // Written again with the same size: told by the time it was written.
    {
        QFile file(project.Path("modA.bas"));
        // Opening for read and write and only moving the modification time back a minute leaves
        // size and bytes alone, so only the time can tell the change.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(-60),
                                     QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(SourceExcerpt::Of(loaded, main).note, QStringLiteral("読込後に変更されています"));

    project.Write("modA.bas", "' a new first line\n" + QString::fromUtf8(kModule) + "' and a last\n");
    const SourceExcerpt changed = SourceExcerpt::Of(loaded, main);
    EXPECT_EQ(changed.note, QStringLiteral("読込後に変更されています"));
    // As it is now: the lines of the number read, the declaration one further down.
    EXPECT_EQ(changed.firstLine, 6);
    EXPECT_EQ(changed.lines.at(1), QStringLiteral("Public Sub Main()"));

    QFile::remove(project.Path("modA.bas"));
    const SourceExcerpt gone = SourceExcerpt::Of(loaded, main);
    EXPECT_EQ(gone.note, QStringLiteral("ファイルがありません"));
    EXPECT_TRUE(gone.lines.isEmpty());
    // The path stays that of the member file when the file is missing.
    EXPECT_EQ(gone.path, project.Path("modA.bas"));
}

TEST(SourceExcerpt, AFileThatBecameSomethingElseSinceTheLoadSaysWhat)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "FIFOs and device files are Unix's";
#else
    // Each stands where the member file was when the project was loaded; none of them is read.
    const struct {
        const char *what;
        // Returns false when the replacement could not be put in place, which fails that row by
        // the ASSERT below.
        std::function<bool(const QString &)> replace;
        QString note;
    } cases[] = {
        {"gone", [](const QString &path) { return QFile::remove(path); }, "ファイルがありません"},
        {"a FIFO",
         [](const QString &path) {
             // Mode 0600 gives read and write to the owner only; mkfifo returns 0 on success.
             return QFile::remove(path) && mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         },
         "通常のファイルではありません"},
        {"a device", [](const QString &path) { return QFile::remove(path) && QFile::link("/dev/zero", path); },
         "通常のファイルではありません"},
        {"a folder", [](const QString &path) { return QFile::remove(path) && QDir().mkdir(path); },
         "通常のファイルではありません"},
        {"grown past the bound",
         [](const QString &path) {
             QFile file(path);
             // Resizing to one byte past RegularFile::kMostBytes puts the file just over the
             // bound; the note gives that size in bytes.
             return file.open(QIODevice::ReadWrite) && file.resize(RegularFile::kMostBytes + 1);
         },
         QStringLiteral("大きすぎます (%1 バイト)").arg(RegularFile::kMostBytes + 1)},
    };
    for (const auto &c : cases) {
        TempProject project;
        project.Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
        project.Write("modA.bas", QString::fromUtf8(kModule));
        const LoadedProject loaded = project.Load("p.vbp");
        ASSERT_TRUE(c.replace(project.Path("modA.bas"))) << c.what;
        // The member node and a procedure node read the same file, so both must carry the note.
        for (const char16_t *key : {u"modA", u"modA.Main"}) {
            const SourceExcerpt excerpt = SourceExcerpt::Of(loaded, loaded.tree.Find(key));
            EXPECT_EQ(excerpt.note, c.note) << c.what;
            EXPECT_TRUE(excerpt.lines.isEmpty()) << c.what;
            EXPECT_EQ(excerpt.path, project.Path("modA.bas")) << c.what;
        }
    }
#endif
}
