/*
 * Loads the project with call reading and the Call and Rev switches off to get its member files,
 * then sums their sizes and writes their paths, one a line, into members.txt in the scratch
 * folder.
 */
#include "MemberList.h"

#include "load/ProjectLoad.h"

#include <QFile>
#include <QFileInfo>

QStringList MemberFiles(const QString &projectPath)
{
    LoadOptions options;
    options.switches.Call = options.switches.Rev = false;
    options.readCalls = false;
    // The first entry of sourceFiles is dropped; only the rest count as member files.
    return LoadProject(projectPath, options).sourceFiles.mid(1);
}

MemberList WriteMemberList(const QString &projectPath, const QString &scratch)
{
    MemberList list;
    list.files = MemberFiles(projectPath);
    for (const QString &file : list.files)
        list.bytes += QFileInfo(file).size();
    list.listFile = scratch + "/members.txt";
    QFile out(list.listFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(list.listFile));
    // The joined list gets a final newline, so every path, the last included, ends its line.
    out.write(list.files.join('\n').toLocal8Bit() + '\n');
    return list;
}
