#include "project/ProjectTree.h"

#include <algorithm>

namespace {

int CountSeparators(QStringView text)
{
    return static_cast<int>(text.count(ProjectTree::kPathSeparator));
}

} // namespace

void ProjectTree::Clear()
{
    mNodes.clear();
    mChildren.clear();
    mPlain.clear();
    mKeys.clear();
    mTags.clear();
}

void ProjectTree::Reserve(NodeIndex count)
{
    if (count <= Count())
        return;
    mNodes.reserve(static_cast<std::size_t>(count));
    mChildren.reserve(static_cast<std::size_t>(count));
}

NodeIndex ProjectTree::AppendNode(Node node)
{
    const auto index = static_cast<NodeIndex>(mNodes.size());
    if (node.parent != kNoNode) {
        auto &siblings = mChildren[node.parent];
        node.row = static_cast<std::int32_t>(siblings.size());
        siblings.push_back(index);
    }
    mNodes.push_back(node);
    mChildren.emplace_back();
    return index;
}

NodeIndex ProjectTree::Add(NodeIndex parent, const QString &key, const QString &text, ImageKey image,
                           ImageKey selectedImage, QString *error)
{
    if (parent == kNoNode ? !mNodes.empty() : !IsValid(parent)) {
        if (error)
            *error = parent == kNoNode ? QStringLiteral("ルートは既にあります: %1").arg(key)
                                       : QStringLiteral("親ノードがありません: %1").arg(key);
        return kNoNode;
    }
    if (mKeys.contains(key)) {
        if (error)
            *error = QStringLiteral("キーが重複しています: %1").arg(key);
        return kNoNode;
    }
    Node node;
    node.parent = parent;
    node.plain = static_cast<std::int32_t>(mPlain.size());
    node.level = (parent == kNoNode ? 0 : mNodes[parent].level + 1) + CountSeparators(text);
    node.image = static_cast<std::uint8_t>(image);
    node.selectedImage = static_cast<std::uint8_t>(selectedImage);
    mPlain.push_back({key, text});
    const NodeIndex index = AppendNode(node);
    mKeys.insert(key, index);
    return index;
}

NodeIndex ProjectTree::Add(const QString &relativeKey, const QString &key, const QString &text, ImageKey image,
                           ImageKey selectedImage, QString *error)
{
    NodeIndex parent = kNoNode;
    if (!relativeKey.isEmpty()) {
        parent = Find(relativeKey);
        if (parent == kNoNode) {
            if (error)
                *error = QStringLiteral("親ノードがありません: %1").arg(relativeKey);
            return kNoNode;
        }
    }
    return Add(parent, key, text, image, selectedImage, error);
}

NodeIndex ProjectTree::AddCallNode(NodeIndex parent, NodeIndex target, bool showMember)
{
    Q_ASSERT(IsValid(parent) && IsValid(target) && !IsCallNode(target));
    const Node &targetNode = mNodes[target];
    Node node;
    node.parent = parent;
    node.target = target;
    node.depth = mNodes[parent].depth + 1;
    // The "!" in the target's text are already counted in its level.
    int separators = targetNode.level - 1 - (targetNode.parent == kNoNode ? -1 : mNodes[targetNode.parent].level);
    if (showMember && targetNode.parent != kNoNode)
        separators += CountSeparators(mPlain[mNodes[targetNode.parent].plain].key);
    node.level = mNodes[parent].level + 1 + separators;
    node.image = targetNode.image;
    node.flags = showMember ? kShowMember : 0;
    return AppendNode(node);
}

QString ProjectTree::Key(NodeIndex node) const
{
    const Node &n = mNodes[node];
    if (n.target == kNoNode)
        return mPlain[n.plain].key;
    // Walk up to the procedure, then write the keys from the top down.
    std::vector<NodeIndex> chain;
    NodeIndex at = node;
    while (mNodes[at].target != kNoNode) {
        chain.push_back(mNodes[at].target);
        at = mNodes[at].parent;
    }
    QString key = mPlain[mNodes[at].plain].key;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        key += u'@';
        key += mPlain[mNodes[*it].plain].key;
    }
    return key;
}

