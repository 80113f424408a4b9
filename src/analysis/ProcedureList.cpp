#include "analysis/ProcedureList.h"

void ProcedureList::Clear()
{
    mItems.clear();
    mIndex.clear();
}

bool ProcedureList::Add(const ProcedureItem &item)
{
    if (mIndex.contains(item.key))
        return false;
    mIndex.insert(item.key, Count());
    mItems.push_back(item);
    return true;
}

QString FormatProcedureLines(const ProcedureList &procedures)
{
    QString out;
    for (const ProcedureItem &item : procedures.Items()) {
        out += QStringList{item.key, item.name, item.member, item.scope, item.kind, item.line}.join(u'\t');
        out += u'\n';
    }
    return out;
}
