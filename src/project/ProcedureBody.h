#pragma once

#include "base/SourceText.h"
#include "base/VbText.h"

#include <QString>
#include <QStringView>

// The body of a Sub or Function while a load runs: the lines between its declaration and the line
// that ends it, as views into its member's decoded source. Each line is read as its code
// (CodeOfLine): no leading or trailing spaces, no comment. Cheap to copy; valid while the tree
// that handed it out keeps its sources (until ProjectTree::ClearNodeTags).
class ProcedureBody final {
public:
    ProcedureBody() = default;
    ProcedureBody(const SourceText *source, qsizetype firstLine, qsizetype endLine)
        : mSource(source), mFirst(firstLine), mEnd(endLine)
    {
    }

    bool IsEmpty() const { return mEnd <= mFirst; }
    // Where the lines stand in their source: [FirstLine, EndLine), counted from 0.
    qsizetype FirstLine() const { return mFirst; }
    qsizetype EndLine() const { return mEnd; }
    qsizetype LineCount() const { return IsEmpty() ? 0 : mEnd - mFirst; }
    QStringView Line(qsizetype index) const { return CodeOfLine(mSource->Line(mFirst + index)); }
    template <typename Visit> void ForEachLine(Visit &&visit) const
    {
        for (qsizetype i = mFirst; i < mEnd; ++i)
            visit(CodeOfLine(mSource->Line(i)));
    }
    // The body as one text: every line followed by CR LF.
    QString Text() const
    {
        QString text;
        ForEachLine([&](QStringView line) {
            text += line;
            text += QLatin1String("\r\n");
        });
        return text;
    }

private:
    const SourceText *mSource = nullptr;
    qsizetype mFirst = 0;
    qsizetype mEnd = 0;
};
