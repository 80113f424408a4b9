// Input that real or hostile projects hold: each case must give a clear problem record or be read
// as far as it makes sense, and never crash or hang.

#include "base/MemberPathResolver.h"
#include "base/PathTools.h"
#include "base/Platform.h"
#include "base/RegularFile.h"
#include "base/TextCodec.h"
#include "project/ProjectReader.h"
#include "support/TempProject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <memory>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

QString ProblemText(const LoadedProject &loaded)
{
    QStringList out;
    for (const Problem &p : loaded.problems)
        out << p.ToString();
    return out.join('\n');
}

QByteArray Utf16LE(const QString &text, bool withMark)
{
    QByteArray bytes = withMark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// A path as the file system compares names: Windows' file systems match names in any letter case,
// so there a path in another case resolves as written.
QString AsTheFileSystemCompares(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toCaseFolded();
#else
    return path;
#endif
}

} // namespace

TEST(HostileInput, ABinaryProjectFileIsRefused)
{
    TempProject project;
    QByteArray bytes("MZ\x90\x00\x03\x00\x00\x00Type=Exe\r\n", 18);
    bytes.append(QByteArray(4096, '\0'));
    project.WriteBytes("tool.vbp", bytes);
    const LoadedProject loaded = project.Load("tool.vbp");
    EXPECT_FALSE(loaded.loaded);
    EXPECT_EQ(loaded.tree.Count(), 0);
    ASSERT_EQ(loaded.problems.size(), 1);
}

TEST(HostileInput, MemberFilesThatCannotBeReadKeepTheirNodeAndSayWhy)
{
    TempProject project;
    project.Write("p.vbp", "Module=modDir; folder.bas\n"
                           "Module=modLoop; loop.bas\n"
                           "Module=modBin; bin.bas\n"
                           "Module=modOut; ..\\outside.bas\n");
    QDir(project.Folder()).mkpath("folder.bas");
    QFile::link(project.Path("loop.bas"), project.Path("loop.bas"));
    project.WriteBytes("bin.bas", QByteArray("\x01\x02\x00\x00\x00\xFF\x00\x10", 8).repeated(100));
    project.Write("../outside.bas", "Public Sub Outside()\nEnd Sub\n");
    const LoadedProject loaded = project.Load("p.vbp");
    ASSERT_TRUE(loaded.loaded);
    for (const char *member : {"modDir", "modLoop", "modBin"}) {
        const NodeIndex node = loaded.tree.Find(QString(member));
        ASSERT_NE(node, kNoNode) << member;
        EXPECT_EQ(loaded.tree.ChildCount(node), 0) << member;
    }
    EXPECT_EQ(loaded.problems.size(), 3) << ProblemText(loaded).toStdString();
    // A member beside the project's folder is an ordinary shared module.
    EXPECT_NE(loaded.tree.Find(u"modOut.Outside"), kNoNode);
}

TEST(HostileInput, AbsoluteMemberPathsAreReadWhereTheyCanNameAFile)
{
    TempProject project;
    const QString shared = project.Write("shared/Common.bas", "Public Sub Shared()\nEnd Sub\n");
    const QString gone = project.Path("shared/Gone.bas");
    // The same file written in each absolute form: with its drive, from the root of the project's
    // drive with "\\" and with "/". Linux has no drives, so there the first form gets a made-up one
    // and the others name the real file, which must still not be read.
#ifdef Q_OS_WIN
    const bool read = true;
    const auto withDrive = [](const QString &path) { return QDir::toNativeSeparators(path); };
    const auto fromRoot = [](const QString &path) { return path.mid(2); };
#else
    const bool read = false;
    const auto withDrive = [](const QString &path) { return QString("C:" + path).replace(u'/', u'\\'); };
    const auto fromRoot = [](const QString &path) { return path; };
#endif
    struct Case {
        const char *member;
        QString written;
        bool exists;
    } cases[] = {
        {"modDrive", withDrive(shared), true},
        {"modRoot", fromRoot(shared).replace(u'/', u'\\'), true},
        {"modSlash", fromRoot(shared), true},
        {"modGone", withDrive(gone), false},
        {"modServer", "\\\\kestrune-no-server\\share\\Common.bas", false},
    };
    QString vbp;
    for (const Case &c : cases)
        vbp += QStringLiteral("Module=%1; %2\n").arg(c.member, c.written);
    project.Write("p.vbp", vbp);
    const LoadedProject loaded = project.Load("p.vbp");
    ASSERT_TRUE(loaded.loaded);
    const QString problems = ProblemText(loaded);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        const NodeIndex node = loaded.tree.Find(QString(c.member));
        ASSERT_NE(node, kNoNode);
        EXPECT_EQ(loaded.tree.ChildCount(node), read && c.exists ? 1 : 0);
        if (!read) {
            EXPECT_TRUE(problems.contains("絶対パスのメンバーファイルは読めません: " + c.written))
                << problems.toStdString();
        } else if (!c.exists) {
            EXPECT_TRUE(problems.contains("メンバーファイルを開けません (")) << problems.toStdString();
        }
    }
    EXPECT_EQ(loaded.problems.size(), read ? 2 : 5) << problems.toStdString();
}

