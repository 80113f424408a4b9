/*
 * Serves the procedure list to a Qt view as a flat table: the project's procedures with their
 * cross-reference counts, states and metric figures, or, in the declarations listing, the unused
 * declarations made once per project. Three index maps hold it together: mOrder is the sorted
 * permutation of item numbers, and ShowRows walks it through the unused-only and text filters to
 * fill mItemOfRow and its inverse mRowOfItem, where -1 marks a hidden item. ShowProject and
 * SetListing rebuild everything; SetFilter and SetUnusedOnly redo only the rows; Sort reorders
 * mOrder and carries persistent indexes to their items' new rows.
 */
#include "app/ProcedureListModel.h"

#include "analysis/CrossReference.h"
#include "analysis/MetricColumns.h"
#include "analysis/ProcedureList.h"
#include "app/IconLibrary.h"
#include "base/TextMatch.h"
#include "load/UnusedDeclarationRows.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <numeric>

ProcedureListModel::ProcedureListModel(const IconLibrary &icons, QObject *parent)
    : QAbstractTableModel(parent), mIcons(icons), mMetricShown(static_cast<std::size_t>(MetricCount()), false)
{
}

int ProcedureListModel::MetricCount()
{
    return static_cast<int>(MetricColumns().size());
}

bool ProcedureListModel::IsNumeric(int column)
{
    // Numeric columns sort by ColumnNumber and are right-aligned in data; every metric column
    // counts as numeric.
    return column == kLineNumber || column == kCallers || column == kCallees || column >= kFirstMetric;
}

void ProcedureListModel::SetMetricShown(int metric, bool shown)
{
    // Out-of-range metrics and unchanged flags return before the signal, so MetricShownChanged
    // fires only on a real change, carrying the table column, e.g. metric 2 as kFirstMetric + 2.
    if (metric < 0 || metric >= MetricCount() || mMetricShown[static_cast<std::size_t>(metric)] == shown)
        return;
    mMetricShown[static_cast<std::size_t>(metric)] = shown;
    emit MetricShownChanged(kFirstMetric + metric, shown);
}

bool ProcedureListModel::MetricShown(int metric) const
{
    return metric >= 0 && metric < MetricCount() && mMetricShown[static_cast<std::size_t>(metric)];
}

std::vector<int> ProcedureListModel::ShownMetrics() const
{
    std::vector<int> shown;
    for (int metric = 0; metric < MetricCount(); ++metric) {
        if (MetricShown(metric))
            shown.push_back(metric);
    }
    return shown;
}

// The unused declarations belong to one project, so they are dropped here and made again only when
// that listing is next shown.
void ProcedureListModel::ShowProject(const LoadedProject *project)
{
    mProject = project;
    mDeclarations.clear();
    mDeclarationsMade = false;
    ShowItems();
}

void ProcedureListModel::SetListing(Listing listing)
{
    if (listing == mListing)
        return;
    mListing = listing;
    ShowItems();
}

// The reset brackets every pointer change, so the view reads no row between the old items and the
// new.
void ProcedureListModel::ShowItems()
{
    beginResetModel();
    mItems = nullptr;
    mXref = nullptr;
    mMetrics = nullptr;
    // The declarations listing has no cross reference or metrics, so mXref and mMetrics stay null
    // and the columns built on them show empty or count zero.
    if (mProject && ListsDeclarations()) {
        if (!mDeclarationsMade)
            mDeclarations = UnusedDeclarationRows(*mProject);
        mDeclarationsMade = true;
        mItems = &mDeclarations;
    } else if (mProject) {
        mItems = &mProject->procedures.Items();
        mXref = &mProject->xref;
        mMetrics = &mProject->metrics;
    }
    mItemOfNode.clear();
    mOrder.clear();
    mFolded.clear();
    // The filter is emptied along with the rows, so a filter meant to hold for the new items has
    // to be set again through SetFilter.
    mFilter.clear();
    if (mItems) {
        mItemOfNode.reserve(static_cast<qsizetype>(mItems->size()));
        for (std::size_t item = 0; item < mItems->size(); ++item) {
            // Items without a tree node get no entry; if two items share a node, the later one
            // replaces the earlier in the hash.
            if ((*mItems)[item].node != kNoNode)
                mItemOfNode.insert((*mItems)[item].node, static_cast<int>(item));
        }
        mOrder.resize(mItems->size());
        // The starting order is the items' own, item i on row i, until Sort or a filter changes
        // it.
        std::iota(mOrder.begin(), mOrder.end(), 0);
    }
    ShowRows();
    endResetModel();
}

