#pragma once

#include "base/KeyIndex.h"
#include "base/SourceText.h"
#include "base/TextArena.h"
#include "project/ImageKey.h"
#include "project/ProcedureBody.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

using NodeIndex = std::int32_t;
inline constexpr NodeIndex kNoNode = -1;

// The children of one node, in order: either a run of consecutive node numbers (the children of a
// call node, added in one batch) or a list. Cheap to copy.
class ChildRange final {
public:
    class Iterator final {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = NodeIndex;
        using difference_type = std::ptrdiff_t;
        using pointer = const NodeIndex *;
        using reference = NodeIndex;

        Iterator() = default;
        Iterator(const NodeIndex *list, NodeIndex at) : mList(list), mAt(at) {}
        NodeIndex operator*() const { return mList ? mList[mAt] : mAt; }
        Iterator &operator++()
        {
            ++mAt;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++mAt;
            return before;
        }
        bool operator==(const Iterator &other) const { return mAt == other.mAt; }

    private:
        const NodeIndex *mList = nullptr;
        NodeIndex mAt = 0;
    };

    ChildRange(const NodeIndex *list, NodeIndex first, NodeIndex count) : mList(list), mFirst(first), mCount(count) {}
    std::size_t size() const { return static_cast<std::size_t>(mCount); }
    bool empty() const { return mCount == 0; }
    NodeIndex front() const { return (*this)[0]; }
    NodeIndex back() const { return (*this)[size() - 1]; }
    NodeIndex operator[](std::size_t row) const { return mList ? mList[row] : mFirst + static_cast<NodeIndex>(row); }
    Iterator begin() const { return mList ? Iterator(mList, 0) : Iterator(nullptr, mFirst); }
    Iterator end() const { return mList ? Iterator(mList, mCount) : Iterator(nullptr, mFirst + mCount); }

private:
    const NodeIndex *mList;
    NodeIndex mFirst;
    NodeIndex mCount;
};

// The one model of a loaded project: every node in one collection in order of creation (index 0
// is the root), a key lookup, each node's parent and ordered children.
//
// Call and caller nodes are the bulk of a large tree, so they are stored compactly (24 bytes a
// node): a parent, the procedure node they stand for (their target), their children as a run of
// node numbers, their level and a few bits. Their key ("parent key@target key") and their text
// (the target's text, with "[member]" when the call was found by its bare name) are made on demand
// and are not in the key lookup; Find still finds them by walking from the procedure.
class ProjectTree final {
public:
    static constexpr QChar kPathSeparator = u'!';

    ProjectTree() = default;

    void Clear();

    // Adds the root (parent kNoNode, into an empty tree only) or a new last child of parent.
    // Refuses a key that is already present or a parent that does not exist: returns kNoNode and
    // says why in error.
    NodeIndex Add(NodeIndex parent, QStringView key, QStringView text, ImageKey image,
                  ImageKey selectedImage = ImageKey::None, QString *error = nullptr);
    NodeIndex Add(NodeIndex parent, const QString &key, const QString &text, ImageKey image,
                  ImageKey selectedImage = ImageKey::None, QString *error = nullptr)
    {
        return Add(parent, QStringView(key), QStringView(text), image, selectedImage, error);
    }
    // Adds another top-level node after the last one: each project of a group has its own.
    // Refuses a key that is already present.
    NodeIndex AddTopLevel(const QString &key, const QString &text, ImageKey image, QString *error = nullptr);
    // The same, with the parent given by its key; an empty relative key adds the root.
    NodeIndex Add(const QString &relativeKey, const QString &key, const QString &text, ImageKey image,
                  ImageKey selectedImage = ImageKey::None, QString *error = nullptr);
    // Adds a call or caller node under parent that stands for the procedure node target.
    // showMember: the text carries the target's member key in brackets. The children of a call node
    // are best added one after another, as the expansion pass does: they then take no list.
    NodeIndex AddCallNode(NodeIndex parent, NodeIndex target, bool showMember);

    // Makes room for that many nodes in all, so that a pass that adds many nodes does not move
    // the collection again and again.
    void Reserve(NodeIndex count);
    // Drops every node from count on (call nodes, which are made after all others) and their places
    // among their parents' children.
    void Truncate(NodeIndex count);

