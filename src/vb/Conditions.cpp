/*
 * Works out a conditional-compilation expression as a 64-bit integer, or as none when it cannot be
 * worked out. Split turns the text into pieces and stops at the first piece it cannot read.
 * Evaluator reads the pieces by recursive descent, from Binary(0) through Not, the
 * comparison-to-multiplication levels, Unary and Primary, and every step shares the cursor mAt and
 * the broken flag. Names are looked up in the module's constants first, then the project's.
 * FromArguments evaluates each definition with no constants at all, so one argument cannot use
 * another.
 */
#include "vb/Conditions.h"

#include "vb/Tokens.h"

#include <vector>

namespace {

// The pieces of a conditional expression: a number, a name, an operator or a parenthesis; a string
// or any character not read here makes the whole expression undecided.
struct Piece {
    // The text views into the expression, so pieces must not outlive it. The number is filled only
    // for a Number piece.
    enum class Kind : std::uint8_t { Number, Name, Operator, Open, Close, Unreadable } kind;
    QStringView text;
    std::int64_t number = 0;
};

bool IsDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// An Unreadable piece is always the last one pushed, because the split returns as soon as it makes
// one.
std::vector<Piece> Split(QStringView text)
{
    std::vector<Piece> pieces;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar ch = text[i];
        if (ch.isSpace()) {
            ++i;
            continue;
        }
        // A number starts with a digit or with "&H" or "&O", for example "&H1F". A lone "&" falls
        // through to the Unreadable case at the end.
        if (IsDigit(ch) || (ch == u'&' && i + 1 < n && QStringLiteral("HhOo").contains(text[i + 1]))) {
            int base = 10;
            qsizetype j = i;
            if (ch == u'&') {
                base = text[i + 1].toUpper() == u'H' ? 16 : 8;
                j += 2;
            }
            // Where the digits begin: "&H" with no digits after it leaves ok false.
            const qsizetype digits = j;
            while (j < n && (IsDigit(text[j]) || (base == 16 && QStringLiteral("abcdefABCDEF").contains(text[j]))))
                ++j;
            bool ok = j > digits;
            // toLongLong clears ok on overflow. For "&H1F" it reads "1F" in base 16, giving 31.
            const std::int64_t value = ok ? text.sliced(digits, j - digits).toLongLong(&ok, base) : 0;
            // A type character may end a number ("1&"); a decimal point or an exponent is no whole number.
            if (j < n && (text[j] == u'&' || text[j] == u'%'))
                ++j;
            // "1.5" or "12abc" makes the whole expression unreadable rather than splitting it into
            // two pieces.
            if (!ok || (j < n && (text[j] == u'.' || IsNameCharacter(text[j])))) {
                pieces.push_back({Piece::Kind::Unreadable, text.sliced(i, 1)});
                return pieces;
            }
            // "&HFFFFFFFF" is a Long: -1.
            const bool wraps = base != 10 && value > 0x7FFFFFFF && value <= 0xFFFFFFFF;
            // The text covers the prefix and any type character. For "&H80000000", 2147483648 is
            // above 0x7FFFFFFF and wraps to -2147483648. Decimal 2147483648 is kept as it is.
            pieces.push_back({Piece::Kind::Number, text.sliced(i, j - i),
                              wraps ? static_cast<std::int64_t>(static_cast<std::int32_t>(value)) : value});
            i = j;
            continue;
        }
        if (IsNameStart(ch)) {
            qsizetype j = i + 1;
            while (j < n && IsNameCharacter(text[j]))
                ++j;
            pieces.push_back({Piece::Kind::Name, text.sliced(i, j - i)});
            i = j;
            continue;
        }
        if (ch == u'(' || ch == u')') {
            pieces.push_back({ch == u'(' ? Piece::Kind::Open : Piece::Kind::Close, text.sliced(i, 1)});
            ++i;
            continue;
        }
        if (ch == u'<' || ch == u'>') {
            // Joins "<=", ">=" and "<>". A lone "<" or ">" is one character.
            const qsizetype length = i + 1 < n && (text[i + 1] == u'=' || (ch == u'<' && text[i + 1] == u'>')) ? 2 : 1;
            pieces.push_back({Piece::Kind::Operator, text.sliced(i, length)});
            i += length;
            continue;
        }
        // Single-character operators. Anything else, such as "^" or a quote, ends the split with
        // an Unreadable piece.
        if (QStringLiteral("=+-*\\/").contains(ch)) {
            pieces.push_back({Piece::Kind::Operator, text.sliced(i, 1)});
            ++i;
            continue;
        }
        pieces.push_back({Piece::Kind::Unreadable, text.sliced(i, 1)});
        return pieces;
    }
    return pieces;
}

