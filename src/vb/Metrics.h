#pragma once

#include "vb/Tokens.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class SourceText;

// What the code model's walk measures as it reads (vb/CodeModel.h, CodeModelBuilder::CountMetrics):
// the figures of each procedure, and the places of the constructs a migration or a clean-up has to
// deal with. The README's "プロジェクトの概要と指標" defines every figure; the counting rules are here.

struct ProcedureMetrics {
    std::int32_t lines = 0;        // 行数: from the header's line to the End line, both counted
    std::int32_t codeLines = 0;    // 実行行: lines on which a statement other than Dim, Static or Const begins
    std::int32_t commentLines = 0; // コメント行: lines that hold only a comment
    std::int32_t complexity = 1;   // 複雑度: 1 + each decision
    std::int32_t complexity2 = 1;  // 複雑度2: 複雑度 + each And, Or and Xor in a decision's condition
    std::int32_t nesting = 0;      // ネスト: the deepest nesting of If, Select, For, Do, While and With blocks
    std::int32_t parameters = 0;   // 引数
    std::int32_t jumps = 0;        // GoTo and GoSub statements (On Error GoTo not among them)
    bool resumeNext = false;       // On Error Resume Next stands in it

    bool Measured() const { return lines > 0; }
};

// Constructs that cost work when the code is moved or cleaned up.
enum class Construct : std::uint8_t {
    GoSub,
    GoTo,
    OnErrorResumeNext,
    OnErrorGoTo,
    DefType,      // DefInt, DefLng, DefStr, ...
    OptionBase1,  // Option Base 1
    FixedString,  // String * n
    Pointer,      // VarPtr, StrPtr, ObjPtr, AddressOf
    CreateObject, // late binding by a class's name
    Dde,          // LinkMode in a form's design, Link* members in code
    DataControl,  // a VB.Data control
    Printer,      // the Printer object
};

struct ConstructPlace {
    Construct construct = Construct::GoTo;
    std::int32_t member = 0;
    std::int32_t line = 0;       // from 0
    std::int32_t procedure = -1; // the declaration of the procedure it stands in, -1 at module level
};

// A control of a designer block: "Begin VB.TextBox Text1".
struct DesignedControl {
    std::int32_t member = 0;
    std::int32_t line = 0;
    QString type; // "VB.TextBox", as written
};

// A Declare: its library and alias as written.
struct DeclaredProcedure {
    std::int32_t member = 0;
    std::int32_t line = 0;
    QString name;
    QString library; // "user32"
    QString alias;   // empty without Alias
};

struct CodeMetrics {
    // By the procedure's declaration in the code model, ascending.
    std::vector<std::pair<std::int32_t, ProcedureMetrics>> procedures;
    std::vector<ConstructPlace> constructs;
    std::vector<DesignedControl> controls;
    std::vector<DeclaredProcedure> declares;
    // A form's 'Object = "{GUID}#2.0#0"; "X.OCX"' lines: the member and the GUID, braces included.
    std::vector<std::pair<std::int32_t, QString>> objects;

    // The metrics of a declaration; null when it is no procedure measured.
    const ProcedureMetrics *Of(std::int32_t declaration) const;
};

// Fed by the code model's walk, statement by statement.
class MetricsCounter final {
public:
    explicit MetricsCounter(CodeMetrics &into) : mInto(into) {}

    // A statement outside procedures (designer blocks included); tokens from b on.
    void ModuleStatement(std::int32_t member, const std::vector<Token> &t, std::size_t b, int designDepth);
    // A procedure's header has been read; its parameters are declared.
    void BeginProcedure(std::int32_t declaration, std::int32_t member, std::int32_t headerLine, int parameters);
    // A statement of the body, not a label, the header or the End line.
    void BodyStatement(const std::vector<Token> &t, std::size_t b);
    // The procedure ends on endLine (its End line, or the line before the next header).
    void EndProcedure(const SourceText &source, std::int32_t endLine);
    // The procedure's header is followed by its header again in another branch of an #If: its
    // figures are counted from the last header, which begins as a procedure of its own.
    void DiscardProcedure() { mProcedure = -1; }

private:
    void Place(Construct construct, const Token &token);
    // Looks each token of a statement up once among the words the counting reads (mWords).
    void ClassifyAll(const std::vector<Token> &t);
    // The constructs named anywhere in a statement.
    void ReadNames(const std::vector<Token> &t, std::size_t b);

    CodeMetrics &mInto;
    std::int32_t mMember = -1;
    std::int32_t mProcedure = -1;
    std::int32_t mHeaderLine = 0;
    ProcedureMetrics mCurrent;
    int mDepth = 0;
    qsizetype mLastCodeLine = -1;
    std::int32_t mDesignMember = -1;  // the member whose designer block is read
    bool mDesignerSeen = false;       // its first Begin (the form itself) has been read
    std::vector<std::uint8_t> mWords; // per token of the statement read: its word, reused
};
