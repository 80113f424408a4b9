#include "project/CallTreeLinks.h"

CallTreeLinks::CallTreeLinks(NodeIndex nodeCount, int depthLimit, Source source)
    : mDepthLimit(depthLimit), mSource(std::move(source)), mLinks(static_cast<std::size_t>(std::max(nodeCount, 0))),
      mDone(mLinks.size(), 0)
{
}

std::span<const CallTreeLinks::Link> CallTreeLinks::Of(NodeIndex target) const
{
    const auto slot = static_cast<std::size_t>(target);
    if (target < 0 || slot >= mLinks.size())
        return {};
    if (!mDone[slot]) {
        mDone[slot] = 1;
        if (mSource)
            mSource(target, mLinks[slot]);
    }
    return mLinks[slot];
}

bool CallTreeLinks::Complete(const std::function<bool(NodeIndex done, NodeIndex count)> &going)
{
    const auto count = static_cast<NodeIndex>(mLinks.size());
    for (NodeIndex node = 0; node < count; ++node) {
        if (going && !going(node, count))
            return false;
        Of(node);
    }
    mSource = nullptr;
    return true;
}

bool CallTreeLinks::CanGrow(const ProjectTree &tree, NodeIndex node) const
{
    return GrowCount(tree, node) > 0;
}

int CallTreeLinks::GrowCount(const ProjectTree &tree, NodeIndex node) const
{
    if (!tree.IsValid(node) || tree.ChildCount(node) > 0 || tree.Depth(node) >= mDepthLimit)
        return 0;
    return static_cast<int>(Of(tree.Target(node)).size());
}

int CallTreeLinks::Grow(ProjectTree &tree, NodeIndex node) const
{
    const int count = GrowCount(tree, node);
    if (count == 0)
        return 0;
    const bool ticked = tree.Checked(node);
    for (const Link &link : Of(tree.Target(node))) {
        const NodeIndex child = tree.AddCallNode(node, link.procedure, link.showMember);
        tree.SetChecked(child, ticked);
    }
    return count;
}

NodeIndex CallTreeLinks::FindGrowing(ProjectTree &tree, QStringView key,
                                     const std::function<void(NodeIndex)> &grow) const
{
    if (const NodeIndex found = tree.Find(key); found != kNoNode)
        return found;
    // A call node's key is its procedure's key, then "@" and the key of each node's target on the
    // way down. A procedure key may itself hold "@", so each "@" may end it; and so may a target's
    // key, so each child whose key begins the rest is tried in turn, depth first.
    struct Frame {
        NodeIndex node;
        qsizetype offset; // where the node's children's part of the key starts
        int next;         // the next child to try
    };
    for (qsizetype at = key.indexOf(u'@'); at >= 0; at = key.indexOf(u'@', at + 1)) {
        const NodeIndex procedure = tree.Find(key.left(at));
        if (procedure == kNoNode || tree.IsCallNode(procedure))
            continue;
        std::vector<Frame> frames{{procedure, at + 1, 0}};
        while (!frames.empty()) {
            Frame &frame = frames.back();
            if (frame.next == 0 && CanGrow(tree, frame.node))
                grow(frame.node);
            // Asked afresh at every step: growing may move the tree's storage.
            if (frame.next >= tree.ChildCount(frame.node)) {
                frames.pop_back();
                continue;
            }
            const NodeIndex child = tree.Children(frame.node)[static_cast<std::size_t>(frame.next++)];
            if (!tree.IsCallNode(child))
                continue;
            const QStringView part = key.sliced(frame.offset);
            const QStringView own = tree.OwnKey(child);
            if (!part.startsWith(own))
                continue;
            if (part.size() == own.size())
                return child;
            if (part.at(own.size()) == u'@') {
                const qsizetype offset = frame.offset + own.size() + 1;
                frames.push_back({child, offset, 0});
            }
        }
    }
    return kNoNode;
}