// VB's operators from the loosest binding to the tightest, read by recursive descent; a value
// that cannot be worked out stays none through every operator.
class Evaluator final {
public:
    // module is held by reference and project by pointer, so both must outlive the evaluator.
    Evaluator(std::vector<Piece> pieces, const CompileConstants &module, const CompileConstants *project)
        : mPieces(std::move(pieces)), mModule(module), mProject(project)
    {
    }

    // Gives none if any piece is unreadable, if pieces are left over ("1 2" stops with mAt at 1 of
    // 2), or if an operand or parenthesis was missing.
    CompileValue Whole()
    {
        for (const Piece &piece : mPieces) {
            if (piece.kind == Piece::Kind::Unreadable)
                return std::nullopt;
        }
        const CompileValue value = Binary(0);
        return mAt == mPieces.size() && !mBroken ? value : std::nullopt;
    }

private:
    // The binary operators' levels, loosest first: Imp, Eqv, Xor, Or, And, then (below Not)
    // comparisons, + and -, Mod, \, * and /.
    static int LevelOf(const Piece &piece)
    {
        if (piece.kind == Piece::Kind::Name) {
            const char *const words[] = {"IMP", "EQV", "XOR", "OR", "AND"};
            for (int level = 0; level < 5; ++level) {
                if (IsKeyword(piece.text, QLatin1StringView(words[level])))
                    return level;
            }
            if (IsKeyword(piece.text, QLatin1StringView("MOD")))
                return 8;
            return -1;
        }
        if (piece.kind != Piece::Kind::Operator)
            return -1;
        const QStringView op = piece.text;
        if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=")
            return 6;
        if (op == u"+" || op == u"-")
            return 7;
        if (op == u"\\")
            return 9;
        return 10; // * and /
    }

    static CompileValue Apply(const Piece &op, std::int64_t a, std::int64_t b)
    {
        // Truth is VB's: -1 for true, 0 for false, so And, Or and the rest work bit by bit on it.
        const auto truth = [](bool value) -> std::int64_t { return value ? -1 : 0; };
        const QStringView text = op.text;
        if (op.kind == Piece::Kind::Name) {
            if (IsKeyword(text, QLatin1StringView("AND")))
                return a & b;
            if (IsKeyword(text, QLatin1StringView("OR")))
                return a | b;
            if (IsKeyword(text, QLatin1StringView("XOR")))
                return a ^ b;
            if (IsKeyword(text, QLatin1StringView("EQV")))
                return ~(a ^ b);
            if (IsKeyword(text, QLatin1StringView("IMP")))
                return ~a | b;
            // Only Mod reaches here among the names, since LevelOf gives every other name -1. Mod
            // by zero is undecided, and the result takes the sign of a: -7 Mod 2 is -1.
            if (b == 0)
                return std::nullopt;
            return a % b; // Mod
        }
        if (text == u"=")
            return truth(a == b);
        if (text == u"<>")
            return truth(a != b);
        if (text == u"<")
            return truth(a < b);
        if (text == u">")
            return truth(a > b);
        if (text == u"<=")
            return truth(a <= b);
        if (text == u">=")
            return truth(a >= b);
        if (text == u"+")
            return a + b;
        if (text == u"-")
            return a - b;
        if (text == u"*")
            return a * b;
        if (b == 0 || (text == u"/" && a % b != 0))
            return std::nullopt;
        return a / b;
    }

    // Operators of one level group to the left: "1 - 2 - 3" is (1 - 2) - 3 = -4.
    CompileValue Binary(int level)
    {
        if (level == 5)
            return Not();
        if (level == 11)
            return Unary();
        CompileValue left = Binary(level + 1);
        while (mAt < mPieces.size() && LevelOf(mPieces[mAt]) == level) {
            const Piece &op = mPieces[mAt++];
            const CompileValue right = Binary(level + 1);
            // The right side is read even when the left is none, so the cursor still moves past
            // it.
            left = left && right ? Apply(op, *left, *right) : std::nullopt;
        }
        return left;
    }

    // Not sits below the comparisons: "Not 1 = 2" is Not (1 = 2) = Not 0 = -1.
    CompileValue Not()
    {
        if (mAt < mPieces.size() && mPieces[mAt].kind == Piece::Kind::Name &&
            IsKeyword(mPieces[mAt].text, QLatin1StringView("NOT"))) {
            ++mAt;
            const CompileValue value = Not();
            return value ? CompileValue(~*value) : std::nullopt;
        }
        return Binary(6);
    }

