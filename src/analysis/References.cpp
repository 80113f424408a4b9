/*
 * Builder gathers target and place pairs in any order. Finish sorts and dedupes them into parallel
 * target and place arrays, so Of can find one target's places with equal_range. It also adds
 * mByPlace, which orders the same entries by place for TargetsAt. UnusedDeclarations then weighs
 * each declaration node by its places.
 */
#include "analysis/References.h"

#include <algorithm>
#include <limits>

References References::Builder::Finish()
{
    // Pairs sort by target, then by place, which gives Of its member, line, column order; a pair
    // added twice is kept once.
    std::sort(mEntries.begin(), mEntries.end());
    mEntries.erase(std::unique(mEntries.begin(), mEntries.end()), mEntries.end());
    References references;
    references.mRead = true;
    references.mMembers = std::move(mMembers);
    references.mTargets.reserve(mEntries.size());
    references.mPlaces.reserve(mEntries.size());
    for (const auto &[target, place] : mEntries) {
        references.mTargets.push_back(target);
        references.mPlaces.push_back(place);
    }
    mEntries = {};
    references.mByPlace.resize(references.mPlaces.size());
    for (std::size_t i = 0; i < references.mByPlace.size(); ++i)
        references.mByPlace[i] = static_cast<std::int32_t>(i);
    // stable_sort keeps entries with equal places in target order.
    std::stable_sort(references.mByPlace.begin(), references.mByPlace.end(), [&](std::int32_t a, std::int32_t b) {
        return references.mPlaces[static_cast<std::size_t>(a)] < references.mPlaces[static_cast<std::size_t>(b)];
    });
    return references;
}

std::span<const ReferencePlace> References::Of(NodeIndex target) const
{
    const auto [first, end] = std::equal_range(mTargets.begin(), mTargets.end(), target);
    return {mPlaces.data() + (first - mTargets.begin()), static_cast<std::size_t>(end - first)};
}

std::int32_t References::MemberNumberOf(NodeIndex memberNode) const
{
    for (std::size_t m = 0; m < mMembers.size(); ++m) {
        if (mMembers[m].node == memberNode)
            return static_cast<std::int32_t>(m);
    }
    return -1;
}

std::vector<NodeIndex> References::TargetsAt(std::int32_t member, std::int32_t line, std::int32_t column) const
{
    // The last place that begins at or before the column on that line; a name is short, and the
    // places of one name at one spot (namesakes) stand together.
    const ReferencePlace probe{member, line, column, std::numeric_limits<std::int32_t>::max()};
    // The probe has the largest length, so upper_bound lands just past the last place starting at
    // or before column. Example: with places at column 4 (length 5) and column 12, a column of 6
    // starts the walk at column 4 and takes it, since 4+5 > 6.
    auto end = std::upper_bound(mByPlace.begin(), mByPlace.end(), probe, [&](const ReferencePlace &p, std::int32_t i) {
        return p < mPlaces[static_cast<std::size_t>(i)];
    });
    std::vector<NodeIndex> targets;
    std::vector<NodeIndex> unnamed;
    while (end != mByPlace.begin()) {
        const std::int32_t i = *--end;
        const ReferencePlace &place = mPlaces[static_cast<std::size_t>(i)];
        // Walking left, the loop stops at the first place that lies on another member or line, or
        // ends at or before column.
        if (place.member != member || place.line != line || place.column + place.length <= column)
            break;
        (place.unnamed ? unnamed : targets).push_back(mTargets[static_cast<std::size_t>(i)]);
    }
    // Default-member targets count only where no named target covers the spot.
    if (targets.empty())
        targets = std::move(unnamed);
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    return targets;
}

bool IsWeighedDeclaration(ImageKey image)
{
    switch (image) {
    case ImageKey::Const:
    case ImageKey::Declare:
    case ImageKey::Type:
    case ImageKey::Enum:
    case ImageKey::Dim:
    case ImageKey::Public:
    case ImageKey::Private:
        return true;
    default:
        return false;
    }
}

bool IsReferenceTarget(ImageKey image)
{
    return IsWeighedDeclaration(image) || image == ImageKey::Sub || image == ImageKey::Function ||
           image == ImageKey::Property || image == ImageKey::Event;
}

UnusedDeclarationList UnusedDeclarations(const ProjectTree &tree, const References &references,
                                         const std::vector<NodeIndex> &exposedMembers,
                                         const std::vector<NodeIndex> &ignored)
{
    UnusedDeclarationList list;
    if (!references.IsRead())
        return list;
    std::vector<NodeIndex> exposed = exposedMembers;
    std::sort(exposed.begin(), exposed.end());
    // Nodes are made in tree order, the call nodes after every declaration.
    for (NodeIndex node = 0; node < tree.Count(); ++node) {
        // Skips call nodes, nodes that are not weighed declarations, and ignored nodes; ignored
        // must be sorted for binary_search.
        if (tree.IsCallNode(node) || !IsWeighedDeclaration(tree.Image(node)) ||
            std::binary_search(ignored.begin(), ignored.end(), node))
            continue;
        const std::span<const ReferencePlace> places = references.Of(node);
        // all_of is true for an empty span, so a node with no places passes and goes to unused. A
        // node whose places are all late bound goes to review.
        const bool onlyLate =
            std::all_of(places.begin(), places.end(), [](const ReferencePlace &place) { return place.lateBound; });
        if (!onlyLate)
            continue;
        const NodeIndex member = tree.Parent(node);
        // Public declarations of exposed members are left off both lists.
        const bool isExposed = std::binary_search(exposed.begin(), exposed.end(), member) &&
                               tree.Text(node).startsWith(QLatin1StringView("Public "), Qt::CaseInsensitive);
        if (!isExposed)
            (places.empty() ? list.unused : list.review).push_back(node);
    }
    return list;
}
