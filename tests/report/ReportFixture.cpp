/*
 * A test helper that writes a project into a temporary folder, loads it, pins the project file's
 * modification time and hands the loaded tree to the report writers with a fixed clock. The
 * constructor writes the project file and WriteMember adds members. Load must follow them and come
 * before Source, Tree or TickOnly, which all work on the project it loaded.
 */
#include "ReportFixture.h"

#include "base/TextCodec.h"

#include <QFile>

ReportFixture::ReportFixture(const QString &projectText, const QString &projectName) : mProjectName(projectName)
{
    mFolder.Write(projectName, projectText);
}

void ReportFixture::Load(LoadOptions options)
{
    // The time is set after loading, on the file the loader found. The file is opened ReadWrite
    // because setFileTime needs an open file, and any failure ends the test run through qFatal.
    mProject = mFolder.Load(mProjectName, options);
    QFile file(mProject.path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), QFileDevice::FileModificationTime))
        qFatal("cannot set the time of %s", qPrintable(mProject.path));
}

ReportSource ReportFixture::Source() const
{
    ReportSource source;
    // The source points into mProject.tree, so it is valid only while the fixture lives and it
    // sees later TickOnly changes.
    source.tree = &mProject.tree;
    source.projectPath = mProject.path;
    source.switches = mProject.switches;
    // The project's own files go in as protected files, which the writers refuse to overwrite.
    source.protectedFiles = mProject.sourceFiles;
    source.clock = &FixedClock;
    return source;
}

void ReportFixture::TickOnly(const QStringList &keys)
{
    ProjectTree &tree = mProject.tree;
    // Everything is unticked and the root reticked. An unknown key is fatal, so a misspelt key
    // cannot let a case pass quietly.
    tree.SetAllChecked(false);
    tree.SetChecked(tree.Root(), true);
    for (const QString &key : keys) {
        const NodeIndex node = tree.Find(key);
        if (node == kNoNode)
            qFatal("no node %s", qPrintable(key));
        tree.SetChecked(node, true);
    }
}

QDateTime ReportFixture::FixedClock()
{
    return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 59));
}

QByteArray ReportFixture::ReadBytes(const QString &path)
{
    QFile file(path);
    // An empty array for a file that cannot be opened, which callers compare against to show
    // nothing was created.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString ReportFixture::ReadText(const QString &path)
{
    return TextCodec::Decode(ReadBytes(path), "windows-31j");
}
