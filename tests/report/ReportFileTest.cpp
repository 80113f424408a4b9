/*
 * Calls the text and HTML report writers in this process and checks what they return and what they
 * leave on disk when a write cannot be made. A lowered file-size limit or a small tmpfs stands in
 * for a full disk. Links, a device node, a FIFO, files of the loaded project, read-only files, a
 * read-only folder and missing folders stand for targets the writers must refuse or fail on. In
 * each failure case the earlier contents of the target must stay byte for byte, and several cases
 * also check that nothing else is left beside it. kReports pairs each writer with a file name, so
 * most cases run once per format. The fixture supplies the loaded tree and a fixed clock through
 * Source().
 */
#include "ReportFixture.h"

#include "report/HtmlReport.h"
#include "report/ReportOutline.h"
#include "report/TextReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX

// While it lives, no file of this process may grow beyond limit bytes: a write beyond it fails
// as on a full disk (the signal that would end the process is ignored meanwhile).
class FileSizeLimit final {
public:
    // The old limit is read first so the destructor can put it back. SIGXFSZ is ignored before the
    // limit drops, so an over-large write returns EFBIG instead of ending the test process.
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &mOld);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = mOld;
        // Only the soft limit is lowered. The hard limit stays as it was, so raising the soft
        // limit back needs no privilege.
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // The limit is restored before the handler, so the signal stays ignored until no file can
        // exceed a limit any longer.
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }

private:
    // The limits in force before, copied back whole by the destructor.
    rlimit mOld{};
    void (*mOldHandler)(int) = nullptr;
};
#endif

// Permissions do not bind the superuser on Unix; Windows honours a read-only file for everyone.
bool ReadOnlyFilesAreKept()
{
#ifdef Q_OS_UNIX
    // Only a nonzero effective user ID is bound by file permissions.
    return geteuid() != 0;
#else
    return true;
#endif
}

using Writer = ReportResult (*)(const QString &, const ReportSource &);

// A file name paired with the writer for that format; the writer is picked by its extension.
struct Report {
    const char *name;
    Writer write;
};

// Loops over these run the text writer first, then the HTML writer.
const Report kReports[] = {{"r.txt", &TextReport::Write}, {"r.htm", &HtmlReport::Write}};

// A project with enough declarations to make a report of some hundred kilobytes.
void LoadLargeProject(ReportFixture &fixture)
{
    QString source;
    for (int i = 0; i < 5000; ++i)
        source += QStringLiteral("Public Sub 手続き%1()\nEnd Sub\n").arg(i);
    fixture.WriteMember("a.bas", source);
    fixture.Load();
}

} // namespace

TEST(ReportFile, AFailedWriteLeavesTheExistingReportUntouchedAndSaysWhy)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "no file-size limit here to stand in for a full disk";
#else
    ReportFixture fixture("Type=Exe\nModule=modA; a.bas\n");
    LoadLargeProject(fixture);
    const QByteArray previous = "the report written yesterday\r\n";
    for (const Report &report : kReports) {
        // Each format writes into its own out folder, and its file is removed at the end, so the
        // listing checked below holds only the current report.
        const QString path = fixture.Path(QStringLiteral("out/%1").arg(report.name));
        QDir().mkpath(fixture.Path("out"));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(previous);
        old.close();

        ReportResult result;
        {
            // The block ends the limit before any check, so the checks and the retry write freely.
            const FileSizeLimit limit(64 * 1024);
            result = report.write(path, fixture.Source());
        }
        EXPECT_EQ(result.status, ReportResult::Status::Failed) << report.name;
        EXPECT_EQ(result.file, path);
        EXPECT_FALSE(result.reason.isEmpty());
        // Message() must carry the path in native separators, besides the reason.
        EXPECT_TRUE(result.Message().contains(QDir::toNativeSeparators(path))) << result.Message().toStdString();
        EXPECT_EQ(ReportFixture::ReadBytes(path), previous) << report.name;
        // Nothing half-written is left beside it.
        EXPECT_EQ(QDir(fixture.Path("out")).entryList(QDir::Files), QStringList{report.name}) << report.name;

        // With room again the same save goes through.
        EXPECT_TRUE(report.write(path, fixture.Source()).Written()) << report.name;
        // The successful report is larger than the limit, so the failed write really did run into
        // it.
        EXPECT_GT(ReportFixture::ReadBytes(path).size(), 64 * 1024);
        QFile::remove(path);
    }
#endif
}

