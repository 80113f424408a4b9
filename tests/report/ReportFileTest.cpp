#include "ReportFixture.h"

#include "report/HtmlReport.h"
#include "report/TextReport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX

// While it lives, no file of this process may grow beyond limit bytes: a write beyond it fails
// as on a full disk (the signal that would end the process is ignored meanwhile).
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &mOld);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = mOld;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }

private:
    rlimit mOld{};
    void (*mOldHandler)(int) = nullptr;
};
#endif

// Permissions do not bind the superuser on Unix; Windows honours a read-only file for everyone.
bool ReadOnlyFilesAreKept()
{
#ifdef Q_OS_UNIX
    return geteuid() != 0;
#else
    return true;
#endif
}

using Writer = ReportResult (*)(const QString &, const ReportSource &);

struct Report {
    const char *name;
    Writer write;
};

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
        const QString path = fixture.Path(QStringLiteral("out/%1").arg(report.name));
        QDir().mkpath(fixture.Path("out"));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(previous);
        old.close();

        ReportResult result;
        {
            const FileSizeLimit limit(64 * 1024);
            result = report.write(path, fixture.Source());
        }
        EXPECT_EQ(result.status, ReportResult::Status::Failed) << report.name;
        EXPECT_EQ(result.file, path);
        EXPECT_FALSE(result.reason.isEmpty());
        EXPECT_TRUE(result.Message().contains(QDir::toNativeSeparators(path))) << result.Message().toStdString();
        EXPECT_EQ(ReportFixture::ReadBytes(path), previous) << report.name;
        // Nothing half-written is left beside it.
        EXPECT_EQ(QDir(fixture.Path("out")).entryList(QDir::Files), QStringList{report.name}) << report.name;

        // With room again the same save goes through.
        EXPECT_TRUE(report.write(path, fixture.Source()).Written()) << report.name;
        EXPECT_GT(ReportFixture::ReadBytes(path).size(), 64 * 1024);
        QFile::remove(path);
    }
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
            file.setPermissions(QFileDevice::ReadOwner);
            paths.append(fixture.Path(name));
        }
    }
    for (const QString &path : paths) {
        const QByteArray before = ReportFixture::ReadBytes(path);
        const Writer write = path.endsWith("txt") ? &TextReport::Write : &HtmlReport::Write;
        const ReportResult result = write(path, fixture.Source());
        EXPECT_EQ(result.status, ReportResult::Status::Failed) << path.toStdString();
        EXPECT_FALSE(result.reason.isEmpty()) << path.toStdString();
        EXPECT_EQ(ReportFixture::ReadBytes(path), before) << path.toStdString();
    }
    EXPECT_FALSE(QDir(fixture.Path("no")).exists());
}

TEST(ReportFile, RefusesToReportAnEmptyTree)
{
    ProjectTree empty;
    ReportSource source;
    source.tree = &empty;
    const QString path = QDir::temp().filePath("kestrune-empty-tree.txt");
    const ReportResult result = TextReport::Write(path, source);
    EXPECT_EQ(result.status, ReportResult::Status::Failed);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

namespace {

// A small tmpfs mounted for one test: a real full disk, or a read-only file system. Mounting needs
// root; where it is refused the test skips.
class SmallFileSystem final {
public:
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
    ASSERT_TRUE(disk.Remount("ro"));
    for (const Report &report : kReports) {
        const QString path = fixture.Path(QStringLiteral("disk/%1").arg(report.name));
        EXPECT_EQ(report.write(path, fixture.Source()).status, ReportResult::Status::Failed) << report.name;
        EXPECT_EQ(ReportFixture::ReadBytes(path), previous) << report.name;
    }
    EXPECT_EQ(QDir(fixture.Path("disk")).entryList(QDir::Files), QStringList({"r.htm", "r.txt"}));
}