int ProcedureListModel::ItemCount() const
{
    return mItems ? static_cast<int>(mItems->size()) : 0;
}

bool ProcedureListModel::Shown(int item, const TextMatch &match)
{
    // Unused-only keeps just what the cross reference calls unused, so with no cross reference, as
    // in the declarations listing, it hides every item.
    if (mUnusedOnly && !(mXref && mXref->IsUnused(item)))
        return false;
    if (match.IsEmpty())
        return true;
    // The folded texts are made on the first non-empty filter and kept, by item number, until
    // ShowItems clears them for new items.
    if (mFolded.empty()) {
        mFolded.reserve(mItems->size());
        // Fields apart, so that a text never matches across two of them.
        for (const ProcedureItem &listed : *mItems)
            mFolded.push_back(TextMatch::Fold(listed.name) + u'\x01' + TextMatch::Fold(listed.member) + u'\x01' +
                              TextMatch::Fold(listed.line));
    }
    return match.MatchesFolded(mFolded[static_cast<std::size_t>(item)]);
}

void ProcedureListModel::ShowRows()
{
    mItemOfRow.clear();
    // Every item starts hidden at -1; walking mOrder gives shown items consecutive rows in sort
    // order, e.g. order 4, 1, 7 with item 1 filtered out gives rows 0 and 1 to items 4 and 7.
    mRowOfItem.assign(mOrder.size(), -1);
    const TextMatch match(mFilter);
    for (const int item : mOrder) {
        if (!Shown(item, match))
            continue;
        mRowOfItem[static_cast<std::size_t>(item)] = static_cast<int>(mItemOfRow.size());
        mItemOfRow.push_back(item);
    }
}

void ProcedureListModel::SetUnusedOnly(bool unusedOnly)
{
    if (unusedOnly == mUnusedOnly)
        return;
    beginResetModel();
    mUnusedOnly = unusedOnly;
    ShowRows();
    endResetModel();
}

void ProcedureListModel::SetFilter(const QString &text)
{
    if (!mItems || text == mFilter)
        return;
    beginResetModel();
    mFilter = text;
    ShowRows();
    endResetModel();
}

int ProcedureListModel::RowOf(int item) const
{
    if (!mItems || item < 0 || item >= ItemCount())
        return -1;
    return mRowOfItem[static_cast<std::size_t>(item)];
}

int ProcedureListModel::ItemAt(int row) const
{
    return row >= 0 && row < ShownCount() ? mItemOfRow[static_cast<std::size_t>(row)] : -1;
}