TEST(HostileInput, EveryFileWithInvalidBytesIsReportedOnce)
{
    TempProject project;
    project.WriteBytes("p.vbp", "Type=Exe\r\nTitle=\"abc\x82\"\r\nModule=m1; m1.bas\r\nModule=m2; m2.bas\r\n"
                                "Module=m3; m3.bas\r\n");
    project.WriteBytes("m1.bas", "Public Sub A()\r\n x = \"\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7\"\r\nEnd Sub\r\n");
    project.WriteBytes("m2.bas", "Public Sub B()\r\nEnd Sub\r\n");
    project.WriteBytes("m3.bas", "Public Sub C()\r\nEnd Sub\r\n\x82");
    const LoadedProject loaded = project.Load("p.vbp");
    QStringList files;
    for (const Problem &p : loaded.problems) {
        EXPECT_EQ(p.message, QStringLiteral("文字コードとして正しくないバイトがあります"));
        files << QFileInfo(p.file).fileName();
    }
    EXPECT_EQ(files, QStringList({"p.vbp", "m1.bas", "m3.bas"}));
    // The replacement character, whichever converter read it.
    EXPECT_EQ(loaded.tree.Text(loaded.tree.Find(u"TITLE")), u"タイトル abc\uFFFD"_qs);
}

// Text read in the wrong encoding can turn into private-use characters without any invalid byte:
// German read as code page 932 ("Heindörfer": "ö" and "r" make a user-defined character). Each
// such file is named with the first of them, once; a file without them is not.
TEST(HostileInput, EveryFileWithPrivateUseCharactersIsNamedOnce)
{
    TempProject project;
    project.WriteBytes("p.vbp", "Type=Exe\r\nTitle=\"Heind\xF6rfer\"\r\nModule=m1; m1.bas\r\nModule=m2; m2.bas\r\n");
    project.WriteBytes("m1.bas", "Public Sub A()\r\n x = \"Heind\xF6rfer\"\r\nEnd Sub\r\n");
    project.WriteBytes("m2.bas", "Public Sub B()\r\n x = \"\x93\xFA\x96\x7B\"\r\nEnd Sub\r\n");
    const LoadedProject loaded = project.Load("p.vbp");
    QStringList named;
    for (const Problem &p : loaded.problems) {
        EXPECT_TRUE(p.message.startsWith(QStringLiteral("私用領域の文字 (U+E"))) << p.message.toStdString();
        EXPECT_TRUE(p.message.contains(QStringLiteral("自動判定"))) << p.message.toStdString();
        named << QFileInfo(p.file).fileName();
    }
    EXPECT_EQ(named, QStringList({"p.vbp", "m1.bas"}));
    // Read as the encoding it is in, nothing is said.
    LoadOptions latin = TempProject::NoCallTrees();
    latin.encoding = QStringLiteral("windows-1252");
    project.WriteBytes("m2.bas", "Public Sub B()\r\nEnd Sub\r\n");
    EXPECT_TRUE(project.Load("p.vbp", latin).problems.isEmpty());
}

