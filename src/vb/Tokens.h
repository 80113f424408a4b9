#pragma once

#include "base/SourceText.h"
#include "vb/Conditions.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// The tokens of VB6 code, as far as finding names and what qualifies them needs: names, the
// punctuation around them, string literals and the rest.
enum class TokenKind : std::uint8_t {
    Name,   // a name: its type character (% & ! # @ $) dropped; "[x y]" as "x y"
    Dot,    // "."
    Bang,   // "!" between an object and a member name (rs!Field)
    Open,   // "("
    Close,  // ")"
    Comma,  // ","
    String, // a string literal: its text without the quotes, "" still doubled
    Number, // 12, 1.5E3, &HFF&
    Other,  // an operator or any other character
};

struct Token {
    TokenKind kind = TokenKind::Other;
    // A blank stands right before it, or it begins its statement.
    bool blankBefore = false;
    QStringView text;
    qsizetype line = 0; // the source line it stands on, counted from 0
};

// One statement: the tokens between two statement ends (a line end not continued by " _", or a
// ":"), comments left out.
struct Statement {
    std::vector<Token> tokens;
    bool startsLine = false;  // it is the first statement of its (logical) line
    bool endsInColon = false; // a ":" ends it
    bool conditional = false; // it stands inside an #If block
};

// A range of lines [first, end), counted from 0.
struct LineRange {
    qsizetype first = 0;
    qsizetype end = 0;
    bool operator==(const LineRange &) const = default;
};

// Splits lines [first, end) of a source into statements. A line ending in " _" goes on in the next;
// a string literal ("" inside it is a quote) is one token; a ' outside a string, or Rem as the first
// word of a statement, starts a comment that runs to the end of the (continued) line; ":" separates
// statements, ":=" does not. Lines of conditional compilation (#If, #Const, ...) are no statements;
// the lines of a branch that is never compiled (its condition known false, or an earlier one's
// known true: "#If False Then", "#If 0 Then", a #Const or the project's argument with a literal
// value) are left out as comments are. A condition that cannot be worked out leaves every branch
// read. Any text gives some statements; nothing in it is refused.
class VbStatementReader final {
public:
    // A statement is cut after this many tokens: VB's own limits (1,023 characters a line, 24
    // continuations) keep any real statement far below it.
    static constexpr std::size_t kMostTokens = 1 << 16;

    // project: the project's conditional arguments, or null for none.
    VbStatementReader(const SourceText &source, qsizetype first, qsizetype end,
                      const CompileConstants *project = nullptr);

    // The next statement into statement; false at the end.
    bool Next(Statement &statement);
    // The lines left out so far as never compiled, in order (directive lines not among them).
    const std::vector<LineRange> &DeadLines() const { return mDead; }

private:
    // One #If block open: whether the branch read now is compiled, and what is known of the others.
    struct Block {
        bool outerDead = false; // the block stands in a branch never compiled
        bool taken = false;     // an earlier branch is known to be compiled: no later one is
        bool dead = false;      // the branch read now is never compiled
        bool certain = true;    // the branch read now is known to be compiled (with the outer ones)
    };
    bool InDeadBranch() const { return !mBlocks.empty() && mBlocks.back().dead; }
    // Reads a directive line ("#If", "#ElseIf", "#Else", "#End If", "#Const") from after its "#".
    void Directive(QStringView rest);
    void EnterBranch(Block &block, CompileValue condition);

    // Reads tokens of the current line from mAt on, until a statement end; true when one was found
    // on this line (the line may have more).
    void ReadLine(Statement &statement, bool &ended);

    const SourceText &mSource;
    qsizetype mLine;
    qsizetype mEnd;
    qsizetype mAt = 0;          // position in the current line
    bool mLineStarts = true;    // the next statement begins a logical line
    bool mInComment = false;    // a comment goes on through a continued line
    std::vector<Block> mBlocks; // #If blocks open
    CompileConstants mModule;   // the member's #Const values so far
    const CompileConstants *mProject;
    std::vector<LineRange> mDead;
};

// Whether a character can begin a name, go on in one, or end one as its type character (% & ! # @ $).
bool IsNameStart(QChar ch);
bool IsNameCharacter(QChar ch);
bool IsTypeCharacter(QChar ch);

// Whether a name equals an upper-case ASCII keyword, without regard to letter case.
inline bool IsKeyword(QStringView name, QLatin1StringView keyword)
{
    if (name.size() != keyword.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t ch = name[i].unicode();
        if ((ch >= u'a' && ch <= u'z' ? ch - (u'a' - u'A') : ch) != static_cast<char16_t>(keyword[i].unicode()))
            return false;
    }
    return true;
}

// A name as names are compared: lower case, without a trailing type character.
QString FoldedName(QStringView name);
// The same into a buffer that is reused, so that a lookup costs no allocation.
void FoldName(QStringView name, QString &out);
// The text of a string literal token, its doubled quotes made single.
QString StringText(QStringView literal);

// A set of names compared as VB compares them (FoldedName), each with a number, in which a name as
// written is looked up without making a string: the reading of calls looks up every name it meets.
class FoldedNames final {
public:
    // Adds a name (folded here); returns its number, the same for a name added again.
    int Add(QStringView name);
    // Adds a name another set folded (Name of another set), as it stands.
    int AddFolded(QStringView folded);
    // The number of the name, or -1.
    int Find(QStringView name) const;
    int Count() const { return static_cast<int>(mHashes.size()); }
    // The folded name of a number.
    QStringView Name(int number) const
    {
        const auto at = static_cast<std::size_t>(number);
        return QStringView(mChars.data() + mStart[at], static_cast<qsizetype>(mStart[at + 1] - mStart[at]));
    }

private:
    int Insert(QStringView name);
    static std::uint32_t Hash(QStringView name);
    static bool Equal(QStringView name, QStringView folded);
    void Grow();

    // The folded names one after another in one array (a project of a million names holds no
    // million strings), name n in [mStart[n], mStart[n + 1]).
    std::vector<char16_t> mChars;
    std::vector<std::uint32_t> mStart{0};
    std::vector<std::uint32_t> mHashes;
    std::vector<std::int32_t> mSlots; // open addressing: a number, or -1
};
