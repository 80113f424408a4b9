#include "load/ReportTree.h"

#include <vector>

ReportTree GrowReportTree(const ProjectTree &shown, const LoadedProject &project, std::int64_t maxNodes,
                          const std::atomic<bool> *stop)
{
    ReportTree report{shown, 0, false};
    const CallTreeLinks *links = project.callTrees.get();
    if (!links)
        return report;
    const NodeIndex before = links->NodeCount();
    ProjectTree &tree = report.tree;
    tree.Truncate(before);

    ProblemList problems;
    ExpansionTarget target{tree, project.procedures, problems, project.path};
    target.links = links;
    ExpansionOptions options;
    options.mode = project.switches.Mode();
    options.maxNodes = maxNodes;
    options.stop = stop;
    options.depthLimit = links->DepthLimit();
    report.stopped = !ExpandCallTrees(target, options);
    report.cutAtNodes = target.cut ? maxNodes : 0;

    // Each node made here after the others has a parent made before it; the window's node in its
    // place, when the window has grown that far, is the same row of the window's node of the parent.
    std::vector<NodeIndex> inShown(static_cast<std::size_t>(tree.Count()), kNoNode);
    for (NodeIndex node = 0; node < before; ++node)
        inShown[static_cast<std::size_t>(node)] = node;
    for (NodeIndex node = before; node < tree.Count(); ++node) {
        const NodeIndex parent = tree.Parent(node);
        const NodeIndex shownParent = inShown[static_cast<std::size_t>(parent)];
        const auto row = static_cast<std::size_t>(tree.Row(node));
        if (shownParent != kNoNode && row < static_cast<std::size_t>(shown.ChildCount(shownParent))) {
            const NodeIndex counterpart = shown.Children(shownParent)[row];
            inShown[static_cast<std::size_t>(node)] = counterpart;
            tree.SetChecked(node, shown.Checked(counterpart));
        } else {
            tree.SetChecked(node, tree.Checked(parent));
        }
    }
    return report;
}
