#include "analysis/CrossReference.h"

#include "analysis/ProcedureList.h"
#include "base/PieceWriter.h"

#include <QHash>

CrossReference CrossReference::Build(CallRelation relation, const ProcedureList &procedures,
                                     std::span<const MemberFacts> members, const QString &projectType)
{
    CrossReference xref;
    const int count = procedures.Count();
    QHash<QString, std::int32_t> fileOfMember;
    for (const MemberFacts &member : members) {
        fileOfMember.insert(member.key, static_cast<std::int32_t>(xref.mFiles.size()));
        xref.mFiles.append(member.file);
    }
    xref.mRelation = std::move(relation);
    xref.mStates = UnusedProcedures(members, projectType).Find(procedures, xref.mRelation);
    xref.mFileIndex.reserve(static_cast<std::size_t>(count));
    for (int p = 0; p < count; ++p) {
        xref.mFileIndex.push_back(fileOfMember.value(procedures.At(p).member, -1));
        const UseState state = xref.mStates[static_cast<std::size_t>(p)];
        if (state == UseState::NeedsReview)
            ++xref.mReviewCount;
        else if (state != UseState::Used)
            ++xref.mUnusedCount;
    }
    return xref;
}

QString CrossReference::StateText(UseState state)
{
    switch (state) {
    case UseState::Unused:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("CrossReference", "未使用"));
    case UseState::UnusedIndirectly:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("CrossReference", "未使用(間接)"));
    case UseState::NeedsReview:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("CrossReference", "要確認"));
    case UseState::Used:
        break;
    }
    return QString();
}

QString CrossReference::File(int procedure) const
{
    if (!Has(procedure))
        return QString();
    const std::int32_t index = mFileIndex[static_cast<std::size_t>(procedure)];
    return index < 0 ? QString() : mFiles.at(index);
}

void WriteCrossReferenceLines(const ProcedureList &procedures, const CrossReference &xref, bool unusedOnly,
                              const std::function<void(QStringView)> &write)
{
    PieceWriter out(write);
    for (int p = 0; p < procedures.Count(); ++p) {
        if (unusedOnly && !xref.IsUnused(p))
            continue;
        out.Append(procedures.At(p).key);
        out.Append(u'\t');
        out.AppendNumber(xref.CallerCount(p));
        out.Append(u'\t');
        out.AppendNumber(xref.CalleeCount(p));
        out.Append(u'\t');
        out.Append(CrossReference::StateText(xref.State(p)));
        out.EndLine();
    }
    out.Flush();
}

QString FormatCrossReferenceLines(const ProcedureList &procedures, const CrossReference &xref, bool unusedOnly)
{
    QString text;
    WriteCrossReferenceLines(procedures, xref, unusedOnly, [&text](QStringView piece) { text += piece; });
    return text;
}
