#pragma once

#include "project/ProjectTree.h"

#include <QString>
#include <QStringList>

#include <vector>

// The outline both reports are written from (mReportLines): one entry per reported node,
// depth first, parent before children, children in the tree's present display order (a sorted
// folder is reported sorted). Entry 0 is always the project node, at level 1; folders are at
// level 2, items at 3, declarations at 4, call and caller entries deeper.
//
// A node is reported when it is ticked or has a ticked node anywhere below it. Which nodes that
// are is worked out once for the whole tree, so a tree of millions of nodes is not walked again
// for every node. Entries hold the node and its level; the line texts are made when asked for.
class ReportOutline final {
public:
    // Builds the outline of the project at root (by default the first, or only, project of the
    // tree), which must hold at least the project node and must outlive the outline (texts are
    // read from it when asked for).
    explicit ReportOutline(const ProjectTree &tree, NodeIndex root = 0);

    // Ticked, or a ticked node somewhere below.
    bool IsNodeIncluded(NodeIndex node) const { return mIncluded[static_cast<std::size_t>(node)] != 0; }

    const ProjectTree &Tree() const { return mTree; }
    int Count() const { return static_cast<int>(mEntries.size()); }
    NodeIndex Node(int entry) const { return mEntries[static_cast<std::size_t>(entry)].node; }
    // The node's depth counted from 1 at the project node: the number of full stops of its line.
    int Level(int entry) const { return mEntries[static_cast<std::size_t>(entry)].level; }
    // The node's text exactly as the tree shows it.
    QString Text(int entry) const { return mTree.Text(Node(entry)); }
    // Calls piece(QStringView) with the parts of the entry's text in order, without a string in
    // between.
    template <typename Piece> void ForEachTextPiece(int entry, Piece &&piece) const
    {
        mTree.ForEachTextPiece(Node(entry), piece);
    }
    // The report line: as many full stops as the level, one blank, the text.
    QString Line(int entry) const;
    // Every line, entry 0 first.
    QStringList Lines() const;

private:
    struct Entry {
        NodeIndex node;
        int level;
    };

    void MarkIncludedNodes();
    // Appends an entry for each included node below parent, the children of parent at level,
    // each followed at once by its own included nodes one level deeper.
    void CollectReportLines(NodeIndex parent, int level);

    const ProjectTree &mTree;
    std::vector<std::uint8_t> mIncluded;
    std::vector<Entry> mEntries;
};