void ProcedureListModel::Sort(int column, Qt::SortOrder order)
{
    if (!mItems || column < 0 || column >= kFirstMetric + MetricCount())
        return;
    // The layout signals around the change let views keep their selection and current index on the
    // same items rather than the same rows.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // The item of each persistent index, read in the old order.
    std::vector<int> beforeItems;
    beforeItems.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex &index : before)
        beforeItems.push_back(index.isValid() ? ItemAt(index.row()) : -1);

    // The keys once, not once per comparison. Numbers sort by value, texts without regard to
    // letter case (ties in code-point order).
    const bool numeric = IsNumeric(column);
    // Only one key vector is filled, sized by item number so that less can index it with the item
    // numbers held in mOrder.
    std::vector<QString> texts(numeric ? 0 : mOrder.size());
    std::vector<int> numbers(numeric ? mOrder.size() : 0);
    for (int item = 0; item < ItemCount(); ++item) {
        if (numeric)
            numbers[static_cast<std::size_t>(item)] = ColumnNumber(item, column);
        else
            texts[static_cast<std::size_t>(item)] = ColumnText(item, column);
    }
    const auto less = [&](int a, int b) {
        if (numeric)
            return numbers[static_cast<std::size_t>(a)] < numbers[static_cast<std::size_t>(b)];
        const QString &ka = texts[static_cast<std::size_t>(a)];
        const QString &kb = texts[static_cast<std::size_t>(b)];
        // E.g. "abc" and "ABC" are equal without case, so the tie-break puts "ABC" first because
        // 'A' comes before 'a'.
        const int byCase = ka.compare(kb, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : ka < kb;
    };
    // Descending swaps the comparator's arguments rather than reversing the result, so stable_sort
    // still keeps items with equal keys in their current relative order.
    if (order == Qt::AscendingOrder)
        std::stable_sort(mOrder.begin(), mOrder.end(), less);
    else
        std::stable_sort(mOrder.begin(), mOrder.end(), [&less](int a, int b) { return less(b, a); });
    ShowRows();

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int item = beforeItems[static_cast<std::size_t>(i)];
        // Sorting leaves the filters as they were, so each persistent index's item stays shown; an
        // index that was invalid before (item -1) stays invalid.
        const int row = item < 0 ? -1 : RowOf(item);
        after.append(row < 0 ? QModelIndex() : index(row, before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ProcedureListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !mItems ? 0 : ShownCount();
}

int ProcedureListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kFirstMetric + MetricCount();
}

QVariant ProcedureListModel::data(const QModelIndex &index, int role) const
{
    if (!mItems || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const int item = ItemAt(index.row());
    if (role == Qt::DecorationRole && index.column() == kName)
        return mIcons.NodeIcon(ImageKeyFromName(Item(item).kind));
    if (role == Qt::TextAlignmentRole && IsNumeric(index.column()))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The state column's colour is settled first, so a review item's state is amber, while the
    // link colour below applies only in the reason column.
    if (role == Qt::ForegroundRole && index.column() == kState && mXref && mXref->State(item) == UseState::NeedsReview)
        return ReviewColour();
    // Why a procedure needs review: where the code names it late bound, along the whole row, and
    // in its own column as a link to that place.
    if (HasReviewPlace(item)) {
        if (role == Qt::ToolTipRole)
            return index.column() == kReason ? tr("クリックでその場所を表示します")
                                             : mXref->ReviewReason(mProject->procedures, item, true);
        if (role == Qt::ForegroundRole && index.column() == kReason)
            return QGuiApplication::palette().color(QPalette::Link);
        if (role == Qt::FontRole && index.column() == kReason) {
            QFont font;
            font.setUnderline(true);
            return font;
        }
    }
    // Every other role gets nothing; display text comes from ColumnText, the same text the sort
    // uses for text columns.
    if (role != Qt::DisplayRole)
        return QVariant();
    return ColumnText(item, index.column());
}

int ProcedureListModel::ColumnNumber(int item, int column) const
{
    // Metric columns read the item's figures through the MetricColumns entry at column -
    // kFirstMetric; an item past the end of the metrics counts as unmeasured.
    if (column >= kFirstMetric) {
        // A procedure without figures (an Event) sorts before every measured one.
        const ProcedureMetrics *figures = mMetrics && static_cast<std::size_t>(item) < mMetrics->size()
                                              ? &(*mMetrics)[static_cast<std::size_t>(item)]
                                              : nullptr;
        return figures && figures->Measured()
                   ? MetricColumns()[static_cast<std::size_t>(column - kFirstMetric)].figure(*figures)
                   : -1;
    }
    switch (column) {
    case kLineNumber:
        return Item(item).lineNumber;
    case kCallers:
        return mXref ? mXref->CallerCount(item) : 0;
    case kCallees:
        return mXref ? mXref->CalleeCount(item) : 0;
    default:
        return 0;
    }
}

QString ProcedureListModel::ColumnText(int item, int column) const
{
    if (column >= kFirstMetric && column < kFirstMetric + MetricCount()) {
        const int figure = ColumnNumber(item, column);
        return figure >= 0 ? QString::number(figure) : QString();
    }
    const ProcedureItem &listed = Item(item);
    switch (column) {
    case kName:
        return listed.name;
    case kMember:
        return listed.member;
    case kScope:
        return listed.scope;
    case kKind:
        return listed.kind;
    case kLine:
        // A declaration line can be megabytes long in a damaged file; the list shows its start.
        return listed.line.size() <= kMostLineShown ? listed.line : listed.line.left(kMostLineShown) + u'…';
    case kLineNumber:
        // A line number of zero or less shows empty, while ColumnNumber still sorts it by its
        // value.
        return listed.lineNumber > 0 ? QString::number(listed.lineNumber) : QString();
    case kCallers:
    case kCallees:
        // No cross reference (a load stopped while reading): nothing to count.
        return mXref && !mXref->IsEmpty() ? QString::number(ColumnNumber(item, column)) : QString();
    case kState:
        // Shown in the window's language; the CSV and the command line keep the Japanese text.
        if (ListsDeclarations())
            return QCoreApplication::translate("CrossReference",
                                               CrossReference::StateText(UseState::Unused).toUtf8().constData());
        return mXref ? QCoreApplication::translate("CrossReference",
                                                   CrossReference::StateText(mXref->State(item)).toUtf8().constData())
                     : QString();
    case kReason:
        return HasReviewPlace(item) ? mXref->ReviewReason(mProject->procedures, item, true) : QString();
    default:
        return QString();
    }
}

// Only the procedures listing with a cross reference can name a review place, since ReviewReason
// reads the project's procedures.
bool ProcedureListModel::HasReviewPlace(int item) const
{
    return mXref && mProject && !ListsDeclarations() && mXref->State(item) == UseState::NeedsReview;
}

QColor ProcedureListModel::ReviewColour()
{
    // Amber, apart from the unused states' plain text: dark on a light list, light on a dark one.
    const bool darkList = QGuiApplication::palette().color(QPalette::Base).lightness() < 128;
    return darkList ? QColor(0xF0, 0xB4, 0x29) : QColor(0x8A, 0x53, 0x00);
}

void ProcedureListModel::Retranslate()
{
    // Headers and the state and reason texts are translated, so they are redrawn; the name,
    // member, scope, kind and line columns hold the project's own text.
    emit headerDataChanged(Qt::Horizontal, 0, kFirstMetric + MetricCount() - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, kState), index(rowCount() - 1, kReason), {Qt::DisplayRole});
}

QVariant ProcedureListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The unused declarations in the procedures' place are named for what they are.
    if (section >= kFirstMetric && section < kFirstMetric + MetricCount())
        return QCoreApplication::translate("MetricColumns",
                                           MetricColumns()[static_cast<std::size_t>(section - kFirstMetric)].heading);
    // The list is indexed by section, so its order is the column order; the name and line headings
    // change with the listing.
    const QStringList headings = {ListsDeclarations() ? tr("宣言") : tr("プロシージャ"),
                                  tr("モジュール"),
                                  tr("スコープ"),
                                  tr("種類"),
                                  ListsDeclarations() ? tr("宣言文") : tr("宣言"),
                                  tr("行"),
                                  tr("呼出元"),
                                  tr("呼出先"),
                                  tr("状態"),
                                  tr("要確認の理由")};
    return section >= 0 && section < headings.size() ? QVariant(headings.at(section)) : QVariant();
}