    NodeIndex Count() const { return static_cast<NodeIndex>(mNodes.size()); }
    // The first top-level node: the project's, or the first project's of a group.
    NodeIndex Root() const { return mNodes.empty() ? kNoNode : 0; }
    // Every top-level node in order: one for a project, one per project read for a group.
    ChildRange Roots() const { return ChildRange(mRoots.data(), 0, static_cast<NodeIndex>(mRoots.size())); }
    // The node's siblings, itself included: its parent's children, or the top-level nodes.
    ChildRange Siblings(NodeIndex node) const
    {
        const NodeIndex parent = mNodes[node].parent;
        return parent == kNoNode ? Roots() : Children(parent);
    }
    bool IsValid(NodeIndex node) const { return node >= 0 && node < Count(); }
    // The node with that key, call nodes included; kNoNode when there is none. When a node that is
    // not a call node has the key, it is the one found.
    NodeIndex Find(QStringView key) const;
    // Every node with that key: a procedure whose name holds "@" and "." can have the key of a call
    // node ("X@m.Y" in member m against a call of m.Y from m.X). The node Find gives comes first.
    std::vector<NodeIndex> FindAll(QStringView key) const;
    // The first call node below the procedure node whose key is the procedure's key, "@" and rest;
    // kNoNode when there is none. prepare(node) is called before a node's children are looked at,
    // and may add them (a tree that grows call nodes on demand).
    NodeIndex FindBelow(NodeIndex procedure, QStringView rest, const std::function<void(NodeIndex)> &prepare) const;
    // Whether a node other than a call node has that key.
    bool ContainsKey(QStringView key) const { return FindPlain(key) != kNoNode; }

    QString Key(NodeIndex node) const;
    QString Text(NodeIndex node) const;
    // Append the key or the text to out, without a string in between.
    void AppendKey(NodeIndex node, QString &out) const;
    void AppendText(NodeIndex node, QString &out) const;
    // Calls piece(QStringView) with the parts of the node's text in order.
    template <typename Piece> void ForEachTextPiece(NodeIndex node, Piece &&piece) const;
    // The text a call node standing for the procedure node target has, with the target's member in
    // brackets when showMember: the text of a node not made yet.
    QString CallText(NodeIndex target, bool showMember) const;
    // The last part of the key: the whole key of a node that is not a call node, the target's key
    // for a call node (whose key is its parent's key, "@" and this).
    QStringView OwnKey(NodeIndex node) const { return mPlain[static_cast<std::size_t>(PlainOf(node))].Key(); }
    ImageKey Image(NodeIndex node) const { return static_cast<ImageKey>(mNodes[node].image); }
    ImageKey SelectedImage(NodeIndex node) const
    {
        return IsCallNode(node) ? ImageKey::None
                                : static_cast<ImageKey>(mPlain[static_cast<std::size_t>(PlainOf(node))].selectedImage);
    }
    NodeIndex Parent(NodeIndex node) const { return mNodes[node].parent; }
    ChildRange Children(NodeIndex node) const
    {
        const Node &n = mNodes[node];
        return (n.flags & kListChildren) ? ChildRange(mChildLists[n.firstChild].data(), 0, n.childCount)
                                         : ChildRange(nullptr, n.firstChild, n.childCount);
    }
    int ChildCount(NodeIndex node) const { return mNodes[node].childCount; }
    // The node's position among its siblings.
    int Row(NodeIndex node) const;
    // The number of "!" in the full path: 0 root, 1 folders, 2 items, 3 declarations, deeper for
    // call nodes; a "!" in a node's text or an ancestor's text pushes it one deeper.
    int Level(NodeIndex node) const { return mNodes[node].level; }
    // The texts from the root down to the node, joined by "!".
    QString FullPath(NodeIndex node) const;

    bool IsCallNode(NodeIndex node) const { return (mNodes[node].flags & kCall) != 0; }
    // The procedure node a node stands for: its target for a call node, itself otherwise.
    NodeIndex Target(NodeIndex node) const { return IsCallNode(node) ? mNodes[node].ref : node; }
    // The number of call levels below the procedure where the node's tree starts (0 for others).
    int Depth(NodeIndex node) const;
    bool ShowsMember(NodeIndex node) const { return (mNodes[node].flags & kShowMember) != 0; }

    bool Checked(NodeIndex node) const { return (mNodes[node].flags & kChecked) != 0; }
    void SetChecked(NodeIndex node, bool checked);
    // Ticks or unticks the node and every node below it.
    void SetSubtreeChecked(NodeIndex node, bool checked);
    // The same for many nodes at once, in one pass over the tree.
    void SetSubtreesChecked(const std::vector<NodeIndex> &nodes, bool checked);
    void SetAllChecked(bool checked);

    // Procedure bodies while a load runs. The member sources they point into are handed to the tree
    // (AddSource) and kept until ClearNodeTags, so that a body costs a few numbers, not a copy.
    int AddSource(std::shared_ptr<const SourceText> source);
    // The body of a procedure node: lines [firstLine, endLine) of the source numbered source.
    void SetBody(NodeIndex node, int source, qsizetype firstLine, qsizetype endLine);
    // The body of a procedure node; empty for other nodes, a procedure without body lines, and
    // after the load.
    ProcedureBody Body(NodeIndex node) const;
    // The body as one text, every line followed by CR LF; empty when there is none.
    QString Tag(NodeIndex node) const { return Body(node).Text(); }
    void ClearNodeTags();
    bool HasTags() const { return mHasBodies; }

