/*
 * Serves a ProjectTree to Qt views: each index's internal id is its node number multiplied by an
 * odd constant, and rows, parents and data are answered from the tree directly. There are two
 * layouts. In the full tree, a node's row is the tree's own. After ShowOnly, a ShownPart's
 * children lists and row table take over index, parent and rowCount until ShowAll or SetTree
 * clears them. Call nodes may grow lazily through CallTreeLinks (fetchMore, Grow, FindNode), but
 * never while the filter is on. Colours, greyed marks, the bold node and ticks are added in data.
 */
#include "app/ProjectTreeModel.h"

#include "app/IconLibrary.h"
#include "widgets/SystemColours.h"

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace {

// An index carries its node's number, scrambled: the view keeps a hash of the indexes of the
// expanded nodes, and hashes an index by its number plus its row. Plain numbers are one dense
// run, which that hash packs into long clusters: expanding or collapsing a large tree then took
// a time that grew with the square of its size. Multiplying by an odd number spreads them, and
// multiplying by its inverse gets the number back.
constexpr quintptr kSpread = sizeof(quintptr) == 8 ? quintptr(0x9E3779B97F4A7C15ull) : quintptr(0x9E3779B1u);

constexpr quintptr InverseOf(quintptr odd)
{
    // Newton's iteration doubles the number of correct low bits each step: 3, 6, 12, 24, 48, 96.
    quintptr inverse = odd;
    for (int step = 0; step < 5; ++step)
        inverse *= 2 - odd * inverse;
    return inverse;
}
constexpr quintptr kGather = InverseOf(kSpread);
// Checked at compile time: if the loop fell short, the build fails rather than indexes decoding to
// the wrong nodes.
static_assert(kSpread * kGather == 1);

quintptr IdOf(NodeIndex node)
{
    // Unsigned multiplication wraps modulo the word size, so NodeOfId's product with kGather
    // returns the node exactly; node 0 maps to id 0.
    return static_cast<quintptr>(node) * kSpread;
}

NodeIndex NodeOfId(quintptr id)
{
    return static_cast<NodeIndex>(id * kGather);
}

} // namespace

ProjectTreeModel::ProjectTreeModel(const IconLibrary &icons, QObject *parent)
    : QAbstractItemModel(parent), mIcons(icons)
{
}

void ProjectTreeModel::SetTree(ProjectTree *tree, NodeIndex boldNode, std::shared_ptr<const CallTreeLinks> growth)
{
    beginResetModel();
    mTree = tree;
    // The growth links are dropped along with the tree, so MayGrow never consults links without a
    // tree.
    mGrowth = tree ? std::move(growth) : nullptr;
    mBoldNode = boldNode;
    // The filter and the greyed marks refer to the old tree's node numbers, so both are cleared
    // inside the reset.
    mOnly.reset();
    mGreyed.clear();
    endResetModel();
}

void ProjectTreeModel::ShowOnly(const std::vector<NodeIndex> &nodes)
{
    if (!mTree)
        return;
    beginResetModel();
    auto only = std::make_unique<ShownPart>();
    // kept marks the nodes to show: every root, plus each requested node together with its
    // ancestors.
    std::vector<char> kept(static_cast<std::size_t>(mTree->Count()), 0);
    for (const NodeIndex root : mTree->Roots())
        kept[static_cast<std::size_t>(root)] = 1;
    for (NodeIndex node : nodes) {
        // Stops at the first ancestor already kept or at an invalid node, so nodes on a shared
        // branch climb it only once, and invalid entries in the list are ignored.
        while (mTree->IsValid(node) && !kept[static_cast<std::size_t>(node)]) {
            kept[static_cast<std::size_t>(node)] = 1;
            node = mTree->Parent(node);
        }
    }
    // Lists a parent's kept children in tree order and records each child's row among them, so
    // rows stay dense: of children A, B and C, with A and C kept, A gets row 0 and C gets row 1.
    const auto keep = [&](NodeIndex parent, ChildRange children) {
        std::vector<NodeIndex> &shown = only->children[parent];
        for (const NodeIndex child : children) {
            if (!kept[static_cast<std::size_t>(child)])
                continue;
            only->rows.insert(child, static_cast<int>(shown.size()));
            shown.push_back(child);
        }
    };
    // Roots are listed under kNoNode, the key OnlyChildren uses for the invisible root. With an
    // empty request only the roots are kept, so each root's list stays empty.
    keep(kNoNode, mTree->Roots());
    for (NodeIndex node = 0; node < mTree->Count(); ++node) {
        if (kept[static_cast<std::size_t>(node)])
            keep(node, mTree->Children(node));
    }
    // The new part is put in place only once it is complete, inside the reset.
    mOnly = std::move(only);
    endResetModel();
}

void ProjectTreeModel::ShowAll()
{
    // When the whole tree already shows, the views are spared a reset.
    if (!mOnly)
        return;
    beginResetModel();
    mOnly.reset();
    endResetModel();
}

