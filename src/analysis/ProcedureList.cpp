#include "analysis/ProcedureList.h"

void ProcedureList::Clear()
{
    mItems.clear();
    mIndex.clear();
}

bool ProcedureList::Add(const ProcedureItem &item)
{
    // One look-up: a new key gets its place, a present one keeps it.
    const qsizetype before = mIndex.size();
    int &index = mIndex[HashedKey(item.key)];
    if (mIndex.size() == before)
        return false;
    index = Count();
    mItems.push_back(item);
    return true;
}

void WriteProcedureLines(const ProcedureList &procedures, const std::function<void(QStringView)> &write)
{
    constexpr qsizetype kPieceSize = 64 * 1024;
    QString out;
    out.reserve(kPieceSize + 1024);
    for (const ProcedureItem &item : procedures.Items()) {
        for (const QString *field : {&item.key, &item.name, &item.member, &item.scope, &item.kind}) {
            out += *field;
            out += u'\t';
        }
        out += item.line;
        out += u'\n';
        if (out.size() >= kPieceSize) {
            write(out);
            out.resize(0);
        }
    }
    if (!out.isEmpty())
        write(out);
}

QString FormatProcedureLines(const ProcedureList &procedures)
{
    QString text;
    WriteProcedureLines(procedures, [&text](QStringView piece) { text += piece; });
    return text;
}