TEST(HostileInput, MembersThatAreNoRegularFilesOrTooLargeAreNotRead)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "FIFOs and device files are Unix's";
#else
    // Each would block the load for ever or read without end: a FIFO waits for a writer, a device
    // never ends, a sparse file claims more than any source file.
    TempProject project;
    ASSERT_EQ(mkfifo(QFile::encodeName(project.Path("fifo.bas")).constData(), 0600), 0);
    QFile::link("/dev/zero", project.Path("zero.bas"));
    QFile sparse(project.Path("sparse.bas"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(RegularFile::kMostBytes + 1));
    sparse.close();
    const QString climb = QDir(project.Folder()).relativeFilePath("/dev/zero").replace('/', '\\');
    project.Write("p.vbp", "Module=modFifo; fifo.bas\n"
                           "Module=modZero; zero.bas\n"
                           "Module=modSparse; sparse.bas\n"
                           "Module=modClimb; " +
                               climb + "\n");
    const LoadedProject loaded = project.Load("p.vbp");
    ASSERT_TRUE(loaded.loaded);
    const struct {
        const char *member;
        const char *problem;
    } expected[] = {
        {"modFifo", "通常のファイルではありません"},
        {"modZero", "通常のファイルではありません"},
        {"modSparse", "大きすぎます"},
        {"modClimb", "通常のファイルではありません"},
    };
    ASSERT_EQ(loaded.problems.size(), std::size(expected)) << ProblemText(loaded).toStdString();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const NodeIndex node = loaded.tree.Find(QString(expected[i].member));
        ASSERT_NE(node, kNoNode) << expected[i].member;
        EXPECT_EQ(loaded.tree.ChildCount(node), 0) << expected[i].member;
        EXPECT_TRUE(loaded.problems[qsizetype(i)].message.contains(QString::fromUtf8(expected[i].problem)))
            << loaded.problems[qsizetype(i)].ToString().toStdString();
    }
#endif
}

TEST(HostileInput, AMissingMemberIsSaidInTheProgramsWords)
{
    // Not the system's, whose language need not be the program's: "(No such file or directory)"
    // inside a Japanese problem.
    TempProject project;
    project.Write("p.vbp", "Module=modGone; gone.bas\n");
    const LoadedProject loaded = project.Load("p.vbp");
    ASSERT_EQ(loaded.problems.size(), 1);
    EXPECT_TRUE(loaded.problems.first().message.startsWith(
        QStringLiteral("メンバーファイルを開けません (ファイルがありません): ")))
        << loaded.problems.first().ToString().toStdString();
}

TEST(HostileInput, OddTextIsReadAsFarAsItMakesSense)
{
    struct Case {
        const char *why;
        QByteArray bytes;
        int declarations;
        int problems;
    } cases[] = {
        {"only CR characters", QByteArray(100000, '\r'), 0, 0},
        {"invalid code page 932 bytes", QByteArray("Public Sub A()\r\n x = \"\x85\x40\"\r\nEnd Sub\r\n\x82"), 1, 1},
        {"UTF-16 with a byte-order mark", Utf16LE("Public Sub ユー()\r\nEnd Sub\r\n", true), 1, 0},
        {"UTF-16 without one", Utf16LE("Public Sub A()\r\nEnd Sub\r\nPublic Sub B()\r\nEnd Sub\r\n", false), 2, 0},
        {"no line end at all", QByteArray("Public Sub A()"), 1, 0},
        {"a declaration line of 2 MB", "Public Sub A(" + QByteArray(2 << 20, 'x') + ")\r\nEnd Sub\r\n", 1, 0},
    };
    for (const Case &c : cases) {
        TempProject project;
        project.Write("p.vbp", "Module=m; m.bas\n");
        project.WriteBytes("m.bas", c.bytes);
        const LoadedProject loaded = project.Load("p.vbp");
        ASSERT_TRUE(loaded.loaded) << c.why;
        EXPECT_EQ(loaded.tree.ChildCount(loaded.tree.Find(u"m")), c.declarations) << c.why;
        EXPECT_EQ(loaded.problems.size(), c.problems) << c.why << ": " << ProblemText(loaded).toStdString();
    }
}

