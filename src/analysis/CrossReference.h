#pragma once

#include "analysis/CallRelation.h"
#include "analysis/MemberFacts.h"
#include "analysis/UnusedProcedures.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <span>
#include <vector>

class ProcedureList;

// Who calls whom and which procedures are unused, per procedure-list item, worked out once per load
// from the procedure bodies whatever trees the load grows. An empty cross reference (a load
// stopped while reading) has no entries: every count is 0 and every state Used.
class CrossReference final {
public:
    CrossReference() = default;
    // relation: who calls whom, as a reading of the bodies found it (ReadCalls); members: the facts
    // of every member read; projectType: the project file's Type value.
    static CrossReference Build(CallRelation relation, const ProcedureList &procedures,
                                std::span<const MemberFacts> members, const QString &projectType);

    bool IsEmpty() const { return mStates.empty(); }
    int Count() const { return static_cast<int>(mStates.size()); }
    const CallRelation &Relation() const { return mRelation; }

    // Columns "呼出元" and "呼出先": distinct procedures calling it and called by it.
    int CallerCount(int procedure) const { return Has(procedure) ? mRelation.CallerCount(procedure) : 0; }
    int CalleeCount(int procedure) const { return Has(procedure) ? mRelation.CalleeCount(procedure) : 0; }
    // Column "状態".
    UseState State(int procedure) const
    {
        return Has(procedure) ? mStates[static_cast<std::size_t>(procedure)] : UseState::Used;
    }
    bool IsUnused(int procedure) const { return State(procedure) != UseState::Used; }
    // The procedures Unused or UnusedIndirectly, and those NeedsReview.
    int UnusedCount() const { return mUnusedCount; }
    int ReviewCount() const { return mReviewCount; }
    // "未使用", "未使用(間接)", "要確認" or empty.
    static QString StateText(UseState state);
    // The procedure's member file, relative to the project's folder with "/"; empty when unknown.
    QString File(int procedure) const;
    // Why a NeedsReview procedure may be called at run time: the first place where the code names
    // it so that the reading cannot tell what runs ("file:line"), or the procedure under review
    // that calls it. Empty for any other state. In Japanese, as the reports keep it, or in the
    // program's language when translated.
    QString ReviewReason(const ProcedureList &procedures, int procedure, bool translated = false) const;
    // Why something is named where the reading cannot tell what runs: the words for a place of that
    // kind in a member file (relative to the load's folder) and at a line (from 0).
    static QString PlaceReason(UnresolvedPlace::Kind kind, const QString &file, int line, bool translated = false);
    // The place the reason names, to be shown: the procedure under review that calls it, or the
    // member and line where the code names it with the listed procedure whose lines hold that line.
    struct ReviewPlace {
        int via = -1;       // the procedure under review that calls it; -1 when the reason is a place
        QString member;     // the member's key
        int line = 0;       // from 1; 0 when there is no place
        int procedure = -1; // the last procedure of the member declared at or above the line, or -1
    };
    ReviewPlace ReviewPlaceOf(const ProcedureList &procedures, int procedure) const;

private:
    bool Has(int procedure) const { return procedure >= 0 && procedure < Count(); }

    CallRelation mRelation;
    std::vector<UseState> mStates;
    int mUnusedCount = 0;
    int mReviewCount = 0;
    std::vector<std::int32_t> mReviewVia; // per procedure: see UnusedProcedures::Find; empty when none
    QStringList mFiles;                   // each member file once, in the load's member order
    QStringList mMemberKeys;              // the key of each member of mFiles
    std::vector<std::int32_t> mFileIndex; // per procedure, into mFiles; -1 when unknown
};

// The cross reference as text, one procedure a line in list order:
// key TAB callers TAB callees TAB state, LF; only the unused ones when unusedOnly, a procedure under
// review then with TAB and the reason it may be called before the LF. Handed to write
// in pieces of about 64K characters, each ending at a line end.
void WriteCrossReferenceLines(const ProcedureList &procedures, const CrossReference &xref, bool unusedOnly,
                              const std::function<void(QStringView)> &write);
// The same as one string, for small lists.
QString FormatCrossReferenceLines(const ProcedureList &procedures, const CrossReference &xref, bool unusedOnly);
