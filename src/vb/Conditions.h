#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Conditional compilation: the values of compile-time constants and of the conditions of "#If".
// A condition is worked out only from what is written as a literal: numbers, True and False, and
// constants whose values are (a member's "#Const X = 1", the project's conditional arguments,
// "CondComp="X = 1 : Y = 0"" in its project file). Anything else (a name defined nowhere, a string,
// a function) leaves it undecided, and both branches are read.

// A constant's value, or none when its definition cannot be worked out.
using CompileValue = std::optional<std::int64_t>;

class CompileConstants final {
public:
    // The conditional arguments as a project file writes them: "DEBUGMODE = 1 : LOGGING = 0".
    static CompileConstants FromArguments(QStringView arguments);

    void Define(QStringView name, CompileValue value);
    // The value of a defined constant; nullptr when it is not defined here.
    const CompileValue *Find(QStringView name) const;
    bool IsEmpty() const { return mValues.isEmpty(); }
    bool operator==(const CompileConstants &other) const { return mValues == other.mValues; }

private:
    QHash<QString, CompileValue> mValues; // by folded name
};

// The value of a conditional expression (what stands between "#If" and "Then"), looking names up
// in module first, then project; none when it cannot be worked out.
CompileValue EvaluateCondition(QStringView expression, const CompileConstants &module, const CompileConstants *project);
