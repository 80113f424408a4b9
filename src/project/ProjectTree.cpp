/*
 * Keeps a tree of nodes in flat vectors, each node known by its index. Plain nodes own a key and a
 * text kept in shared storage, while call nodes refer through ref to a plain target node and take
 * their place in chains below a procedure. A parent's children stay a run of consecutive indexes
 * while they arrive in order, and become a separate list once one arrives out of turn or they are
 * sorted. A call node's key is the key of the plain node above its chain, then "@" and each call
 * node's own key, and Find splits such keys again, trying only the procedure key lengths recorded
 * as call nodes were attached. A node is always appended after its parent, which the subtree check
 * relies on, and bodies tie plain nodes to line ranges of added sources.
 */
#include "project/ProjectTree.h"

#include "base/CharScan.h"
#include "project/Excerpt.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace {

// Gives a node's level its extra steps: each separator in a text counts as one level more, as it
// does in FullPath.
int CountSeparators(QStringView text)
{
    // Every node's text is counted, eight characters at a time.
    return static_cast<int>(CharScan::Count(text.utf16(), text.size(), ProjectTree::kPathSeparator.unicode()));
}

} // namespace

// Empties nodes, keys, texts and child lists together, and drops bodies and sources through
// ClearNodeTags, so every index handed out before is void.
void ProjectTree::Clear()
{
    mNodes.clear();
    mPlain.clear();
    mChildLists.clear();
    mRoots.clear();
    mTexts.Clear();
    mKeys.Clear();
    mCallRootKeyLengths.clear();
    ClearNodeTags();
}

void ProjectTree::Reserve(NodeIndex count)
{
    // Only ever grows capacity; a count at or below the present size does nothing.
    if (count <= Count())
        return;
    mNodes.reserve(static_cast<std::size_t>(count));
}

void ProjectTree::Truncate(NodeIndex count)
{
    // A negative count, or one that would drop no node, leaves the tree as it is.
    if (count < 0 || count >= Count())
        return;
    mNodes.resize(static_cast<std::size_t>(count));
    for (Node &node : mNodes) {
        if (node.flags & kListChildren) {
            auto &list = mChildLists[static_cast<std::size_t>(node.firstChild)];
            list.erase(std::remove_if(list.begin(), list.end(), [count](NodeIndex child) { return child >= count; }),
                       list.end());
            node.childCount = static_cast<std::int32_t>(list.size());
        } else if (node.childCount > 0) {
            // A run is clamped to the nodes kept: firstChild 10 with 5 children and count 12 keeps
            // 10 and 11, so childCount becomes 2, and a run starting at or past count becomes
            // empty.
            node.childCount = std::max(0, std::min(node.childCount, count - node.firstChild));
        }
    }
}

// Returns the child's row, the parent's child count before it. Children stay a run (firstChild,
// childCount) while each new one follows the run; once kListChildren is set, firstChild is a
// position in mChildLists instead of a node index.
std::int32_t ProjectTree::AttachChild(NodeIndex parent, NodeIndex child)
{
    Node &p = mNodes[parent];
    const std::int32_t row = p.childCount;
    if (p.flags & kListChildren) {
        mChildLists[static_cast<std::size_t>(p.firstChild)].push_back(child);
    } else if (p.childCount == 0) {
        // The first child starts the run wherever its index lies.
        p.firstChild = child;
    } else if (p.firstChild + p.childCount != child) {
        // Not the next in the run: the children go into a list of their own from now on.
        std::vector<NodeIndex> list(static_cast<std::size_t>(p.childCount) + 1);
        for (std::int32_t i = 0; i < p.childCount; ++i)
            list[static_cast<std::size_t>(i)] = p.firstChild + i;
        list.back() = child;
        // Example: children 5 and 6, then 9; the list becomes {5, 6, 9} and firstChild now holds
        // the list's position in mChildLists.
        p.firstChild = static_cast<NodeIndex>(mChildLists.size());
        p.flags |= kListChildren;
        mChildLists.push_back(std::move(list));
    }
    ++p.childCount;
    return row;
}

