#include "analysis/References.h"

#include <algorithm>

References References::Builder::Finish()
{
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
    return references;
}

std::span<const ReferencePlace> References::Of(NodeIndex target) const
{
    const auto [first, end] = std::equal_range(mTargets.begin(), mTargets.end(), target);
    return {mPlaces.data() + (first - mTargets.begin()), static_cast<std::size_t>(end - first)};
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

std::vector<NodeIndex> UnusedDeclarations(const ProjectTree &tree, const References &references,
                                          const std::vector<NodeIndex> &exposedMembers)
{
    std::vector<NodeIndex> unused;
    if (!references.IsRead())
        return unused;
    std::vector<NodeIndex> exposed = exposedMembers;
    std::sort(exposed.begin(), exposed.end());
    // Nodes are made in tree order, the call nodes after every declaration.
    for (NodeIndex node = 0; node < tree.Count(); ++node) {
        if (tree.IsCallNode(node) || !IsWeighedDeclaration(tree.Image(node)))
            continue;
        if (!references.Of(node).empty())
            continue;
        const NodeIndex member = tree.Parent(node);
        const bool isExposed = std::binary_search(exposed.begin(), exposed.end(), member) &&
                               tree.Text(node).startsWith(QLatin1StringView("Public "), Qt::CaseInsensitive);
        if (!isExposed)
            unused.push_back(node);
    }
    return unused;
}
