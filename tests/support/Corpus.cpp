#include "support/Corpus.h"

#include <QDirIterator>

QStringList CorpusProjects()
{
    QStringList projects;
    QDirIterator it(KESTRUNE_CORPUS_DIR, {"*.vbp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        projects << it.next();
    projects.sort();
    return projects;
}