    // Puts the node's children in order of their texts: without regard to letter case, ties in
    // code-point order.
    void SortChildren(NodeIndex node);

private:
    enum Flag : std::uint8_t { kChecked = 1, kShowMember = 2, kCall = 4, kListChildren = 8 };
    static constexpr std::uint8_t kDeepest = 255; // depths from here on are counted when asked

    // 24 bytes: what a call node costs.
    struct Node {
        NodeIndex parent = kNoNode;
        std::int32_t ref = -1;    // the target of a call node, else the index into mPlain
        NodeIndex firstChild = 0; // the first of a run of children, or the index into mChildLists
        std::int32_t childCount = 0;
        std::int32_t level = 0;
        std::uint8_t depth = 0; // call depth, up to kDeepest
        std::uint8_t image = 0;
        std::uint8_t flags = 0;
    };
    static_assert(sizeof(Node) == 24);
    // 24 bytes: the key and, right after it, the text, side by side in mTexts.
    struct PlainData {
        const char16_t *chars = nullptr;
        std::int32_t keySize = 0;
        std::int32_t textSize = 0;
        std::int32_t row = 0;
        std::uint8_t selectedImage = static_cast<std::uint8_t>(ImageKey::None);

        QStringView Key() const { return QStringView(chars, keySize); }
        QStringView Text() const { return QStringView(chars + keySize, textSize); }
    };
    static_assert(sizeof(PlainData) == 24);
    struct BodyLines {
        std::int32_t source = -1;
        std::int32_t first = 0;
        std::int32_t end = 0;
    };

    // The plain data of a node: its own, or its target's for a call node.
    std::int32_t PlainOf(NodeIndex node) const
    {
        const Node &n = mNodes[node];
        return (n.flags & kCall) ? mNodes[n.ref].ref : n.ref;
    }
    NodeIndex AppendNode(Node node);
    NodeIndex AddPlain(NodeIndex parent, QStringView key, QStringView text, ImageKey image, ImageKey selectedImage,
                       QString *error);
    // The node other than a call node with that key, or kNoNode.
    NodeIndex FindPlain(QStringView key) const
    {
        return mKeys.Find(key, [this](NodeIndex node) { return OwnKey(node); });
    }
    // Appends child to the children of parent; returns its row.
    std::int32_t AttachChild(NodeIndex parent, NodeIndex child);
    void FindCallNodes(QStringView key, std::vector<NodeIndex> &found, bool firstOnly) const;
    template <typename Piece> void ForEachCallTextPiece(NodeIndex target, bool showMember, Piece &&piece) const;
    bool FindChain(NodeIndex from, QStringView rest, std::vector<NodeIndex> &found, bool firstOnly,
                   const std::function<void(NodeIndex)> &prepare = {}) const;

    std::vector<Node> mNodes;
    std::vector<PlainData> mPlain;
    std::vector<std::vector<NodeIndex>> mChildLists;
    std::vector<NodeIndex> mRoots; // the top-level nodes in order
    TextArena mTexts;              // the keys and texts of nodes other than call nodes
    KeyIndex mKeys;                // nodes other than call nodes
    // The lengths of the keys of nodes that have call nodes below them: a call node's key starts
    // with one of these, followed by "@", so Find tries no other length.
    QSet<qsizetype> mCallRootKeyLengths;
    std::vector<std::shared_ptr<const SourceText>> mSources;
    std::vector<BodyLines> mBodies; // by index into mPlain
    bool mHasBodies = false;
};

template <typename Piece> void ProjectTree::ForEachTextPiece(NodeIndex node, Piece &&piece) const
{
    const Node &n = mNodes[node];
    if (!(n.flags & kCall)) {
        piece(mPlain[static_cast<std::size_t>(n.ref)].Text());
        return;
    }
    ForEachCallTextPiece(n.ref, (n.flags & kShowMember) != 0, piece);
}

template <typename Piece>
void ProjectTree::ForEachCallTextPiece(NodeIndex targetNode, bool showMember, Piece &&piece) const
{
    const Node &target = mNodes[targetNode];
    piece(mPlain[static_cast<std::size_t>(target.ref)].Text());
    if (showMember && target.parent != kNoNode) {
        piece(QStringView(u"["));
        piece(mPlain[static_cast<std::size_t>(PlainOf(target.parent))].Key());
        piece(QStringView(u"]"));
    }
}
