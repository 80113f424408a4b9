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
            item.body = tree.Body(listed.node);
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
        if (mItems[i].body.IsEmpty())
            continue;
        FindNamesInBody(mItems[i].body, [&](int pattern) {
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
    const ProcedureBody body = mTree.Body(target);
    if (body.IsEmpty())
        return;
    const QString targetName = NameInKey(mTree.Key(target));
    const NodeIndex targetParent = mTree.Parent(target);
    const QString targetMember = targetParent == kNoNode ? QString() : mTree.Key(targetParent);

    mCandidates.clear();
    FindNamesInBody(body, [&](int pattern) {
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
    if (mTree.Body(target).IsEmpty())
        return;
    const std::int32_t self = mItemOfNode[static_cast<std::size_t>(target)];
    if (self < 0)
        return;
    const Item &callee = mItems[static_cast<std::size_t>(self)];
    const auto &byKey = mItemsOfPattern[static_cast<std::size_t>(callee.keyPattern)];
    const auto &byName = mItemsOfPattern[static_cast<std::size_t>(callee.namePattern)];
    const bool everyBodyHoldsName = callee.namePattern == mEmptyNamePattern;
    const auto itemCount = static_cast<std::int32_t>(mItems.size());

    // Walk the two sorted lists together; a body that holds the key is a qualified caller.
    std::size_t k = 0;
    std::size_t n = 0;
    std::int32_t next = 0; // the next item of all, when every body holds the name
    while (true) {
        const std::int32_t fromKey = k < byKey.size() ? byKey[k] : itemCount;
        const std::int32_t fromName =
            everyBodyHoldsName ? (next < itemCount ? next : itemCount) : (n < byName.size() ? byName[n] : itemCount);
        const std::int32_t i = std::min(fromKey, fromName);
        if (i >= itemCount)
            break;
        const bool holdsKey = fromKey == i;
        if (holdsKey)
            ++k;
        if (fromName == i) {
            if (everyBodyHoldsName)
                ++next;
            else
                ++n;
        }
        const Item &caller = mItems[static_cast<std::size_t>(i)];
        if (i == self || caller.node == kNoNode)
            continue;
        if (holdsKey)
            links.push_back({caller.node, false});
        else if (*caller.name != *callee.name && (*caller.member == *callee.member || !callee.isPrivate))
            links.push_back({caller.node, true});
    }
}