TEST(HostileInput, AFiftyMegabyteLineLoads)
{
    TempProject project;
    QByteArray line = "Title=\"" + QByteArray(50 << 20, 'a') + "\"\r\nModule=m; m.bas\r\n";
    project.WriteBytes("p.vbp", line);
    project.WriteBytes("m.bas", "Dim " + QByteArray(50 << 20, ' ') + "x\r\n");
    const LoadedProject loaded = project.Load("p.vbp");
    ASSERT_TRUE(loaded.loaded);
    EXPECT_EQ(loaded.tree.Text(loaded.tree.Find(u"TITLE")).size(), (50 << 20) + 5);
    // "Dim" followed by fifty million blanks: the name is empty, which is reported briefly.
    EXPECT_EQ(loaded.tree.ChildCount(loaded.tree.Find(u"m")), 0);
    ASSERT_EQ(loaded.problems.size(), 1);
    EXPECT_LT(loaded.problems.first().message.size(), 200);
}

TEST(HostileInput, ThousandsOfMembersOfOneNameGiveOneNodeAndAProblemEach)
{
    TempProject project;
    QString lines;
    for (int i = 0; i < 3000; ++i)
        lines += QStringLiteral("Module=modSame; m%1.bas\n").arg(i);
    project.Write("p.vbp", lines);
    project.Write("m0.bas", "Sub A()\nEnd Sub\n");
    const LoadedProject loaded = project.Load("p.vbp");
    EXPECT_EQ(loaded.tree.ChildCount(loaded.tree.Find(u"File")), 1);
    EXPECT_EQ(loaded.problems.size(), 2999);
}

TEST(HostileInput, AProjectListingItselfAsAMemberIsScannedOnce)
{
    TempProject project;
    project.Write("p.vbp", "Type=Exe\nModule=p; p.vbp\nModule=q; P.VBP\n");
    const LoadedProject loaded = project.Load("p.vbp");
    ASSERT_TRUE(loaded.loaded);
    EXPECT_EQ(loaded.tree.ChildCount(loaded.tree.Find(u"File")), 2);
    EXPECT_TRUE(loaded.problems.isEmpty()) << ProblemText(loaded).toStdString();
}

TEST(HostileInput, ARingOfAThousandProceduresStopsAtTheDepthLimit)
{
    TempProject project;
    QString source;
    for (int i = 0; i < 1000; ++i)
        source += QStringLiteral("Public Sub P%1()\n  Call P%2\nEnd Sub\n")
                      .arg(i, 4, 10, QChar(u'0'))
                      .arg((i + 1) % 1000, 4, 10, QChar(u'0'));
    project.Write("p.vbp", "Module=m; m.bas\n");
    project.Write("m.bas", source);
    for (const bool rev : {false, true}) {
        LoadOptions options;
        options.switches.Call = !rev;
        options.switches.Rev = rev;
        const LoadedProject loaded = project.Load("p.vbp", options);
        // Every procedure gets one chain of ten call nodes below it.
        EXPECT_EQ(loaded.tree.Count(), 5 + 1 + 1000 * 11) << rev; // root, folders, member, procedures and chains
        EXPECT_TRUE(loaded.problems.isEmpty()) << rev;
    }
}

TEST(HostileInput, AProcedureNameOfThousandsOfAtSignsKeepsItsCallTreeFindable)
{
    // Each "@" could end the procedure key of a call node's key; finding one must not look the key
    // up once per "@". A name of twenty thousand is longer than any VB name and refused; one of
    // 250 is taken, and keys far longer than any in the tree are looked up quickly.
    TempProject project;
    const QString ats(250, u'@');
    project.Write("p.vbp", "Module=m; m.bas\n");
    project.Write("m.bas", "Public Sub A" + ats + "()\n  Call m.B\nEnd Sub\nPublic Sub B()\nEnd Sub\n" +
                               "Public Sub C" + QString(20000, u'@') + "()\n  Call m.B\nEnd Sub\n");
    LoadOptions options;
    const LoadedProject loaded = project.Load("p.vbp", options);
    ASSERT_EQ(loaded.problems.size(), 1) << ProblemText(loaded).toStdString();
    EXPECT_EQ(loaded.tree.Find(QString("m.B@" + QString(20000, u'@'))), kNoNode);
    EXPECT_EQ(loaded.tree.Find(QString("m.A" + QString(20000, u'@'))), kNoNode);
    const NodeIndex procedure = loaded.tree.Find(QString("m.A" + ats));
    ASSERT_NE(procedure, kNoNode);
    const NodeIndex call = loaded.tree.Find(QString("m.A" + ats + "@m.B"));
    ASSERT_NE(call, kNoNode);
    EXPECT_EQ(loaded.tree.Parent(call), procedure);
    EXPECT_EQ(loaded.tree.Find(QString("m.A" + ats + "@m.C")), kNoNode);
    EXPECT_EQ(loaded.tree.Find(QString("m.A" + ats + "@")), kNoNode);
}

