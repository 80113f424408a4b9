#pragma once

#include "analysis/NameAutomaton.h"
#include "project/ProjectTree.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class ProcedureList;

// One node that a call or caller tree gets below a node standing for some procedure: the
// procedure node the new node stands for, and whether it was found by its bare name (its text
// then shows the member in brackets).
struct CallLink {
    NodeIndex procedure = kNoNode;
    bool bare = false;
};

// The callees or the callers of every procedure, worked out from the body texts once per
// procedure when first asked for. The children of a call node depend only on the procedure it
// stands for, so every node standing for the same procedure reuses the same list.
//
// The lists are exactly what a search of the body texts with one substring test per pair of
// procedures finds, in procedure-list order:
// - callees of T: each listed procedure whose key occurs in T's body, or, when its name differs
//   from T's name, it is not private or in T's member, and T's body holds a space and its name,
//   found by that bare name;
// - callers of T: each other listed procedure whose body holds T's key, or, when its name differs
//   from T's, T is not private or they share the member, and its body holds T's name, found by
//   that bare name.
class CallIndex final {
public:
    enum class Direction { Callees, Callers };

    // Reads the procedure list and the body texts (the node tags) as they are now; the list and
    // the tree must keep them while the index is used.
    CallIndex(const ProjectTree &tree, const ProcedureList &procedures, Direction direction);

    // The nodes that a node standing for the procedure node target gets, in order; empty when
    // the target has no body text.
    const std::vector<CallLink> &LinksOf(NodeIndex target);

    // Callers direction only, by procedure-list index: calls found(caller, bare) for each other
    // listed procedure whose body calls the procedure, in list order, whether or not the procedure
    // has a body itself; bare when the caller's body does not hold its key.
    template <typename Found> void ForEachCaller(int procedure, Found &&found) const;
    // Callers direction only: calls found(procedure) for each listed procedure that a body of
    // another kind (a property's) calls by the same test, in list order. name and member are the
    // body's own.
    template <typename Found>
    void ForEachCalleeOf(const QString &body, const QString &name, const QString &member, Found &&found);

private:
    struct Item {
        NodeIndex node = kNoNode;
        const QString *body = nullptr;   // null when the procedure has no body text
        const QString *name = nullptr;   // as listed
        const QString *member = nullptr; // the member key, as listed
        bool isPrivate = false;
        std::int32_t keyPattern = 0;  // the key, in the automaton
        std::int32_t namePattern = 0; // callees: space and name; callers: the name after the key's first "."
    };

    void FindCallees(NodeIndex target, std::vector<CallLink> &links);
    void FindCallers(NodeIndex target, std::vector<CallLink> &links);
    void IndexCallerBodies();

    const ProjectTree &mTree;
    Direction mDirection;
    std::vector<Item> mItems;
    NameAutomaton mAutomaton;
    // Callees: per pattern, the items that have it as key or name pattern.
    // Callers: per pattern, the items whose body holds it, in list order.
    std::vector<std::vector<std::int32_t>> mItemsOfPattern;
    std::int32_t mEmptyNamePattern = -1; // the empty name, which every body holds
    std::vector<std::int32_t> mItemOfNode;
    std::vector<std::vector<CallLink>> mLinks; // per node, once worked out
    std::vector<std::uint8_t> mLinksDone;
    std::vector<std::int32_t> mCandidates;
    // Callers: per pattern, the items that have it as key or name pattern, made when first needed.
    std::vector<std::vector<std::int32_t>> mItemsHavingPattern;
};

template <typename Found> void CallIndex::ForEachCaller(int procedure, Found &&found) const
{
    Q_ASSERT(mDirection == Direction::Callers);
    const auto self = static_cast<std::int32_t>(procedure);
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
            found(static_cast<int>(i), false);
        else if (*caller.name != *callee.name && (*caller.member == *callee.member || !callee.isPrivate))
            found(static_cast<int>(i), true);
    }
}

template <typename Found>
void CallIndex::ForEachCalleeOf(const QString &body, const QString &name, const QString &member, Found &&found)
{
    Q_ASSERT(mDirection == Direction::Callers);
    if (mItemsHavingPattern.empty()) {
        mItemsHavingPattern.resize(static_cast<std::size_t>(mAutomaton.NameCount()));
        for (std::size_t i = 0; i < mItems.size(); ++i) {
            const auto item = static_cast<std::int32_t>(i);
            mItemsHavingPattern[static_cast<std::size_t>(mItems[i].keyPattern)].push_back(item);
            if (mItems[i].namePattern != mItems[i].keyPattern)
                mItemsHavingPattern[static_cast<std::size_t>(mItems[i].namePattern)].push_back(item);
        }
    }
    std::vector<std::int32_t> candidates;
    mAutomaton.FindNames(body, [&](int pattern) {
        const auto &items = mItemsHavingPattern[static_cast<std::size_t>(pattern)];
        candidates.insert(candidates.end(), items.begin(), items.end());
    });
    if (mEmptyNamePattern >= 0) {
        const auto &items = mItemsHavingPattern[static_cast<std::size_t>(mEmptyNamePattern)];
        candidates.insert(candidates.end(), items.begin(), items.end());
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (const std::int32_t i : candidates) {
        const Item &callee = mItems[static_cast<std::size_t>(i)];
        const bool holdsName = callee.namePattern == mEmptyNamePattern || mAutomaton.WasFound(callee.namePattern);
        if (mAutomaton.WasFound(callee.keyPattern) ||
            (holdsName && name != *callee.name && (member == *callee.member || !callee.isPrivate)))
            found(static_cast<int>(i));
    }
}
