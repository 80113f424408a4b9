#pragma once

#include "project/ImageKey.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

using NodeIndex = std::int32_t;
inline constexpr NodeIndex kNoNode = -1;

// The one model of a loaded project: every node in one collection in order of creation (index 0
// is the root), a key lookup, each node's parent and ordered children.
//
// Call and caller nodes are the bulk of a large tree, so they are stored compactly: a parent and
// the procedure node they stand for (their target). Their key ("parent key@target key") and their
// text (the target's text, with "[member]" when the call was found by its bare name) are made on
// demand and are not in the key lookup; Find still finds them by walking from the procedure.
class ProjectTree final {
public:
    static constexpr QChar kPathSeparator = u'!';

    ProjectTree() = default;

    void Clear();

    // Adds the root (parent kNoNode, into an empty tree only) or a new last child of parent.
    // Refuses a key that is already present or a parent that does not exist: returns kNoNode and
    // says why in error.
    NodeIndex Add(NodeIndex parent, const QString &key, const QString &text, ImageKey image,
                  ImageKey selectedImage = ImageKey::None, QString *error = nullptr);
    // The same, with the parent given by its key; an empty relative key adds the root.
    NodeIndex Add(const QString &relativeKey, const QString &key, const QString &text, ImageKey image,
                  ImageKey selectedImage = ImageKey::None, QString *error = nullptr);
    // Adds a call or caller node under parent that stands for the procedure node target.
    // showMember: the text carries the target's member key in brackets.
    NodeIndex AddCallNode(NodeIndex parent, NodeIndex target, bool showMember);

    // Makes room for that many nodes in all, so that a pass that adds many nodes does not move
    // the collection again and again.
    void Reserve(NodeIndex count);

    NodeIndex Count() const { return static_cast<NodeIndex>(mNodes.size()); }
    NodeIndex Root() const { return mNodes.empty() ? kNoNode : 0; }
    bool IsValid(NodeIndex node) const { return node >= 0 && node < Count(); }
    // The node with that key, call nodes included; kNoNode when there is none.
    NodeIndex Find(QStringView key) const;

    QString Key(NodeIndex node) const;
    QString Text(NodeIndex node) const;
    ImageKey Image(NodeIndex node) const { return static_cast<ImageKey>(mNodes[node].image); }
    ImageKey SelectedImage(NodeIndex node) const { return static_cast<ImageKey>(mNodes[node].selectedImage); }
    NodeIndex Parent(NodeIndex node) const { return mNodes[node].parent; }
    const std::vector<NodeIndex> &Children(NodeIndex node) const { return mChildren[node]; }
    int ChildCount(NodeIndex node) const { return static_cast<int>(mChildren[node].size()); }
    // The node's position among its siblings.
    int Row(NodeIndex node) const { return mNodes[node].row; }
    // The number of "!" in the full path: 0 root, 1 folders, 2 items, 3 declarations, deeper for
    // call nodes; a "!" in a node's text or an ancestor's text pushes it one deeper.
    int Level(NodeIndex node) const { return mNodes[node].level; }
    // The texts from the root down to the node, joined by "!".
    QString FullPath(NodeIndex node) const;

    bool IsCallNode(NodeIndex node) const { return mNodes[node].target != kNoNode; }
    // The procedure node a node stands for: its target for a call node, itself otherwise.
    NodeIndex Target(NodeIndex node) const { return IsCallNode(node) ? mNodes[node].target : node; }
    // The number of call levels below the procedure where the node's tree starts (0 for others).
    int Depth(NodeIndex node) const { return mNodes[node].depth; }
    bool ShowsMember(NodeIndex node) const { return (mNodes[node].flags & kShowMember) != 0; }

    bool Checked(NodeIndex node) const { return (mNodes[node].flags & kChecked) != 0; }
    void SetChecked(NodeIndex node, bool checked);
    // Ticks or unticks the node and every node below it.
    void SetSubtreeChecked(NodeIndex node, bool checked);
    void SetAllChecked(bool checked);

    // The body text of a procedure while a load runs; empty otherwise.
    QString Tag(NodeIndex node) const { return mTags.value(node); }
    const QString *TagPointer(NodeIndex node) const;
    void SetTag(NodeIndex node, const QString &tag);
    void ClearNodeTags() { mTags.clear(); }
    bool HasTags() const { return !mTags.isEmpty(); }

    // Puts the node's children in order of their texts: without regard to letter case, ties in
    // code-point order.
    void SortChildren(NodeIndex node);

private:
    enum Flag : std::uint8_t { kChecked = 1, kShowMember = 2 };

    struct Node {
        NodeIndex parent = kNoNode;
        NodeIndex target = kNoNode; // call nodes only
        std::int32_t plain = -1;    // index into mPlain for all but call nodes
        std::int32_t row = 0;
        std::int32_t level = 0;
        std::int32_t depth = 0;
        std::uint8_t image = 0;
        std::uint8_t selectedImage = static_cast<std::uint8_t>(ImageKey::None);
        std::uint8_t flags = 0;
    };
    struct PlainData {
        QString key;
        QString text;
    };

    NodeIndex AppendNode(Node node);
    NodeIndex FindCallNode(QStringView key) const;
    NodeIndex FindChain(NodeIndex from, QStringView rest) const;

    std::vector<Node> mNodes;
    std::vector<std::vector<NodeIndex>> mChildren;
    std::vector<PlainData> mPlain;
    QHash<QString, NodeIndex> mKeys; // nodes other than call nodes
    QHash<NodeIndex, QString> mTags;
};
