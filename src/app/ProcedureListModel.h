#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class IconLibrary;
class ProcedureList;

// Shows the procedure list to the list view without copying it: one row per Sub and Function in
// the order of the list, five columns (procedure, member, scope, kind, declaration line).
class ProcedureListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kName, kMember, kScope, kKind, kLine, kColumnCount };

    explicit ProcedureListModel(const IconLibrary &icons, QObject *parent = nullptr);

    // Shows another list, or none. The list stays the caller's and must outlive its use here.
    void SetList(const ProcedureList *list);
    const ProcedureList *List() const { return mList; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const IconLibrary &mIcons;
    const ProcedureList *mList = nullptr;
};