TEST(ReportFile, AFailedWriteOfASmallReportIsSeenAndNamesTheSystemsReason)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "no file-size limit here to stand in for a full disk";
#else
    // A report smaller than the file's own write buffer reaches the disk only when the file is
    // closed: a failure there must not put a cut-off report in place and say it was written.
    ReportFixture fixture("Type=Exe\nModule=modA; a.bas\n");
    // A single procedure keeps the report under 100 bytes of output.
    fixture.WriteMember("a.bas", "Public Sub A()\nEnd Sub\n");
    fixture.Load();
    const QByteArray previous = "the report written yesterday\r\n";
    for (const Report &report : kReports) {
        const QString path = fixture.Path(report.name);
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(previous);
        old.close();
        ReportResult result;
        {
            const FileSizeLimit limit(100);
            result = report.write(path, fixture.Source());
        }
        EXPECT_EQ(result.status, ReportResult::Status::Failed) << report.name;
        // The reason must be exactly the system's text for EFBIG in the local encoding, not a
        // message of the writer's own.
        EXPECT_EQ(result.reason, QString::fromLocal8Bit(std::strerror(EFBIG))) << result.reason.toStdString();
        EXPECT_EQ(ReportFixture::ReadBytes(path), previous) << report.name;
    }
#endif
}

