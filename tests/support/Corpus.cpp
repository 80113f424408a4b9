/*
 * Lists every file under KESTRUNE_CORPUS_DIR and its subfolders that matches pattern, sorted so
 * tests run in a stable order.
 */
#include "support/Corpus.h"

#include <QDirIterator>

namespace {

QStringList CorpusFiles(const QString &pattern)
{
    QStringList files;
    QDirIterator it(KESTRUNE_CORPUS_DIR, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

QStringList CorpusProjects()
{
    return CorpusFiles("*.vbp");
}

QStringList CorpusGroups()
{
    return CorpusFiles("*.vbg");
}
