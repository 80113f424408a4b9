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
    VisitInDisplayOrder(tree, [&](NodeIndex node) {
        out += QString::number(tree.Level(node));
        out += u'\t';
        out += tree.Key(node);
        out += u'\t';
        out += tree.Text(node);
        out += u'\t';
        out += ImageKeyName(tree.Image(node));
        out += u'\n';
    });
    return out;
}
