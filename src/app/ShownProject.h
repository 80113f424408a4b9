#pragma once

#include "load/LoadedProject.h"

#include <QHash>
#include <QString>

#include <memory>

// The project the window shows, which its parts read when they act, and what they ask of it by
// node: which procedure a node stands for, whether its source can be shown. The window alone
// changes it (Install) and tells each part when it does.
class ShownProject final {
public:
    ShownProject() : mProject(std::make_unique<LoadedProject>()) {}

    // Shows another project; the one shown before is handed back.
    std::unique_ptr<LoadedProject> Install(std::unique_ptr<LoadedProject> project);

    // The project's path while one is loaded (the caption shows it); empty before the first load.
    const QString &Path() const { return mPath; }
    void SetPath(const QString &path) { mPath = path; }
    bool IsLoaded() const { return !mPath.isEmpty(); }

    const LoadedProject &operator*() const { return *mProject; }
    const LoadedProject *operator->() const { return mProject.get(); }
    // The tree as the tree model ticks and grows it.
    ProjectTree &Tree() { return mProject->tree; }

    // The procedure-list item of the procedure the node stands for (its declaration, or a call
    // node of it), or -1.
    int ProcedureOf(NodeIndex node) const;
    // Whether the node's member file, or its declaration's lines, can be shown or opened; a member
    // whose file could not be read counts, so that the editor command can say why it opens nothing.
    bool HasSource(NodeIndex node) const;

private:
    std::unique_ptr<LoadedProject> mProject;
    QString mPath;
    // Each procedure's declaration node, to its item.
    QHash<NodeIndex, int> mProcedureOfNode;
};
