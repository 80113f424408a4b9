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
