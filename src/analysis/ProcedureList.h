#pragma once

#include "base/KeyIndex.h"
#include "project/ProjectTree.h"

#include <QString>
#include <QStringView>

#include <functional>

#include <vector>

// One Sub or Function of the project, as the procedure list shows it.
struct ProcedureItem {
    QString key;              // member key "." name, the same as its declaration node's key
    QString name;             // column "プロシージャ"
    QString member;           // column "モジュール": the member key
    QString scope;            // column "スコープ": "PRIVATE", "PUBLIC" or "FRIEND"
    QString kind;             // column "種類": "SUB", "FUNCTION" or "EVENT"; also the item's icon
    QString line;             // the raw declaration line
    int lineNumber = 0;       // the declaration's line in its member file, counted from 1
    NodeIndex node = kNoNode; // its declaration node, once added
    int project = 0;          // which project of a group it belongs to, in the group's order
};

// Every Sub and Function of the loaded project, in the order the scanner found them.
class ProcedureList final {
public:
    void Clear();
    // Refuses an item whose key is already listed.
    bool Add(ProcedureItem item);
    int Count() const { return static_cast<int>(mItems.size()); }
    const ProcedureItem &At(int index) const { return mItems[static_cast<std::size_t>(index)]; }
    ProcedureItem &At(int index) { return mItems[static_cast<std::size_t>(index)]; }
    // The item's position, or -1.
    int IndexOf(QStringView key) const
    {
        return mIndex.Find(key, [this](int item) { return QStringView(At(item).key); });
    }
    int IndexOf(const QString &key) const { return IndexOf(QStringView(key)); }
    bool Contains(QStringView key) const { return IndexOf(key) >= 0; }
    const std::vector<ProcedureItem> &Items() const { return mItems; }

private:
    std::vector<ProcedureItem> mItems;
    KeyIndex mIndex;
};

// The procedure list as text, one item a line in list order:
// key TAB name TAB member TAB scope TAB kind TAB declaration line, LF. Handed to write in pieces of
// about 64K characters, each ending at a line end.
void WriteProcedureLines(const ProcedureList &procedures, const std::function<void(QStringView)> &write);
// The same as one string, for small lists.
QString FormatProcedureLines(const ProcedureList &procedures);