TEST(ReportFile, WritesOnlyOverRegularFilesThatAreNotThoseOfTheProject)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "device nodes and FIFOs are Unix's";
#else
    // A member may have any extension, also that of a report.
    ReportFixture fixture("Type=Exe\nModule=modA; a.bas\nModule=modB; b.txt\n");
    fixture.WriteMember("a.bas", "Public Sub A()\nEnd Sub\n");
    fixture.WriteMember("b.txt", "Public Sub A()\nEnd Sub\n");
    fixture.Load();
    const QByteArray kept = "kept\r\n";
    // An empty regular file inside real/, reached from link.txt through a symbolic link.
    const QString regular = fixture.Path("real/r.txt");
    QDir().mkpath(fixture.Path("real"));
    QFile(regular).open(QIODevice::WriteOnly);
    QFile::link(regular, fixture.Path("link.txt"));
    // A device node of our own, so that a fault here could never replace one of the system's.
    const bool haveDevice =
        mknod(QFile::encodeName(fixture.Path("null")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    QFile::link(fixture.Path("null"), fixture.Path("device.txt"));
    // loop.txt points to itself, so resolving it fails; the refusal must mention a link.
    QFile::link(fixture.Path("loop.txt"), fixture.Path("loop.txt"));
    // Links to the project file and to a member must be refused even though their own names carry
    // report extensions.
    QFile::link(fixture.Path("Demo.vbp"), fixture.Path("project.txt"));
    QFile::link(fixture.Path("a.bas"), fixture.Path("member.htm"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fixture.Path("fifo.htm")).constData(), 0600), 0);
    // Snapshots taken before any write, compared at the end.
    const QByteArray project = ReportFixture::ReadBytes(fixture.Path("Demo.vbp"));
    const QByteArray member = ReportFixture::ReadBytes(fixture.Path("a.bas"));

    struct Case {
        const char *name;
        bool written;
        // For written cases the part is empty, and contains("") is always true, so only the
        // refused cases test the reason.
        const char *reason; // a part of the reason when refused
    } cases[] = {
        {"link.txt", true, ""},
        {"device.txt", false, "通常のファイルではありません"},
        {"fifo.htm", false, "通常のファイルではありません"},
        {"loop.txt", false, "リンク"},
        {"project.txt", false, "読み込んだプロジェクト"},
        {"member.htm", false, "読み込んだプロジェクト"},
        {"b.txt", false, "読み込んだプロジェクト"},
    };
    for (const Case &c : cases) {
        if (!haveDevice && QByteArray(c.name) == "device.txt")
            continue; // making a device node needs the superuser
        const QString path = fixture.Path(c.name);
        // Paths ending in "txt" go to the text writer and all others to the HTML writer.
        const Writer write = path.endsWith("txt") ? &TextReport::Write : &HtmlReport::Write;
        const ReportResult result = write(path, fixture.Source());
        EXPECT_EQ(result.Written(), c.written) << c.name << ": " << result.reason.toStdString();
        EXPECT_TRUE(result.reason.contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << result.reason.toStdString();
    }
    // The link stays a link; the file it points to holds the report.
    EXPECT_TRUE(QFileInfo(fixture.Path("link.txt")).isSymLink());
    // The report landed in the file the link points to, which now starts with the file-name line.
    EXPECT_TRUE(ReportFixture::ReadText(regular).startsWith(u"ファイル名: Demo.vbp"));
    EXPECT_EQ(ReportFixture::ReadBytes(fixture.Path("Demo.vbp")), project);
    EXPECT_EQ(ReportFixture::ReadBytes(fixture.Path("a.bas")), member);
    // b.txt was written with the same text as a.bas, so it must still equal member.
    EXPECT_EQ(ReportFixture::ReadBytes(fixture.Path("b.txt")), member);
    // Neither the FIFO nor the device node may have been replaced by a regular file.
    EXPECT_FALSE(QFileInfo(fixture.Path("fifo.htm")).isFile());
    EXPECT_FALSE(QFileInfo(fixture.Path("null")).isFile());
#endif
}

TEST(ReportFile, AReadOnlyFolderIsNamedAsTheReason)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "a read-only folder stops no write to a file in it on Windows";
#else
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    ReportFixture fixture("Type=Exe\n");
    fixture.Load();
    QDir().mkpath(fixture.Path("locked"));
    const QString path = fixture.Path("locked/r.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept\r\n");
    file.close();
    // The file itself stays writable; only the folder loses write permission, and the reason must
    // name the folder.
    QFile::setPermissions(fixture.Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const ReportResult result = TextReport::Write(path, fixture.Source());
    // Write permission is given back right after the call, before any check.
    QFile::setPermissions(fixture.Path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(result.status, ReportResult::Status::Failed);
    EXPECT_TRUE(result.reason.contains(u"フォルダーに書き込めない")) << result.reason.toStdString();
    EXPECT_EQ(ReportFixture::ReadBytes(path), "kept\r\n");
#endif
}

TEST(ReportFile, ReportsPathsThatCannotBeWritten)
{
    ReportFixture fixture("Type=Exe\n");
    fixture.Load();
    QDir().mkpath(fixture.Path("folder.txt"));
    QDir().mkpath(fixture.Path("folder.htm"));
    QStringList paths = {fixture.Path("no/such/folder/r.txt"), fixture.Path("no/such/folder/r.htm"),
                         fixture.Path("folder.txt"), fixture.Path("folder.htm")};
    if (ReadOnlyFilesAreKept()) {
        for (const char *name : {"read-only.txt", "read-only.htm"}) {
            QFile file(fixture.Path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept\r\n");
            file.close();
            // Permissions are lowered only after the old contents are written.
            file.setPermissions(QFileDevice::ReadOwner);
            paths.append(fixture.Path(name));
        }
    }
    for (const QString &path : paths) {
        // For a missing path or a folder ReadBytes gives an empty array, so an equal result
        // afterwards also means no file was created there.
        const QByteArray before = ReportFixture::ReadBytes(path);
        const Writer write = path.endsWith("txt") ? &TextReport::Write : &HtmlReport::Write;
        const ReportResult result = write(path, fixture.Source());
        EXPECT_EQ(result.status, ReportResult::Status::Failed) << path.toStdString();
        EXPECT_FALSE(result.reason.isEmpty()) << path.toStdString();
        EXPECT_EQ(ReportFixture::ReadBytes(path), before) << path.toStdString();
    }
    // A failed write creates none of the missing folders.
    EXPECT_FALSE(QDir(fixture.Path("no")).exists());
}

TEST(ReportFile, RefusesToReportAnEmptyTree)
{
    // A tree with no nodes at all. Only tree is set in the source; every other field keeps its
    // default.
    ProjectTree empty;
    ReportSource source;
    source.tree = &empty;
    const QString path = QDir::temp().filePath("kestrune-empty-tree.txt");
    const ReportResult result = TextReport::Write(path, source);
    EXPECT_EQ(result.status, ReportResult::Status::Failed);
    EXPECT_FALSE(result.reason.isEmpty());
    // The refusal comes before the file is created.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ReportFile, BothReportsTellHowManyEntriesTheyHaveWrittenOfAll)
{
    ReportFixture fixture("Module=Mod1; Mod1.bas\nModule=Mod2; Mod2.bas\n");
    fixture.WriteMember("Mod1.bas", "Public Sub A()\nEnd Sub\nPublic Sub B()\nEnd Sub\n");
    fixture.WriteMember("Mod2.bas", "Public Sub C()\nEnd Sub\n");
    fixture.Load();
    // Ticks Mod1.A and Mod2.C; the project node stays ticked as well.
    fixture.TickOnly({"Mod1.A", "Mod2.C"});
    // The project, its files' folder, two members and a procedure of each.
    const std::int64_t entries = ReportOutline(fixture.Tree()).Count();
    ASSERT_GT(entries, 4);
    for (const auto &[name, write] : {std::pair{"r.txt", &TextReport::Write}, std::pair{"r.htm", &HtmlReport::Write}}) {
        WriteProgress progress;
        ReportSource source = fixture.Source();
        source.progress = &progress;
        ASSERT_TRUE(write(fixture.Path(name), source).Written()) << name;
        // Each writer sets total to the outline's entry count and counts done up to the same
        // number.
        EXPECT_EQ(progress.total.load(), entries) << name;
        EXPECT_EQ(progress.done.load(), entries) << name;
    }
}

namespace {

// A small tmpfs mounted for one test: a real full disk, or a read-only file system. Mounting needs
// root; where it is refused the test skips.
class SmallFileSystem final {
public:
    // Mounts a tmpfs with the given options on folder. mMounted records success, so the destructor
    // only unmounts what this object mounted.
    SmallFileSystem(const QString &folder, const QString &options) : mFolder(folder)
    {
        QDir().mkpath(folder);
        mMounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", options, "tmpfs", folder}) == 0;
    }
    ~SmallFileSystem()
    {
        if (mMounted)
            QProcess::execute("umount", {mFolder});
    }
    bool Mounted() const { return mMounted; }
    // Changes the options of the mounted file system in place; used below to make it read-only.
    bool Remount(const QString &options) const
    {
        return QProcess::execute("mount", {"-o", "remount," + options, mFolder}) == 0;
    }

private:
    QString mFolder;
    bool mMounted = false;
};

} // namespace

TEST(ReportFile, AFullDiskAndAReadOnlyFileSystemLeaveTheExistingReportUntouched)
{
    ReportFixture fixture("Type=Exe\nModule=modA; a.bas\n");
    LoadLargeProject(fixture);
    // Mounting a file system changes the machine the tests run on: only when asked for.
    if (qEnvironmentVariable("KESTRUNE_TEST_MOUNT") != "1")
        GTEST_SKIP() << "set KESTRUNE_TEST_MOUNT=1 to mount a small tmpfs for this test (needs root)";
    // A 64 KiB tmpfs, smaller than the large report.
    const SmallFileSystem disk(fixture.Path("disk"), "size=64k");
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const QByteArray previous = "the report written yesterday\r\n";
    for (const Report &report : kReports) {
        const QString path = fixture.Path(QStringLiteral("disk/%1").arg(report.name));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(previous);
        old.close();
        const ReportResult full = report.write(path, fixture.Source());
        EXPECT_EQ(full.status, ReportResult::Status::Failed) << report.name;
        EXPECT_TRUE(full.Message().contains(QDir::toNativeSeparators(path)));
        EXPECT_EQ(ReportFixture::ReadBytes(path), previous) << report.name;
    }
    // A report smaller than a write buffer on a disk with less room than that.
    ReportFixture small("Type=Exe\nModule=modA; a.bas\n");
    // 300 procedures give a report that still fits in the room left below.
    QString source;
    for (int i = 0; i < 300; ++i)
        source += QStringLiteral("Public Sub 手続き%1()\nEnd Sub\n").arg(i);
    small.WriteMember("a.bas", source);
    small.Load();
    {
        QFile filler(fixture.Path("disk/filler"));
        // Unbuffered, each 4096-byte write reaches the file system at once, so the loop stops at
        // the first short or failed write.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size()) {
        }
        // Giving back 8192 bytes frees two pages; std::max keeps the size from going below zero.
        filler.resize(std::max<qint64>(0, filler.size() - 8192));
    }
    for (const Report &report : kReports) {
        const QString path = fixture.Path(QStringLiteral("disk/%1").arg(report.name));
        const ReportResult result = report.write(path, small.Source());
        EXPECT_EQ(result.status, ReportResult::Status::Failed) << report.name;
        // The reason must be exactly the system's text for ENOSPC.
        EXPECT_EQ(result.reason, QString::fromLocal8Bit(std::strerror(ENOSPC))) << result.reason.toStdString();
        EXPECT_EQ(ReportFixture::ReadBytes(path), previous) << report.name;
    }
    // The filler is removed before the remount, so the last round fails only because the file
    // system is read-only, not for lack of room.
    QFile::remove(fixture.Path("disk/filler"));
    ASSERT_TRUE(disk.Remount("ro"));
    for (const Report &report : kReports) {
        const QString path = fixture.Path(QStringLiteral("disk/%1").arg(report.name));
        EXPECT_EQ(report.write(path, fixture.Source()).status, ReportResult::Status::Failed) << report.name;
        EXPECT_EQ(ReportFixture::ReadBytes(path), previous) << report.name;
    }
    // Only the two old reports remain, listed by name: no temporary file and no filler.
    EXPECT_EQ(QDir(fixture.Path("disk")).entryList(QDir::Files), QStringList({"r.htm", "r.txt"}));
}
