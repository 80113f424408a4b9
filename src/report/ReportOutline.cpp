#include "report/ReportOutline.h"

ReportOutline::ReportOutline(const ProjectTree &tree, NodeIndex root) : mTree(tree)
{
    MarkIncludedNodes();
    mEntries.push_back({root, 1});
    CollectReportLines(root, 2);
}

void ReportOutline::MarkIncludedNodes()
{
    // A node is always created after its parent, so walking the collection backwards sees every
    // node's whole subtree before the node itself: one pass settles every node.
    const NodeIndex count = mTree.Count();
    mIncluded.assign(static_cast<std::size_t>(count), 0);
    for (NodeIndex node = count - 1; node >= 0; --node) {
        auto &included = mIncluded[static_cast<std::size_t>(node)];
        included |= mTree.Checked(node) ? 1 : 0;
        const NodeIndex parent = mTree.Parent(node);
        if (included && parent != kNoNode)
            mIncluded[static_cast<std::size_t>(parent)] = 1;
    }
}

void ReportOutline::CollectReportLines(NodeIndex parent, int level)
{
    // An explicit stack in place of recursion, so that no tree is too deep to report.
    std::vector<Entry> pending;
    const auto pushIncludedChildren = [&](NodeIndex node, int childLevel) {
        const ChildRange children = mTree.Children(node);
        for (std::size_t i = children.size(); i-- > 0;) {
            if (IsNodeIncluded(children[i]))
                pending.push_back({children[i], childLevel});
        }
    };
    pushIncludedChildren(parent, level);
    while (!pending.empty()) {
        const Entry entry = pending.back();
        pending.pop_back();
        mEntries.push_back(entry);
        pushIncludedChildren(entry.node, entry.level + 1);
    }
}

QString ReportOutline::Line(int entry) const
{
    QString line(Level(entry), u'.');
    line += u' ';
    line += Text(entry);
    return line;
}

QStringList ReportOutline::Lines() const
{
    QStringList lines;
    lines.reserve(Count());
    for (int entry = 0; entry < Count(); ++entry)
        lines.append(Line(entry));
    return lines;
}