// The index is the node's position in mNodes, so a child is always numbered after its parent.
// Plain nodes keep their row in their plain entry; call nodes do not, and Row works theirs out.
NodeIndex ProjectTree::AppendNode(Node node)
{
    const auto index = static_cast<NodeIndex>(mNodes.size());
    mNodes.push_back(node);
    if (node.parent != kNoNode) {
        const std::int32_t row = AttachChild(node.parent, index);
        if (!(node.flags & kCall))
            mPlain[static_cast<std::size_t>(node.ref)].row = row;
    } else {
        // A node without a parent is a root; its row is its place among the roots.
        mPlain[static_cast<std::size_t>(node.ref)].row = static_cast<std::int32_t>(mRoots.size());
        mRoots.push_back(index);
    }
    return index;
}

NodeIndex ProjectTree::Add(NodeIndex parent, QStringView key, QStringView text, ImageKey image, ImageKey selectedImage,
                           QString *error)
{
    // Without a parent only the first node of an empty tree is accepted; AddTopLevel adds further
    // roots. A parent must pass IsValid. Either failure leaves the tree unchanged and returns
    // kNoNode, with an error naming the key when asked.
    if (parent == kNoNode ? !mNodes.empty() : !IsValid(parent)) {
        if (error)
            *error = parent == kNoNode
                         ? QCoreApplication::translate("ProjectTree", "ルートは既にあります: %1").arg(Excerpt(key))
                         : QCoreApplication::translate("ProjectTree", "親ノードがありません: %1").arg(Excerpt(key));
        return kNoNode;
    }
    return AddPlain(parent, key, text, image, selectedImage, error);
}

NodeIndex ProjectTree::AddTopLevel(const QString &key, const QString &text, ImageKey image, QString *error)
{
    return AddPlain(kNoNode, key, text, image, ImageKey::None, error);
}

NodeIndex ProjectTree::AddPlain(NodeIndex parent, QStringView key, QStringView text, ImageKey image,
                                ImageKey selectedImage, QString *error)
{
    // One look-up: a new key gets its place, a present one keeps its node.
    const auto index = static_cast<NodeIndex>(mNodes.size());
    // A key already present fails with the tree unchanged; the lambda lets the index compare
    // against keys of stored nodes.
    if (!mKeys.Insert(key, index, [this](NodeIndex node) { return OwnKey(node); })) {
        if (error)
            *error = QCoreApplication::translate("ProjectTree", "キーが重複しています: %1").arg(Excerpt(key));
        return kNoNode;
    }
    Node node;
    node.parent = parent;
    node.ref = static_cast<std::int32_t>(mPlain.size());
    // A root whose text holds one separator has level 1 and its child with plain text level 2, so
    // a plain node's level equals the number of separators in its FullPath.
    node.level = (parent == kNoNode ? 0 : mNodes[parent].level + 1) + CountSeparators(text);
    node.image = static_cast<std::uint8_t>(image);
    // Key and text are copied into storage; the plain entry keeps one pointer with both lengths,
    // and AppendNode fills in its row.
    const QStringView kept = mTexts.Keep(key, text);
    mPlain.push_back({kept.utf16(), static_cast<std::int32_t>(key.size()), static_cast<std::int32_t>(text.size()), 0,
                      static_cast<std::uint8_t>(selectedImage)});
    AppendNode(node);
    return index;
}

NodeIndex ProjectTree::Add(const QString &relativeKey, const QString &key, const QString &text, ImageKey image,
                           ImageKey selectedImage, QString *error)
{
    NodeIndex parent = kNoNode;
    // An empty relativeKey means no parent, which Add accepts only for the first node; one that
    // finds no node fails with an error naming it.
    if (!relativeKey.isEmpty()) {
        parent = Find(relativeKey);
        if (parent == kNoNode) {
            if (error)
                *error =
                    QCoreApplication::translate("ProjectTree", "親ノードがありません: %1").arg(Excerpt(relativeKey));
            return kNoNode;
        }
    }
    return Add(parent, key, text, image, selectedImage, error);
}