TEST(HostileInput, MemberPathsOfManyPiecesResolveAsTheyRead)
{
    TempProject project;
    project.Write("sub/Real.bas", "Public Sub A()\nEnd Sub\n");
    const QString folder = project.Folder();
    const QString climbs = QStringLiteral("..\\").repeated(20000);
    const QString downAndUp = QStringLiteral("sub\\..\\").repeated(100);
    struct Case {
        QString written;
        QString expected;
    } cases[] = {
        // Climbing far above the root lands at the root, as the file system reads it.
        {climbs + "x.bas", PathTools::DriveOf(folder) + "/x.bas"},
        {downAndUp + "SUB\\real.BAS", folder + "/sub/Real.bas"},
        {"SUB\\REAL.bas", folder + "/sub/Real.bas"},
        {"sub\\.\\.\\real.bas", folder + "/sub/Real.bas"},
        {"nowhere\\real.bas", folder + "/nowhere/real.bas"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AsTheFileSystemCompares(MemberPathResolver(folder).Resolve(c.written)),
                  AsTheFileSystemCompares(c.expected))
            << c.written.left(40).toStdString();
}

TEST(HostileInput, MembersInTheWrongCaseOrMissingShareOneListingOfTheirFolder)
{
    // Thousands of members in another letter case, and missing ones between them: each is found
    // (or not) as it would be alone.
    TempProject project;
    QString lines;
    for (int i = 0; i < 2000; ++i) {
        project.Write(QStringLiteral("src/Mod%1.bas").arg(i), QStringLiteral("Public Sub P%1()\nEnd Sub\n").arg(i));
        lines += QStringLiteral("Module=m%1; SRC\\mod%1.BAS\nModule=gone%1; src\\gone%1.bas\n").arg(i);
    }
    project.Write("p.vbp", lines);
    const LoadedProject loaded = project.Load("p.vbp");
    EXPECT_EQ(loaded.problems.size(), 2000);
    for (int i : {0, 999, 1999}) {
        EXPECT_NE(loaded.tree.Find(QStringLiteral("m%1.P%1").arg(i)), kNoNode) << i;
        EXPECT_EQ(loaded.tree.ChildCount(loaded.tree.Find(QStringLiteral("gone%1").arg(i))), 0) << i;
    }
    MemberPathResolver resolver(project.Folder());
    EXPECT_EQ(AsTheFileSystemCompares(resolver.Resolve("SRC\\MOD7.bas")),
              AsTheFileSystemCompares(project.Path("src/Mod7.bas")));
    EXPECT_EQ(AsTheFileSystemCompares(resolver.Resolve("src\\mod8.BAS")),
              AsTheFileSystemCompares(project.Path("src/Mod8.bas")));
    EXPECT_EQ(resolver.Resolve("src\\Mod9.bas"), project.Path("src/Mod9.bas"));
}

TEST(HostileInput, ProblemTextsQuoteAtMostEightyCharactersOfAPathOrName)
{
    TempProject project;
    const QString longPath = QString(5000, u'd') + "\\x.bas";
    project.Write("p.vbp", "Module=m1; " + longPath + "\nModule=m2; C:\\" + longPath + "\nModule=" +
                               QString(5000, u'n') + "; a.bas\nModule=" + QString(5000, u'n') + "; a.bas\n");
    project.Write("a.bas", "Sub A()\nEnd Sub\n");
    const LoadedProject loaded = project.Load("p.vbp");
    ASSERT_EQ(loaded.problems.size(), 3) << ProblemText(loaded).left(2000).toStdString();
    for (const Problem &problem : loaded.problems)
        EXPECT_LT(problem.message.size(), 200) << problem.message.left(300).toStdString();
}

TEST(HostileInput, AMemberListedAgainUnderATakenNameIsNotRead)
{
    // Every file exists; only the first is read (a read file is listed among the source files).
    TempProject project;
    QString lines;
    for (int i = 0; i < 400; ++i) {
        project.Write(QStringLiteral("m%1.bas").arg(i), "Public Sub A()\nEnd Sub\n");
        lines += QStringLiteral("Module=modSame; m%1.bas\n").arg(i);
    }
    project.Write("p.vbp", lines);
    const LoadedProject loaded = project.Load("p.vbp");
    EXPECT_EQ(loaded.problems.size(), 399);
    EXPECT_EQ(loaded.sourceFiles, QStringList({project.Path("p.vbp"), project.Path("m0.bas")}));
}

TEST(HostileInput, OneFileListedUnderManyNamesIsReadOnceAndScannedForEach)
{
    TempProject project;
    project.Write("m.bas", "Public Sub A()\n  Call B\nEnd Sub\nPublic Sub B()\nEnd Sub\n");
    QStringList spellings = {"m.bas", "M.BAS", ".\\m.bas", "x\\..\\m.bas"};
#ifndef Q_OS_WIN
    // A symbolic link (QFile::link makes a shortcut file on Windows, which is no link).
    QFile::link(project.Path("m.bas"), project.Path("link.bas"));
    spellings << "link.bas";
#endif
    QString lines;
    for (int i = 0; i < 200; ++i)
        lines += QStringLiteral("Module=n%1; %2\n").arg(i).arg(spellings.at(i % spellings.size()));
    project.Write("p.vbp", lines);

    ProjectTree tree;
    ProblemList problems;
    QStringList files;
    ProjectReadHooks hooks;
    QSet<const SourceText *> sources;
    int members = 0;
    hooks.onMember = [&](const MemberSource &member) {
        ++members;
        sources.insert(member.source.get());
    };
    ASSERT_TRUE(ProjectReader::ReadProjectLines(project.Path("p.vbp"), TextCodec::SplitLines(lines),
                                                {tree, problems, files}, hooks));
    EXPECT_EQ(members, 200);
    EXPECT_EQ(sources.size(), 1);
    EXPECT_TRUE(problems.isEmpty());

    // Each member still gets its own declarations and call trees.
    const LoadedProject loaded = project.Load("p.vbp", LoadOptions());
    EXPECT_TRUE(loaded.problems.isEmpty()) << ProblemText(loaded).toStdString();
    for (int i : {0, 4, 199})
        EXPECT_NE(loaded.tree.Find(QStringLiteral("n%1.A@n%1.B").arg(i)), kNoNode) << i;
}

// A declarations-only load keeps no text once its member has been scanned; a file named again is
// kept from then on, so that however many lines name it, it is read at most twice.
TEST(HostileInput, WithoutKeptSourcesEachTextGoesAfterItsMemberAndNoFileIsReadMoreThanTwice)
{
    TempProject project;
    project.Write("m.bas", "Public Sub A()\nEnd Sub\n");
    project.Write("once.bas", "Public Sub B()\nEnd Sub\n");
    QString lines = "Module=o; once.bas\n";
    for (int i = 0; i < 200; ++i)
        lines += QStringLiteral("Module=n%1; %2\n").arg(i).arg(i % 2 ? "m.bas" : "M.BAS");
    project.Write("p.vbp", lines);

    ProjectTree tree;
    ProblemList problems;
    QStringList files;
    ProjectReadHooks hooks;
    hooks.keepSources = false;
    QSet<const SourceText *> sources;
    std::weak_ptr<const SourceText> onceText;
    int members = 0;
    hooks.onMember = [&](const MemberSource &member) {
        // The member before this one has let its text go, unless its file is named again.
        if (members == 1) {
            EXPECT_TRUE(onceText.expired());
        }
        if (members == 0)
            onceText = member.source;
        else
            sources.insert(member.source.get());
        ++members;
    };
    ASSERT_TRUE(ProjectReader::ReadProjectLines(project.Path("p.vbp"), TextCodec::SplitLines(lines),
                                                {tree, problems, files}, hooks));
    EXPECT_EQ(members, 201);
    EXPECT_LE(sources.size(), 2);
    EXPECT_TRUE(onceText.expired());
    EXPECT_TRUE(problems.isEmpty());
}

TEST(HostileInput, MemberPathsThatNameNothingSayWhyInTheProblemForm)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "links that loop and the system's reasons are those of a Unix file system";
#endif
    TempProject project;
    project.Write("plain.bas", "Sub A()\nEnd Sub\n");
    QFile::link(project.Path("loop.bas"), project.Path("loop.bas"));
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {QStringLiteral("nul") + QChar(u'\0') + "x.bas", "NUL"},
        // The common reasons in the program's words, a rare one in the system's.
        {"gone.bas", QStringLiteral("(ファイルがありません)")},
        {"loop.bas", QString::fromLocal8Bit(std::strerror(ELOOP))},
        {"plain.bas\\x.bas", QStringLiteral("(ファイルがありません)")},
    };
    QString lines;
    for (const auto &c : cases)
        lines += "Module=m" + QString::number(lines.count('\n')) + "; " + c.path + "\r\n";
    // A NUL byte makes a file binary unless a byte-order mark says what it is.
    project.WriteBytes("p.vbp", "\xEF\xBB\xBF" + lines.toUtf8());
    const LoadedProject loaded = project.Load("p.vbp");
    ASSERT_EQ(loaded.problems.size(), std::size(cases)) << ProblemText(loaded).toStdString();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Problem &problem = loaded.problems[qsizetype(i)];
        EXPECT_EQ(problem.line, int(i) + 1);
        EXPECT_TRUE(problem.message.contains(cases[i].reason)) << problem.ToString().toStdString();
    }
}

