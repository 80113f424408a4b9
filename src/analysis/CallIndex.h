#pragma once

#include "analysis/NameAutomaton.h"
#include "project/ProjectTree.h"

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

    // Reads the procedure list and the bodies (ProjectTree::Body) as they are now; the list and
    // the tree must keep them while the index is used.
    CallIndex(const ProjectTree &tree, const ProcedureList &procedures, Direction direction);

    // The nodes that a node standing for the procedure node target gets, in order; empty when
    // the target has no body text.
    const std::vector<CallLink> &LinksOf(NodeIndex target);

private:
    struct Item {
        NodeIndex node = kNoNode;
        ProcedureBody body;              // empty when the procedure has no body
        const QString *name = nullptr;   // as listed
        const QString *member = nullptr; // the member key, as listed
        bool isPrivate = false;
        std::int32_t keyPattern = 0;  // the key, in the automaton
        std::int32_t namePattern = 0; // callees: space and name; callers: the name after the key's first "."
    };

    void FindCallees(NodeIndex target, std::vector<CallLink> &links);
    void FindCallers(NodeIndex target, std::vector<CallLink> &links);
    void IndexCallerBodies();
    // One search of the automaton over every line of body.
    template <typename Found> void FindNamesInBody(const ProcedureBody &body, Found &&found)
    {
        mAutomaton.BeginSearch();
        body.ForEachLine([&](QStringView line) { mAutomaton.FindNamesIn(line, found); });
    }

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
};
