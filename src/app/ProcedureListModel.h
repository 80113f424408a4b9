#pragma once

#include "analysis/ProcedureList.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <vector>

class CrossReference;
class QColor;
class IconLibrary;
class TextMatch;
struct LoadedProject;
struct ProcedureMetrics;

// Shows the procedure list to the list view without copying it: one row per Sub and Function, with
// its name, member, scope, kind and declaration line, the line's number, how many procedures call
// it and it calls, and whether it is unused (the state "要確認" in a colour of its own, with its
// reason beside it as a link to the place the reason names). The rows
// stand in the order of the list until Sort puts them in another order, once. A filter shows only
// the items whose name, member or declaration line holds a text (compared as the find field
// compares), and, when asked, only the unused ones (those to review among them). After the state
// come the metric columns (analysis/MetricColumns.h), each hidden until shown (SetMetricShown).
// In the procedures' place it can list the declarations nothing names (Listing::UnusedDeclarations),
// each in the state "未使用", with the same columns.
class ProcedureListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        kName,
        kMember,
        kScope,
        kKind,
        kLine,
        kLineNumber,
        kCallers,
        kCallees,
        kState,
        kReason, // why a procedure needs review, drawn as a link to the place it names
        kColumnCount
    };
    // The metric columns follow the list's own: column kFirstMetric + m shows MetricColumns()[m].
    static constexpr int kFirstMetric = kColumnCount;
    static int MetricCount();
    // The characters of a declaration line the list shows at most.
    static constexpr qsizetype kMostLineShown = 1000;

    explicit ProcedureListModel(const IconLibrary &icons, QObject *parent = nullptr);

    // What the rows are: the project's procedures, or the declarations nothing names.
    enum class Listing { Procedures, UnusedDeclarations };

    // Shows the project's items (none: an empty list) in their own order, as the listing chosen
    // says, with the project's cross reference (counts and states) and figures. The project stays
    // the caller's and must outlive its use here.
    void ShowProject(const LoadedProject *project);
    // Lists the procedures or the unused declarations of the project shown, in their own order.
    void SetListing(Listing listing);
    Listing CurrentListing() const { return mListing; }
    // The list's item number item, which must exist.
    const ProcedureItem &Item(int item) const { return (*mItems)[static_cast<std::size_t>(item)]; }
    // The item whose declaration is the node, or -1.
    int ItemOfNode(NodeIndex node) const { return mItemOfNode.value(node, -1); }

    // Puts the rows in order of one column's text, without regard to letter case (ties keep their
    // present order). Rows are not kept in order afterwards; selections follow their items.
    void Sort(int column, Qt::SortOrder order);
    // Shows only the items that match the text; an empty text shows all.
    void SetFilter(const QString &text);
    QString Filter() const { return mFilter; }
    // Shows only the unused items (with the text filter too), or all.
    void SetUnusedOnly(bool unusedOnly);
    bool UnusedOnly() const { return mUnusedOnly; }
    // The rows shown, and the items of the list.
    int ShownCount() const { return static_cast<int>(mItemOfRow.size()); }
    int ItemCount() const;

    // The row that shows the list's item number item, or -1 (also when the filter hides it).
    int RowOf(int item) const;
    // The list's item number shown in row.
    int ItemAt(int row) const;

    // Whether metric column m is shown; the view hides the others (MetricShownChanged). The
    // list's CSV carries the shown ones, in order (ShownMetrics).
    void SetMetricShown(int metric, bool shown);
    bool MetricShown(int metric) const;
    std::vector<int> ShownMetrics() const;
    const std::vector<ProcedureMetrics> *Metrics() const { return mMetrics; }

    // The colour of the state "要確認", readable on the list's background.
    static QColor ReviewColour();
    // Whether the item's reason is a place to be shown (a 要確認 procedure's).
    bool HasReviewPlace(int item) const;
    // The headings and the states again, in the language installed now.
    void Retranslate();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void MetricShownChanged(int column, bool shown);

private:
    static bool IsNumeric(int column);
    QString ColumnText(int item, int column) const;
    // A number column's value, for sorting by value.
    int ColumnNumber(int item, int column) const;
    // The rows anew from the order and the filter.
    void ShowRows();
    bool Shown(int item, const TextMatch &match);

    // The items anew from the project and the listing.
    void ShowItems();
    bool ListsDeclarations() const { return mListing == Listing::UnusedDeclarations; }

    const IconLibrary &mIcons;
    const LoadedProject *mProject = nullptr;
    Listing mListing = Listing::Procedures;
    // The rows' items: the project's procedures, or mDeclarations; null when no project is shown.
    const std::vector<ProcedureItem> *mItems = nullptr;
    // The declarations nothing names, as items, made when first listed for the project.
    std::vector<ProcedureItem> mDeclarations;
    bool mDeclarationsMade = false;
    QHash<NodeIndex, int> mItemOfNode;
    // The procedures' cross reference and figures; none for the declarations.
    const CrossReference *mXref = nullptr;
    const std::vector<ProcedureMetrics> *mMetrics = nullptr;
    std::vector<bool> mMetricShown;
    bool mUnusedOnly = false;
    // Every item in the order of the last sort (the list's own order before one).
    std::vector<int> mOrder;
    // The item shown in each row, and the row of each item (-1: hidden).
    std::vector<int> mItemOfRow;
    std::vector<int> mRowOfItem;
    QString mFilter;
    // Each item's name, member and declaration line, folded for the filter once they are needed.
    std::vector<QString> mFolded;
};