const std::vector<NodeIndex> &ProjectTreeModel::OnlyChildren(NodeIndex node) const
{
    // Called only while mOnly is set. A node with no shown children is absent from the hash, and
    // the static empty vector lets callers hold a reference either way.
    static const std::vector<NodeIndex> none;
    const auto found = mOnly->children.constFind(node);
    return found == mOnly->children.constEnd() ? none : *found;
}

void ProjectTreeModel::SetColours(const ReportColours &colours)
{
    // The text colour of the page and of each level is derived from its background by
    // ReadableTextColour, not taken from the report colours.
    mColours.SetBack(colours[0]);
    mColours.SetFore(ReadableTextColour(colours[0]));
    for (int level = 0; level < 3; ++level) {
        const WinColour back = colours[static_cast<std::size_t>(level) + 1];
        mColours.SetLevel(level, ReadableTextColour(back), back);
    }
    emit ManyNodesChanged();
}

WinColour ProjectTreeModel::ForeColor(NodeIndex node) const
{
    // A level with no colour set falls back to the system window colours, kept as system
    // references.
    return mColours.Fore(mTree->Level(node)).value_or(kSystemWindowText);
}

WinColour ProjectTreeModel::BackColor(NodeIndex node) const
{
    return mColours.Back(mTree->Level(node)).value_or(kSystemWindow);
}

void ProjectTreeModel::SetChecked(NodeIndex node, bool checked)
{
    if (!mTree || !mTree->IsValid(node))
        return;
    // The state goes down to every descendant, never up: a parent keeps its tick whatever its
    // children show.
    mTree->SetSubtreeChecked(node, checked);
    // The clicked node gets its own dataChanged; its descendants are covered by a single
    // ManyNodesChanged, sent only when it has children.
    const QModelIndex index = IndexOf(node);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    if (mTree->ChildCount(node) > 0)
        emit ManyNodesChanged();
    emit CheckChanged(node);
}

QModelIndex ProjectTreeModel::IndexOf(NodeIndex node) const
{
    if (!mTree || !mTree->IsValid(node))
        return QModelIndex();
    // While filtered, the row comes from the ShownPart, and a node outside it gets no index.
    if (mOnly) {
        const auto row = mOnly->rows.constFind(node);
        return row == mOnly->rows.constEnd() ? QModelIndex() : createIndex(*row, 0, IdOf(node));
    }
    return createIndex(mTree->Row(node), 0, IdOf(node));
}

NodeIndex ProjectTreeModel::NodeOf(const QModelIndex &index) const
{
    // An index of another model holds an internal id that does not decode to a node here, so it is
    // refused.
    if (!mTree || !index.isValid() || index.model() != this)
        return kNoNode;
    return NodeOfId(index.internalId());
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!mTree || column != 0 || row < 0)
        return QModelIndex();
    if (mOnly) {
        // Only column 0 has children; an invalid parent stands for the roots, looked up under
        // kNoNode.
        if (parent.isValid() && parent.column() != 0)
            return QModelIndex();
        const std::vector<NodeIndex> &children = OnlyChildren(parent.isValid() ? NodeOf(parent) : kNoNode);
        return row < static_cast<int>(children.size())
                   ? createIndex(row, 0, IdOf(children[static_cast<std::size_t>(row)]))
                   : QModelIndex();
    }
    if (!parent.isValid()) {
        const ChildRange roots = mTree->Roots();
        return row < static_cast<int>(roots.size()) ? IndexOf(roots[static_cast<std::size_t>(row)]) : QModelIndex();
    }
    const NodeIndex node = NodeOf(parent);
    if (parent.column() != 0 || row >= mTree->ChildCount(node))
        return QModelIndex();
    return createIndex(row, 0, IdOf(mTree->Children(node)[static_cast<std::size_t>(row)]));
}

QModelIndex ProjectTreeModel::parent(const QModelIndex &child) const
{
    const NodeIndex node = NodeOf(child);
    if (node == kNoNode)
        return QModelIndex();
    // A root's parent fails IsValid, so IndexOf gives the invalid index that marks a top-level
    // row.
    return IndexOf(mTree->Parent(node));
}

int ProjectTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!mTree)
        return 0;
    if (mOnly)
        return parent.column() == 0 || !parent.isValid()
                   ? static_cast<int>(OnlyChildren(parent.isValid() ? NodeOf(parent) : kNoNode).size())
                   : 0;
    if (!parent.isValid())
        return static_cast<int>(mTree->Roots().size());
    return parent.column() == 0 ? mTree->ChildCount(NodeOf(parent)) : 0;
}

int ProjectTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool ProjectTreeModel::hasChildren(const QModelIndex &parent) const
{
    // A node not yet grown reports children through canFetchMore, so the view draws an expander
    // and calls fetchMore when the node is opened.
    return rowCount(parent) > 0 || canFetchMore(parent);
}

