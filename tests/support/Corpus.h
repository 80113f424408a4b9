#pragma once

#include <QStringList>

// Every project file of the shared corpus of real projects, sorted; empty when the corpus is not
// beside the checkout (tests then skip).
QStringList CorpusProjects();
// The same for the project groups (*.vbg).
QStringList CorpusGroups();
