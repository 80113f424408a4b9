/*
 * Recognises and reads a project group file. Read loads the file through ProjectReader's
 * project-file reader in group mode and skips leading blank lines. The first line that is not
 * blank must start with VBGROUP. After it, each StartupProject or Project line becomes an Entry
 * whose path is resolved against the group file's folder by one MemberPathResolver.
 */
#include "project/GroupFile.h"

#include "base/MemberPathResolver.h"
#include "base/PathTools.h"
#include "base/VbText.h"
#include "project/Excerpt.h"
#include "project/ProjectReader.h"

#include <QCoreApplication>

bool GroupFile::IsGroupPath(const QString &path)
{
    return PathTools::GetExtension(path).compare(QLatin1String("vbg"), Qt::CaseInsensitive) == 0;
}

bool GroupFile::Read(const QString &path, const QString &givenPath, const QString &encoding,
                     std::vector<Entry> &entries, ProblemList &problems)
{
    QStringList lines;
    if (!ProjectReader::ReadProjectFile(path, givenPath, encoding, lines, problems, ProjectReader::FileKind::Group))
        return false;
    int first = 0;
    while (first < lines.size() && TrimSpaces(lines.at(first)).isEmpty())
        ++first;
    if (first == lines.size() ||
        !TrimSpaces(lines.at(first)).startsWith(QLatin1String("VBGROUP"), Qt::CaseInsensitive)) {
        problems.append({givenPath, 0,
                         QCoreApplication::translate(
                             "GroupFile", "VBプロジェクトグループファイルではありません (VBGROUP の行がありません)")});
        return false;
    }
    MemberPathResolver resolver(PathTools::GetFolder(path));
    for (int i = first + 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        // Only the text before the first '=' is the name, compared without letter case; any other
        // setting line of the group is skipped without a problem.
        const QStringView name = TrimSpaces(QStringView(line).first(equals));
        const bool startup = name.compare(QLatin1String("StartupProject"), Qt::CaseInsensitive) == 0;
        if (!startup && name.compare(QLatin1String("Project"), Qt::CaseInsensitive) != 0)
            continue;
        // Every double quote is dropped, not only the outer pair, before trimming:
        // Project="a\b.vbp" gives a\b.vbp.
        QString written = line.mid(equals + 1);
        written.remove(u'"');
        written = TrimSpaces(written).toString();
        if (written.isEmpty() || written.contains(QChar(u'\0'))) {
            problems.append({path, i + 1,
                             QCoreApplication::translate("GroupFile", "プロジェクトの指定が正しくありません: %1")
                                 .arg(Excerpt(line))});
            continue;
        }
        // The line number is i + 1 because lines count from 1; the resolved path is not checked
        // for existence here.
        entries.push_back({written, resolver.Resolve(written), i + 1, startup});
    }
    return true;
}
