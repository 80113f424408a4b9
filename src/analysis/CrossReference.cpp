/*
 * Builds the cross reference for each item in the procedure list from a call relation and the
 * load's members. Build records each member's file and key, asks UnusedProcedures for every
 * procedure's state and review chain, and counts the unused procedures and those under review. The
 * remaining functions read that data back: StateText and ReviewReason turn it into Japanese text
 * (or translated text when asked), ReviewPlaceOf finds the place a reason points to, and
 * WriteCrossReferenceLines writes one tab-separated line per procedure. Lookups go through Has, so
 * a procedure index out of range gets empty text or Used.
 */
#include "analysis/CrossReference.h"

#include "analysis/ProcedureList.h"
#include "base/PieceWriter.h"

#include <QCoreApplication>
#include <QHash>

CrossReference CrossReference::Build(CallRelation relation, const ProcedureList &procedures,
                                     std::span<const MemberFacts> members, const QString &projectType)
{
    CrossReference xref;
    const int count = procedures.Count();
    QHash<QString, std::int32_t> fileOfMember;
    for (const MemberFacts &member : members) {
        // A member's file index is its position in members, so mFiles and mMemberKeys stay
        // parallel; if a key appears twice, the hash keeps the later index.
        fileOfMember.insert(member.key, static_cast<std::int32_t>(xref.mFiles.size()));
        xref.mFiles.append(member.file);
        xref.mMemberKeys.append(member.key);
    }
    // The relation is moved in before Find, because Find reads xref.mRelation and fills
    // xref.mReviewVia.
    xref.mRelation = std::move(relation);
    xref.mStates = UnusedProcedures(members, projectType).Find(procedures, xref.mRelation, &xref.mReviewVia);
    xref.mFileIndex.reserve(static_cast<std::size_t>(count));
    for (int p = 0; p < count; ++p) {
        // A procedure whose member key is not among the members gets -1, and File then returns
        // empty.
        xref.mFileIndex.push_back(fileOfMember.value(procedures.At(p).member, -1));
        const UseState state = xref.mStates[static_cast<std::size_t>(p)];
        // Unused and UnusedIndirectly both count toward mUnusedCount; Used counts toward neither
        // total.
        if (state == UseState::NeedsReview)
            ++xref.mReviewCount;
        else if (state != UseState::Used)
            ++xref.mUnusedCount;
    }
    // With no procedure under review, the chain is dropped; ReviewReason and ReviewPlaceOf index
    // it only after State returns NeedsReview.
    if (xref.mReviewCount == 0)
        xref.mReviewVia = {};
    return xref;
}

QString CrossReference::StateText(UseState state)
{
    switch (state) {
    case UseState::Unused:
        // QT_TRANSLATE_NOOP only marks the text for translation, so these state names stay in
        // Japanese.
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

QString CrossReference::ReviewReason(const ProcedureList &procedures, int procedure, bool translated) const
{
    if (State(procedure) != UseState::NeedsReview)
        return QString();
    const auto text = [translated](const char *japanese) {
        return translated ? QCoreApplication::translate("CrossReference", japanese) : QString::fromUtf8(japanese);
    };
    // A via of 0 or more means a procedure that is itself under review calls this one; that
    // caller's key fills %1.
    if (const std::int32_t via = mReviewVia[static_cast<std::size_t>(procedure)]; via >= 0)
        return text(QT_TRANSLATE_NOOP("CrossReference", "要確認の %1 から呼ばれます")).arg(procedures.At(via).key);
    const UnresolvedPlace &place = mRelation.UnresolvedPlaceOf(procedure);
    // place.member counts members in load order, the same order as mFiles; an out-of-range member
    // gives an empty file.
    const QString file = place.member >= 0 && place.member < mFiles.size() ? mFiles.at(place.member) : QString();
    return PlaceReason(place.kind, file, place.line, translated);
}

QString CrossReference::PlaceReason(UnresolvedPlace::Kind kind, const QString &file, int line, bool translated)
{
    const auto text = [translated](const char *japanese) {
        return translated ? QCoreApplication::translate("CrossReference", japanese) : QString::fromUtf8(japanese);
    };
    const char *reason = "";
    switch (kind) {
    case UnresolvedPlace::Kind::MemberOfUnknownObject:
        reason = QT_TRANSLATE_NOOP("CrossReference", "型の分からないオブジェクトのメンバーとして名前が出ます (%1:%2)");
        break;
    case UnresolvedPlace::Kind::NameInString:
        reason = QT_TRANSLATE_NOOP("CrossReference", "名前が文字列で CallByName などに渡されます (%1:%2)");
        break;
    case UnresolvedPlace::Kind::DefaultMember:
        reason = QT_TRANSLATE_NOOP("CrossReference", "既定のメンバーです (%1:%2)");
        break;
    case UnresolvedPlace::Kind::HandedOut:
        reason = QT_TRANSLATE_NOOP("CrossReference", "インスタンスがプロジェクトの外のコードに渡されます (%1:%2)");
        break;
    }
    return text(reason).arg(file).arg(line + 1);
}

CrossReference::ReviewPlace CrossReference::ReviewPlaceOf(const ProcedureList &procedures, int procedure) const
{
    ReviewPlace place;
    if (State(procedure) != UseState::NeedsReview)
        return place;
    if (const std::int32_t via = mReviewVia[static_cast<std::size_t>(procedure)]; via >= 0) {
        place.via = via;
        return place;
    }
    const UnresolvedPlace &unresolved = mRelation.UnresolvedPlaceOf(procedure);
    if (unresolved.member < 0 || unresolved.member >= mMemberKeys.size() || unresolved.line < 0)
        return place;
    place.member = mMemberKeys.at(unresolved.member);
    place.line = unresolved.line + 1;
    // A member's own declarations come before its procedures: the last one declared at or above
    // the line holds it.
    for (int p = 0; p < procedures.Count(); ++p) {
        const ProcedureItem &item = procedures.At(p);
        if (item.member == place.member && item.lineNumber <= place.line &&
            (place.procedure < 0 || item.lineNumber >= procedures.At(place.procedure).lineNumber))
            place.procedure = p;
    }
    return place;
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
        // The reason column is added only in the unused-only listing.
        if (unusedOnly && xref.State(p) == UseState::NeedsReview) {
            out.Append(u'\t');
            out.Append(xref.ReviewReason(procedures, p));
        }
        out.EndLine();
    }
    // Flush hands write the last piece, which ends at a line end.
    out.Flush();
}

QString FormatCrossReferenceLines(const ProcedureList &procedures, const CrossReference &xref, bool unusedOnly)
{
    QString text;
    // Each piece is appended in order, so the result equals everything WriteCrossReferenceLines
    // would write.
    WriteCrossReferenceLines(procedures, xref, unusedOnly, [&text](QStringView piece) { text += piece; });
    return text;
}