NodeIndex ProjectTree::AddCallNode(NodeIndex parent, NodeIndex target, bool showMember)
{
    Q_ASSERT(IsValid(parent) && IsValid(target) && !IsCallNode(target));
    const Node &targetNode = mNodes[target];
    const Node &parentNode = mNodes[parent];
    Node node;
    node.parent = parent;
    // ref holds the target's node index here, not a plain entry.
    node.ref = target;
    // Depth counts the call nodes of the chain, stored only up to kDeepest; Depth walks the chain
    // for deeper ones.
    node.depth = static_cast<std::uint8_t>(std::min<int>(parentNode.depth + 1, kDeepest));
    // The "!" in the target's text are already counted in its level.
    int separators = targetNode.level - 1 - (targetNode.parent == kNoNode ? -1 : mNodes[targetNode.parent].level);
    // When the member is shown, the separators in the key of the target's parent count as well.
    if (showMember && targetNode.parent != kNoNode)
        separators += CountSeparators(mPlain[PlainOf(targetNode.parent)].Key());
    node.level = parentNode.level + 1 + separators;
    node.image = targetNode.image;
    node.flags = static_cast<std::uint8_t>(kCall | (showMember ? kShowMember : 0));
    // Records the key length of the plain node heading a call chain, so FindCallNodes tries only
    // those split points; nested call nodes share their chain's head.
    if (!(parentNode.flags & kCall))
        mCallRootKeyLengths.insert(mPlain[static_cast<std::size_t>(parentNode.ref)].keySize);
    return AppendNode(node);
}

int ProjectTree::Row(NodeIndex node) const
{
    const Node &n = mNodes[node];
    // A plain node reads its kept row; a call node's row comes from its place among its parent's
    // children.
    if (!(n.flags & kCall))
        return mPlain[static_cast<std::size_t>(n.ref)].row;
    const Node &p = mNodes[n.parent];
    if (!(p.flags & kListChildren))
        return node - p.firstChild;
    // A call node among listed children (added out of turn, or sorted): looked for.
    const auto &list = mChildLists[static_cast<std::size_t>(p.firstChild)];
    return static_cast<int>(std::find(list.begin(), list.end(), node) - list.begin());
}

int ProjectTree::Depth(NodeIndex node) const
{
    const Node &n = mNodes[node];
    // A stored depth below kDeepest is exact; at the cap, each call node from this one up to the
    // first plain ancestor is counted.
    if (n.depth < kDeepest)
        return n.depth;
    int depth = 0;
    for (NodeIndex at = node; IsCallNode(at); at = mNodes[at].parent)
        ++depth;
    return depth;
}

void ProjectTree::AppendKey(NodeIndex node, QString &out) const
{
    if (!IsCallNode(node)) {
        out += mPlain[static_cast<std::size_t>(mNodes[node].ref)].Key();
        return;
    }
    // Walk up to the procedure, then write the keys from the top down.
    std::vector<NodeIndex> chain;
    NodeIndex at = node;
    while (IsCallNode(at)) {
        chain.push_back(at);
        at = mNodes[at].parent;
    }
    out += mPlain[static_cast<std::size_t>(mNodes[at].ref)].Key();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out += u'@';
        out += OwnKey(*it);
    }
}

QString ProjectTree::Key(NodeIndex node) const
{
    // Plain nodes copy their stored key; a call node's key is composed on each call.
    if (!IsCallNode(node))
        return mPlain[static_cast<std::size_t>(mNodes[node].ref)].Key().toString();
    QString key;
    AppendKey(node, key);
    return key;
}

void ProjectTree::AppendText(NodeIndex node, QString &out) const
{
    ForEachTextPiece(node, [&out](QStringView piece) { out += piece; });
}

QString ProjectTree::CallText(NodeIndex target, bool showMember) const
{
    QString text;
    ForEachCallTextPiece(target, showMember, [&text](QStringView piece) { text += piece; });
    return text;
}

QString ProjectTree::Text(NodeIndex node) const
{
    // A call node's text is put together from the pieces ForEachTextPiece gives.
    if (!IsCallNode(node))
        return mPlain[static_cast<std::size_t>(mNodes[node].ref)].Text().toString();
    QString text;
    AppendText(node, text);
    return text;
}

// Texts from the root down, joined by kPathSeparator; a call node adds its composed text.
QString ProjectTree::FullPath(NodeIndex node) const
{
    std::vector<NodeIndex> chain;
    for (NodeIndex at = node; at != kNoNode; at = mNodes[at].parent)
        chain.push_back(at);
    QString path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin())
            path += kPathSeparator;
        AppendText(*it, path);
    }
    return path;
}