TEST(HostileInput, ProblemsAboutHugeValuesAndPathsQuoteOnlyAPart)
{
    TempProject project;
    project.Write("a.bas", "Sub A()\nEnd Sub\n");
    const QString megabyte(1 << 20, u'd');
    const QString climbs = QStringLiteral("..\\").repeated(350000);
    const QString root = QDir::toNativeSeparators(PathTools::DriveOf(project.Folder()) + u'/');
    const struct {
        QString line;
        const char *says;
        QString endsWith; // empty: the quote is cut, so it ends with "…"; a path keeps its file's name
    } cases[] = {
        {"Reference=" + megabyte, "参照設定の形式が正しくありません", ""},
        {"Object=" + megabyte, "コントロールの形式が正しくありません", ""},
        {"Module=m1; " + megabyte + "\\x.bas", "メンバーファイルを開けません",
         QStringLiteral("d…") + QDir::separator() + QStringLiteral("x.bas")},
        {"Module=m2; " + climbs + "gone.bas", "メンバーファイルを開けません", ": " + root + "gone.bas"},
        {"Module=m3; " + climbs, "メンバーファイルがフォルダーです", ": " + root},
        {"Module=m4; C:\\" + megabyte, Platform::HasDriveLetters() ? "メンバーファイルを開けません" : "絶対パス",
         // A name longer than the quote keeps its last 80 characters.
         Platform::HasDriveLetters() ? QStringLiteral("…") + QString(80, u'd') : QString()},
        {QStringLiteral("Module=m5; nul") + QChar(u'\0') + megabyte, "NUL", ""},
        {"Module=" + megabyte + "; a.bas", "", ""},
        {"Module=" + megabyte + "; a.bas", "キーが重複しています", ""},
    };
    QString lines;
    for (const auto &c : cases)
        lines += c.line + "\r\n";
    // A NUL byte makes a file binary unless a byte-order mark says what it is.
    project.WriteBytes("p.vbp", "\xEF\xBB\xBF" + lines.toUtf8());
    const LoadedProject loaded = project.Load("p.vbp");
    ASSERT_TRUE(loaded.loaded);
    QHash<int, QString> byLine;
    for (const Problem &problem : loaded.problems) {
        // The whole record stays a line one can read: its file, its number and some 80 characters.
        EXPECT_LT(problem.ToString().size(), project.Path("p.vbp").size() + 200)
            << problem.ToString().left(300).toStdString();
        byLine.insert(problem.line, problem.message);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        const QString message = byLine.value(int(i) + 1);
        if (*c.says == '\0') {
            EXPECT_TRUE(message.isEmpty()) << i << ": " << message.toStdString();
            continue;
        }
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << i << ": " << message.left(300).toStdString();
        const QString end = c.endsWith.isEmpty() ? QStringLiteral("d…") : c.endsWith;
        EXPECT_TRUE(message.endsWith(end)) << i << ": " << message.left(300).toStdString();
    }
}