    // Signs nest: "--3" is 3, and "-+3" is -3.
    CompileValue Unary()
    {
        if (mAt < mPieces.size() && mPieces[mAt].kind == Piece::Kind::Operator &&
            (mPieces[mAt].text == u"-" || mPieces[mAt].text == u"+")) {
            const bool negative = mPieces[mAt++].text == u"-";
            const CompileValue value = Unary();
            return value && negative ? CompileValue(-*value) : value;
        }
        return Primary();
    }

    CompileValue Primary()
    {
        // The expression ended where a value was expected, as in "1 +".
        if (mAt >= mPieces.size()) {
            mBroken = true;
            return std::nullopt;
        }
        const Piece &piece = mPieces[mAt++];
        switch (piece.kind) {
        case Piece::Kind::Number:
            return piece.number;
        case Piece::Kind::Open: {
            const CompileValue value = Binary(0);
            // A missing ")" keeps the value but sets the broken flag, which Whole turns into none.
            if (mAt < mPieces.size() && mPieces[mAt].kind == Piece::Kind::Close)
                ++mAt;
            else
                mBroken = true;
            return value;
        }
        case Piece::Kind::Name:
            return Named(piece.text);
        // An operator or ")" where a value was expected, as in "* 2".
        default:
            mBroken = true;
            return std::nullopt;
        }
    }

    // A name: True, False, a constant, or a conversion of a value ("CLng(X)").
    CompileValue Named(QStringView name)
    {
        if (IsKeyword(name, QLatin1StringView("TRUE")))
            return -1;
        if (IsKeyword(name, QLatin1StringView("FALSE")))
            return 0;
        // A name followed by "(" is read as a call. Its argument is always parsed, so the cursor
        // moves past it. Only CLng, CInt and CLngLng pass the value through, CBool makes it -1 or
        // 0, and any other function gives none.
        if (mAt < mPieces.size() && mPieces[mAt].kind == Piece::Kind::Open) {
            const bool whole = IsKeyword(name, QLatin1StringView("CLNG")) ||
                               IsKeyword(name, QLatin1StringView("CINT")) ||
                               IsKeyword(name, QLatin1StringView("CLNGLNG"));
            const bool truth = IsKeyword(name, QLatin1StringView("CBOOL"));
            ++mAt;
            const CompileValue value = Binary(0);
            if (mAt < mPieces.size() && mPieces[mAt].kind == Piece::Kind::Close)
                ++mAt;
            else
                mBroken = true;
            if (!value || (!whole && !truth))
                return std::nullopt;
            return truth ? (*value != 0 ? -1 : 0) : *value;
        }
        // A module constant hides a project constant of the same name. A found constant whose own
        // value is none gives none.
        if (const CompileValue *value = mModule.Find(name))
            return *value;
        if (mProject) {
            if (const CompileValue *value = mProject->Find(name))
                return *value;
        }
        return std::nullopt; // defined nowhere here: VB reads it as 0, but the project may be built with it
    }

    std::vector<Piece> mPieces;
    // The index of the next piece to read, shared by every level of the descent.
    std::size_t mAt = 0;
    // Set when an operand or ")" is missing. Whole then gives none even though a value was
    // returned.
    bool mBroken = false;
    const CompileConstants &mModule;
    const CompileConstants *mProject;
};

} // namespace

// "DEBUGMODE = 1 : LOGGING = 0" defines DEBUGMODE as 1 and LOGGING as 0. Parts without "=", or
// whose name does not start like a name, are skipped. A value that cannot be worked out is still
// defined, as none. A name given twice keeps its last value.
CompileConstants CompileConstants::FromArguments(QStringView arguments)
{
    CompileConstants constants;
    const CompileConstants none;
    for (const QStringView definition : arguments.split(u':')) {
        const qsizetype equals = definition.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView name = definition.first(equals).trimmed();
        if (name.isEmpty() || !IsNameStart(name[0]))
            continue;
        constants.Define(name, EvaluateCondition(definition.sliced(equals + 1), none, nullptr));
    }
    return constants;
}

// Names are keyed folded, so lookups ignore whatever FoldedName folds. Defining a name again
// replaces its value.
void CompileConstants::Define(QStringView name, CompileValue value)
{
    mValues.insert(FoldedName(name), value);
}

// Returns early when nothing is defined, so the name is never folded. The pointer points into the
// hash and is valid only until the next Define.
const CompileValue *CompileConstants::Find(QStringView name) const
{
    if (mValues.isEmpty())
        return nullptr;
    const auto found = mValues.constFind(FoldedName(name));
    return found == mValues.cend() ? nullptr : &found.value();
}

CompileValue EvaluateCondition(QStringView expression, const CompileConstants &module, const CompileConstants *project)
{
    return Evaluator(Split(expression), module, project).Whole();
}