NodeIndex ProjectTree::Find(QStringView key) const
{
    // A plain node with that key wins; otherwise the first call node that matches it.
    if (const NodeIndex plain = FindPlain(key); plain != kNoNode)
        return plain;
    std::vector<NodeIndex> found;
    FindCallNodes(key, found, true);
    return found.empty() ? kNoNode : found.front();
}

std::vector<NodeIndex> ProjectTree::FindAll(QStringView key) const
{
    std::vector<NodeIndex> found;
    // At most one plain node, then every call node whose composed key equals the key, so one key
    // can name several nodes.
    if (const NodeIndex plain = FindPlain(key); plain != kNoNode)
        found.push_back(plain);
    FindCallNodes(key, found, false);
    return found;
}

void ProjectTree::FindCallNodes(QStringView key, std::vector<NodeIndex> &found, bool firstOnly) const
{
    // A procedure name may itself hold "@", so any "@" may end the procedure key. Only the lengths
    // of keys that have call nodes below them are looked up, and each at most once, so a key of a
    // million "@" costs no more than the keys of the tree.
    for (qsizetype at = key.indexOf(u'@'); at >= 0; at = key.indexOf(u'@', at + 1)) {
        if (!mCallRootKeyLengths.contains(at))
            continue;
        // The text before this "@" must be a plain node's key to head a chain.
        const NodeIndex procedure = FindPlain(key.first(at));
        if (procedure == kNoNode)
            continue;
        // With firstOnly the first split that finds a match ends the search; otherwise later
        // splits add theirs too.
        if (FindChain(procedure, key.sliced(at + 1), found, firstOnly) && firstOnly)
            return;
    }
}

// Looks for the rest of a call key below a known procedure, calling prepare on each node before
// its children are read; returns the first match or kNoNode.
NodeIndex ProjectTree::FindBelow(NodeIndex procedure, QStringView rest,
                                 const std::function<void(NodeIndex)> &prepare) const
{
    std::vector<NodeIndex> found;
    FindChain(procedure, rest, found, true, prepare);
    return found.empty() ? kNoNode : found.front();
}

bool ProjectTree::FindChain(NodeIndex from, QStringView rest, std::vector<NodeIndex> &found, bool firstOnly,
                            const std::function<void(NodeIndex)> &prepare) const
{
    // Depth first, children in order, on an explicit stack so that no chain is too deep: each
    // frame is a node, where its part of the key starts, and the next child to try.
    struct Frame {
        NodeIndex node;
        qsizetype offset;
        std::size_t next;
    };
    std::vector<Frame> frames{{from, 0, 0}};
    bool any = false;
    while (!frames.empty()) {
        Frame &frame = frames.back();
        // prepare runs once per node, when its frame first comes up.
        if (frame.next == 0 && prepare)
            prepare(frame.node);
        // Asked afresh at every step: prepare may have added children, moving the tree's storage.
        const ChildRange children = Children(frame.node);
        if (frame.next >= children.size()) {
            frames.pop_back();
            continue;
        }
        const NodeIndex child = children[frame.next++];
        // Plain children cannot be part of a call key.
        if (!IsCallNode(child))
            continue;
        const QStringView part = rest.sliced(frame.offset);
        const QStringView targetKey = OwnKey(child);
        // The child's own key must begin the remaining part: an exact fit is a match, a fit
        // followed by "@" goes one level down past it, and "Ab" against "Abc@X" fits neither.
        if (!part.startsWith(targetKey))
            continue;
        if (part.size() == targetKey.size()) {
            found.push_back(child);
            any = true;
            if (firstOnly)
                return true;
        } else if (part.at(targetKey.size()) == u'@') {
            const qsizetype offset = frame.offset + targetKey.size() + 1;
            // frame is not used after this push, which may move the vector.
            frames.push_back({child, offset, 0});
        }
    }
    return any;
}

void ProjectTree::SetChecked(NodeIndex node, bool checked)
{
    auto &flags = mNodes[node].flags;
    flags = checked ? (flags | kChecked) : (flags & ~kChecked);
}

void ProjectTree::SetSubtreeChecked(NodeIndex node, bool checked)
{
    SetSubtreesChecked({node}, checked);
}

