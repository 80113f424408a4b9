#include "analysis/CallTrees.h"

bool ExpandCallTrees(LoadedProject &project, const LoadOptions &options)
{
    ProjectTree &tree = project.tree;
    for (NodeIndex i = 0; i < tree.Count(); ++i) {
        if (options.progress)
            options.progress({LoadProgress::Phase::Expanding, i + 1, tree.Count(), &tree, i});
        if (options.StopRequested())
            return false;
    }
    return true;
}
