#pragma once

#include "project/ProjectTree.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// One place in code that names a declaration or procedure: the member it stands in (by the load's
// member order), its line (from 0), and where the name stands in that line.
struct ReferencePlace {
    std::int32_t member = 0;
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::int32_t length = 0;
    // Named after an object of unknown type, or in a string CallByName calls (byName): it may name
    // the declaration at run time.
    bool lateBound = false;
    bool byName = false;
    // The code runs it there without naming it: an object's default member, its enumerator.
    bool unnamed = false;
    auto operator<=>(const ReferencePlace &) const = default;
};

// Where the code of a load names each declaration and procedure node, read once per load with the
// name rules of the code reading (ReadReferences): what "find references" lists and what the
// unused declarations are worked out from. Comments, strings and the declaring name itself are no
// references.
class References final {
public:
    // A member as the places count it: its node and its file (relative to the load's folder).
    struct Member {
        NodeIndex node = kNoNode;
        QString file;
    };

    class Builder final {
    public:
        explicit Builder(std::vector<Member> members) : mMembers(std::move(members)) {}
        void Add(NodeIndex target, ReferencePlace place) { mEntries.push_back({target, place}); }
        References Finish();

    private:
        std::vector<Member> mMembers;
        std::vector<std::pair<NodeIndex, ReferencePlace>> mEntries;
    };

    References() = default;
    // Whether the load read references at all.
    bool IsRead() const { return mRead; }
    // The places that name the node, in member order, then line, then column.
    std::span<const ReferencePlace> Of(NodeIndex target) const;
    std::int32_t MemberCount() const { return static_cast<std::int32_t>(mMembers.size()); }
    const Member &MemberAt(std::int32_t member) const { return mMembers[static_cast<std::size_t>(member)]; }
    // The member's number among the places' members; -1 when it has none.
    std::int32_t MemberNumberOf(NodeIndex memberNode) const;
    // The nodes a name standing at that place names (its line from 0, column within any character
    // of the name), in node order: what "go to definition" goes to; what the code runs there
    // unnamed (an object's default member) only where the name itself names nothing. Empty when no
    // name read as a reference stands there.
    std::vector<NodeIndex> TargetsAt(std::int32_t member, std::int32_t line, std::int32_t column) const;

private:
    bool mRead = false;
    std::vector<Member> mMembers;
    std::vector<NodeIndex> mTargets; // sorted, each place's target
    std::vector<ReferencePlace> mPlaces;
    std::vector<std::int32_t> mByPlace; // indexes into the two above, in place order
};

// The declaration nodes (Const, Declare, Type, Enum, module-level variables) of the tree that no
// code names, in tree order, and those the code names only late bound (a public variable of a
// class, named after an object of unknown type: it needs review); exposed: whether a member's
// Public declarations are used by clients the load cannot see (a class-like member of a component
// project), by member node; ignored: nodes that are not declarations of the code (in a branch of
// #If never compiled).
struct UnusedDeclarationList {
    std::vector<NodeIndex> unused;
    std::vector<NodeIndex> review;
};
UnusedDeclarationList UnusedDeclarations(const ProjectTree &tree, const References &references,
                                         const std::vector<NodeIndex> &exposedMembers,
                                         const std::vector<NodeIndex> &ignored = {});
// Whether the node is a declaration that the unused list weighs: Const, Declare, Type, Enum or a
// module-level variable.
bool IsWeighedDeclaration(ImageKey image);
// Whether the code can name a node of that image: a weighed declaration, a Sub, Function, Property
// or event handler.
bool IsReferenceTarget(ImageKey image);