QString ProjectTree::Text(NodeIndex node) const
{
    const Node &n = mNodes[node];
    if (n.target == kNoNode)
        return mPlain[n.plain].text;
    const Node &target = mNodes[n.target];
    QString text = mPlain[target.plain].text;
    if ((n.flags & kShowMember) && target.parent != kNoNode)
        text += u'[' + mPlain[mNodes[target.parent].plain].key + u']';
    return text;
}

QString ProjectTree::FullPath(NodeIndex node) const
{
    std::vector<NodeIndex> chain;
    for (NodeIndex at = node; at != kNoNode; at = mNodes[at].parent)
        chain.push_back(at);
    QString path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin())
            path += kPathSeparator;
        path += Text(*it);
    }
    return path;
}

NodeIndex ProjectTree::Find(QStringView key) const
{
    const auto it = mKeys.constFind(key.toString());
    if (it != mKeys.constEnd())
        return it.value();
    return FindCallNode(key);
}

NodeIndex ProjectTree::FindCallNode(QStringView key) const
{
    // A procedure name may itself end in "@", so try every "@" as the end of the procedure key.
    for (qsizetype at = key.indexOf(u'@'); at >= 0; at = key.indexOf(u'@', at + 1)) {
        const auto it = mKeys.constFind(key.left(at).toString());
        if (it == mKeys.constEnd())
            continue;
        const NodeIndex found = FindChain(it.value(), key.mid(at + 1));
        if (found != kNoNode)
            return found;
    }
    return kNoNode;
}

NodeIndex ProjectTree::FindChain(NodeIndex from, QStringView rest) const
{
    for (NodeIndex child : mChildren[from]) {
        const Node &c = mNodes[child];
        if (c.target == kNoNode)
            continue;
        const QString &targetKey = mPlain[mNodes[c.target].plain].key;
        if (!rest.startsWith(targetKey))
            continue;
        if (rest.size() == targetKey.size())
            return child;
        if (rest.at(targetKey.size()) == u'@') {
            const NodeIndex found = FindChain(child, rest.mid(targetKey.size() + 1));
            if (found != kNoNode)
                return found;
        }
    }
    return kNoNode;
}

void ProjectTree::SetChecked(NodeIndex node, bool checked)
{
    auto &flags = mNodes[node].flags;
    flags = checked ? (flags | kChecked) : (flags & ~kChecked);
}

void ProjectTree::SetSubtreeChecked(NodeIndex node, bool checked)
{
    std::vector<NodeIndex> stack{node};
    while (!stack.empty()) {
        const NodeIndex at = stack.back();
        stack.pop_back();
        SetChecked(at, checked);
        stack.insert(stack.end(), mChildren[at].begin(), mChildren[at].end());
    }
}

void ProjectTree::SetAllChecked(bool checked)
{
    for (NodeIndex i = 0; i < Count(); ++i)
        SetChecked(i, checked);
}

const QString *ProjectTree::TagPointer(NodeIndex node) const
{
    const auto it = mTags.constFind(node);
    return it == mTags.constEnd() ? nullptr : &it.value();
}

void ProjectTree::SetTag(NodeIndex node, const QString &tag)
{
    if (tag.isEmpty())
        mTags.remove(node);
    else
        mTags.insert(node, tag);
}

void ProjectTree::SortChildren(NodeIndex node)
{
    auto &children = mChildren[node];
    std::stable_sort(children.begin(), children.end(), [this](NodeIndex a, NodeIndex b) {
        const QString ta = Text(a);
        const QString tb = Text(b);
        const int byCase = ta.compare(tb, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : ta < tb;
    });
    for (std::size_t row = 0; row < children.size(); ++row)
        mNodes[children[row]].row = static_cast<std::int32_t>(row);
}
