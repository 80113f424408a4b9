#include "project/TreeText.h"

#include <vector>

void VisitInDisplayOrder(const ProjectTree &tree, const std::function<void(NodeIndex)> &visit)
{
    if (tree.Count() == 0)
        return;
    std::vector<NodeIndex> stack{tree.Root()};
    while (!stack.empty()) {
        const NodeIndex node = stack.back();
        stack.pop_back();
        visit(node);
        const auto &children = tree.Children(node);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

QString FormatTreeLines(const ProjectTree &tree)
{
    QString out;
    VisitInDisplayOrder(tree, [&](NodeIndex node) { out += FormatTreeLine(tree, node); });
    return out;
}

QString FormatTreeLine(const ProjectTree &tree, NodeIndex node)
{
    return QString::number(tree.Level(node)) + u'\t' + tree.Key(node) + u'\t' + tree.Text(node) + u'\t' +
           ImageKeyName(tree.Image(node)) + u'\n';
}
