/*
 * Keeps procedure items in insertion order, with a key index that stores positions and reads the
 * keys back from the items. Also writes the list as tab-separated lines.
 */
#include "analysis/ProcedureList.h"

#include "base/PieceWriter.h"

void ProcedureList::Clear()
{
    mItems.clear();
    mIndex.Clear();
}

bool ProcedureList::Add(ProcedureItem item)
{
    // One look-up: a new key gets its place, a present one keeps it.
    if (!mIndex.Insert(item.key, Count(), [this](int index) { return QStringView(At(index).key); }))
        return false;
    mItems.push_back(std::move(item));
    return true;
}

void WriteProcedureLines(const ProcedureList &procedures, const std::function<void(QStringView)> &write)
{
    PieceWriter out(write);
    for (const ProcedureItem &item : procedures.Items()) {
        // Each of the five text fields ends with a tab, and the declaration line comes last.
        // lineNumber, node and project are not written.
        for (const QString *field : {&item.key, &item.name, &item.member, &item.scope, &item.kind}) {
            out.Append(*field);
            out.Append(u'\t');
        }
        out.Append(item.line);
        out.EndLine();
    }
    out.Flush();
}

QString FormatProcedureLines(const ProcedureList &procedures)
{
    QString text;
    WriteProcedureLines(procedures, [&text](QStringView piece) { text += piece; });
    return text;
}