void ProjectTree::SetSubtreesChecked(const std::vector<NodeIndex> &nodes, bool checked)
{
    if (nodes.empty())
        return;
    // Every node is made after its parent, so one pass in order of creation carries the mark from
    // each named node to everything below it. The pass starts at the first named node.
    std::vector<std::uint8_t> marked(mNodes.size(), 0);
    // first ends as the smallest named index; no node before it can lie below a named one.
    NodeIndex first = Count();
    for (const NodeIndex node : nodes) {
        marked[static_cast<std::size_t>(node)] = 1;
        first = std::min(first, node);
    }
    for (NodeIndex node = first; node < Count(); ++node) {
        const NodeIndex parent = mNodes[node].parent;
        // A node is covered when named or when its parent was covered earlier in the pass; e.g.
        // with 5 named, node 7 under 5 and node 9 under 7 are both set.
        if (!marked[static_cast<std::size_t>(node)] && (parent == kNoNode || !marked[static_cast<std::size_t>(parent)]))
            continue;
        marked[static_cast<std::size_t>(node)] = 1;
        SetChecked(node, checked);
    }
}

void ProjectTree::SetAllChecked(bool checked)
{
    for (NodeIndex i = 0; i < Count(); ++i)
        SetChecked(i, checked);
}

// Returns the source's index, which SetBody takes to tie a node to its lines.
int ProjectTree::AddSource(std::shared_ptr<const SourceText> source)
{
    mSources.push_back(std::move(source));
    return static_cast<int>(mSources.size()) - 1;
}

void ProjectTree::SetBody(NodeIndex node, int source, qsizetype firstLine, qsizetype endLine)
{
    // Call nodes and empty or reversed ranges are ignored; endLine is one past the last line.
    if (IsCallNode(node) || endLine <= firstLine)
        return;
    const auto plain = static_cast<std::size_t>(mNodes[node].ref);
    // Bodies are indexed by plain entry and grown on demand.
    if (mBodies.size() <= plain)
        mBodies.resize(plain + 1);
    mBodies[plain] = {source, static_cast<std::int32_t>(firstLine), static_cast<std::int32_t>(endLine)};
    mHasBodies = true;
}

ProcedureBody ProjectTree::Body(NodeIndex node) const
{
    // mHasBodies spares the look-up when no body was ever set.
    if (!mHasBodies || IsCallNode(node))
        return ProcedureBody();
    const auto plain = static_cast<std::size_t>(mNodes[node].ref);
    // No body when the entry lies beyond those set or its source is negative.
    if (plain >= mBodies.size() || mBodies[plain].source < 0)
        return ProcedureBody();
    const BodyLines &lines = mBodies[plain];
    return ProcedureBody(mSources[static_cast<std::size_t>(lines.source)].get(), lines.first, lines.end);
}

void ProjectTree::ClearNodeTags()
{
    // Bodies refer to sources by index, so both go together.
    mBodies = {};
    mSources = {};
    mHasBodies = false;
}

void ProjectTree::SortChildren(NodeIndex node)
{
    Node &n = mNodes[node];
    if (n.childCount == 0)
        return;
    // Sorted order is no run of indexes, so run children become a list first.
    if (!(n.flags & kListChildren)) {
        std::vector<NodeIndex> list(static_cast<std::size_t>(n.childCount));
        for (std::int32_t i = 0; i < n.childCount; ++i)
            list[static_cast<std::size_t>(i)] = n.firstChild + i;
        n.firstChild = static_cast<NodeIndex>(mChildLists.size());
        n.flags |= kListChildren;
        mChildLists.push_back(std::move(list));
    }
    auto &children = mChildLists[static_cast<std::size_t>(n.firstChild)];
    // Each text made once, not once for every comparison.
    std::vector<std::pair<QString, NodeIndex>> byText;
    byText.reserve(children.size());
    for (const NodeIndex child : children)
        byText.emplace_back(Text(child), child);
    // Case-insensitive first, then by UTF-16 code units: "b", "A", "a" sort as "A", "a", "b";
    // equal texts keep their order.
    std::stable_sort(byText.begin(), byText.end(), [](const auto &a, const auto &b) {
        const int byCase = a.first.compare(b.first, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : a.first < b.first;
    });
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i] = byText[i].second;
    // Plain children get their new rows; call nodes' rows are looked up in the list by Row.
    for (std::size_t row = 0; row < children.size(); ++row) {
        if (!IsCallNode(children[row]))
            mPlain[static_cast<std::size_t>(mNodes[children[row]].ref)].row = static_cast<std::int32_t>(row);
    }
}