bool ProjectTreeModel::MayGrow(NodeIndex node) const
{
    // While only some nodes are shown, the tree is not opened further.
    return mTree && mGrowth && !mGrowthHidden && !mOnly && mGrowth->CanGrow(*mTree, node);
}

bool ProjectTreeModel::canFetchMore(const QModelIndex &parent) const
{
    return parent.isValid() && parent.column() == 0 && MayGrow(NodeOf(parent));
}

void ProjectTreeModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() && parent.column() == 0)
        Grow(NodeOf(parent));
}

bool ProjectTreeModel::Grow(NodeIndex node)
{
    if (!MayGrow(node))
        return false;
    // The rows are announced as 0 to GrowCount - 1 before Grow adds them, so GrowCount must match
    // what Grow inserts: three call nodes are rows 0 to 2.
    beginInsertRows(IndexOf(node), 0, mGrowth->GrowCount(*mTree, node) - 1);
    mGrowth->Grow(*mTree, node);
    endInsertRows();
    return true;
}

int ProjectTreeModel::ChildrenToShow(NodeIndex node) const
{
    if (!mTree || !mTree->IsValid(node))
        return 0;
    if (mOnly)
        return static_cast<int>(OnlyChildren(node).size());
    // A node that can still grow reports what growing would add, not the children it has now.
    return MayGrow(node) ? mGrowth->GrowCount(*mTree, node) : mTree->ChildCount(node);
}

NodeIndex ProjectTreeModel::FindNode(QStringView key)
{
    if (!mTree)
        return kNoNode;
    // Without growth, or while filtered, a plain lookup is enough; otherwise FindGrowing calls
    // Grow on each node it opens, so the views are told of the new rows.
    if (!mGrowth || mOnly)
        return mTree->Find(key);
    return mGrowth->FindGrowing(*mTree, key, [this](NodeIndex node) { Grow(node); });
}

QVariant ProjectTreeModel::data(const QModelIndex &index, int role) const
{
    const NodeIndex node = NodeOf(index);
    if (node == kNoNode)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // Said in words too, not by a colour alone.
        return mGreyed.contains(node) ? tr("%1 (なし)").arg(mTree->Text(node)) : QVariant(mTree->Text(node));
    case Qt::DecorationRole:
        return mIcons.NodeIcon(mTree->Image(node), mTree->SelectedImage(node));
    case Qt::CheckStateRole:
        return mTree->Checked(node) ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
        if (mGreyed.contains(node)) {
            // A grey of its own would be unreadable on some bar colours: black or white, whichever
            // stands out more from the row's colour, with italics and the words above.
            const std::optional<WinColour> back = mColours.Back(mTree->Level(node));
            // The row colour is the level's painted background, or the palette's base colour when
            // the tree is unpainted.
            const WinColour row =
                back ? ResolvedColour(*back) : FromQColor(QGuiApplication::palette().color(QPalette::Base));
            return QBrush(ToQColor(MostContrastingText(row)));
        }
        return ColourData(node, role);
    case Qt::BackgroundRole:
        return ColourData(node, role);
    case Qt::ToolTipRole: {
        const auto why = mGreyed.constFind(node);
        // The tooltip is the reason stored with a greyed node; other nodes have none.
        return why == mGreyed.constEnd() ? QVariant() : QVariant(*why);
    }
    case Qt::FontRole:
        if (node == mBoldNode || mGreyed.contains(node)) {
            // Greyed nodes are also in italics, which the selection's colours do not hide.
            QFont font;
            // A node that is both bold and greyed gets both attributes.
            font.setBold(node == mBoldNode);
            font.setItalic(mGreyed.contains(node));
            return font;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ProjectTreeModel::ColourData(NodeIndex node, int role) const
{
    const int level = mTree->Level(node);
    const std::optional<WinColour> painted = role == Qt::ForegroundRole ? mColours.Fore(level) : mColours.Back(level);
    // Not painted yet: the view draws the node in its own colours.
    return painted ? QVariant(QBrush(ToQColor(*painted))) : QVariant();
}

bool ProjectTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const NodeIndex node = NodeOf(index);
    // Only the check state can be edited, and not while the ticks are locked.
    if (node == kNoNode || role != Qt::CheckStateRole || mChecksLocked)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    // Setting the tick a node already has sends no signals, yet still reports success.
    if (checked != mTree->Checked(node))
        SetChecked(node, checked);
    return true;
}

Qt::ItemFlags ProjectTreeModel::flags(const QModelIndex &index) const
{
    const NodeIndex node = NodeOf(index);
    if (node == kNoNode)
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    // A leaf that cannot grow stays one: expanding everything need not remember it.
    return mTree->ChildCount(node) == 0 && !MayGrow(node) ? flags | Qt::ItemNeverHasChildren : flags;
}
