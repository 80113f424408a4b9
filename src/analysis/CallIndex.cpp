#include "analysis/CallIndex.h"

#include "analysis/ProcedureList.h"

#include <algorithm>

namespace {

// The name part of a procedure key: what follows its first "." (the whole key without one).
QString NameInKey(const QString &key)
{
    return key.mid(key.indexOf(u'.') + 1);
}

} // namespace

CallIndex::CallIndex(const ProjectTree &tree, const ProcedureList &procedures, Direction direction)
    : mTree(tree), mDirection(direction)
{
    mItemOfNode.assign(static_cast<std::size_t>(tree.Count()), -1);
    mLinks.resize(static_cast<std::size_t>(tree.Count()));
    mLinksDone.assign(static_cast<std::size_t>(tree.Count()), 0);
    mItems.reserve(static_cast<std::size_t>(procedures.Count()));
    for (const ProcedureItem &listed : procedures.Items()) {
        Item item;
        // The list and the tree are made together, so each item's node is the node of its key;
        // an item whose node could not be added stands for nothing.
        if (tree.IsValid(listed.node) && !tree.IsCallNode(listed.node)) {
            item.node = listed.node;
            const QString *body = tree.TagPointer(listed.node);
            item.body = body && !body->isEmpty() ? body : nullptr;
            mItemOfNode[static_cast<std::size_t>(listed.node)] = static_cast<std::int32_t>(mItems.size());
        }
        item.name = &listed.name;
        item.member = &listed.member;
        item.isPrivate = listed.scope == QLatin1String("PRIVATE");
        item.keyPattern = mAutomaton.AddName(listed.key);
        if (direction == Direction::Callees) {
            item.namePattern = mAutomaton.AddName(QString(u' ' + listed.name));
        } else {
            const QString name = NameInKey(listed.key);
            item.namePattern = mAutomaton.AddName(name);
            if (name.isEmpty())
                mEmptyNamePattern = item.namePattern;
        }
        mItems.push_back(item);
    }
    mAutomaton.Build();
    mItemsOfPattern.resize(static_cast<std::size_t>(mAutomaton.NameCount()));
    if (direction == Direction::Callees) {
        for (std::size_t i = 0; i < mItems.size(); ++i) {
            const Item &item = mItems[i];
            mItemsOfPattern[static_cast<std::size_t>(item.keyPattern)].push_back(static_cast<std::int32_t>(i));
            if (item.namePattern != item.keyPattern)
                mItemsOfPattern[static_cast<std::size_t>(item.namePattern)].push_back(static_cast<std::int32_t>(i));
        }
    } else {
        IndexCallerBodies();
    }
}

void CallIndex::IndexCallerBodies()
{
    // One pass over every body: which keys and names each one holds. Bodies are taken in list
    // order, so each pattern's items come out in list order.
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (!mItems[i].body)
            continue;
        mAutomaton.FindNames(*mItems[i].body, [&](int pattern) {
            mItemsOfPattern[static_cast<std::size_t>(pattern)].push_back(static_cast<std::int32_t>(i));
        });
    }
}

const std::vector<CallLink> &CallIndex::LinksOf(NodeIndex target)
{
    const auto slot = static_cast<std::size_t>(target);
    if (slot < mLinksDone.size()) {
        if (!mLinksDone[slot]) {
            mLinksDone[slot] = 1;
            if (mDirection == Direction::Callees)
                FindCallees(target, mLinks[slot]);
            else
                FindCallers(target, mLinks[slot]);
        }
        return mLinks[slot];
    }
    static const std::vector<CallLink> kNoLinks;
    return kNoLinks; // a node made after the index: no procedure, so no body
}

void CallIndex::FindCallees(NodeIndex target, std::vector<CallLink> &links)
{
    const QString *body = mTree.TagPointer(target);
    if (!body || body->isEmpty())
        return;
    const QString targetName = NameInKey(mTree.Key(target));
    const NodeIndex targetParent = mTree.Parent(target);
    const QString targetMember = targetParent == kNoNode ? QString() : mTree.Key(targetParent);

    mCandidates.clear();
    mAutomaton.FindNames(*body, [&](int pattern) {
        const auto &items = mItemsOfPattern[static_cast<std::size_t>(pattern)];
        mCandidates.insert(mCandidates.end(), items.begin(), items.end());
    });
    std::sort(mCandidates.begin(), mCandidates.end());
    mCandidates.erase(std::unique(mCandidates.begin(), mCandidates.end()), mCandidates.end());

    for (const std::int32_t i : mCandidates) {
        const Item &item = mItems[static_cast<std::size_t>(i)];
        if (item.node == kNoNode)
            continue;
        if (mAutomaton.WasFound(item.keyPattern))
            links.push_back({item.node, false});
        else if (*item.name != targetName && (*item.member == targetMember || !item.isPrivate) &&
                 mAutomaton.WasFound(item.namePattern))
            links.push_back({item.node, true});
    }
}

void CallIndex::FindCallers(NodeIndex target, std::vector<CallLink> &links)
{
    const QString *body = mTree.TagPointer(target);
    if (!body || body->isEmpty())
        return;
    const std::int32_t self = mItemOfNode[static_cast<std::size_t>(target)];
    if (self < 0)
        return;
    ForEachCaller(self, [&](int caller, bool bare) {
        links.push_back({mItems[static_cast<std::size_t>(caller)].node, bare});
    });
}
