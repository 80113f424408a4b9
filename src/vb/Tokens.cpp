/*
 * Splits a range of VB source lines into statements of tokens, and keeps a set of case-folded
 * names. Next calls ReadLine repeatedly. ReadLine keeps its place in mLine and mAt between calls,
 * so a statement can stop at a ':' or at the token cap and the next one resumes mid-line.
 * Directive lines update the mBlocks stack through EnterBranch. That stack decides whether later
 * lines are tokenized or recorded as dead ranges. FoldedNames stores folded names in one array,
 * indexes them with an open-addressed table of numbers, and looks up a name as written without
 * building a string.
 */
#include "vb/Tokens.h"

#include <algorithm>

// A name is letters, digits and "_", and any character beyond ASCII that is no blank: VB on a
// Japanese system takes "DLine○" or "int∑" as one name.
bool IsNameStart(QChar ch)
{
    // Only an ASCII letter starts a name, so "_x" and "1a" do not; any non-blank character beyond
    // ASCII does.
    return ch.unicode() < 0x80 ? ch.isLetter() : !ch.isSpace();
}

bool IsNameCharacter(QChar ch)
{
    // Inside a name, ASCII digits and "_" are also allowed.
    return ch.unicode() < 0x80 ? ch.isLetterOrNumber() || ch == u'_' : !ch.isSpace();
}

bool IsTypeCharacter(QChar ch)
{
    switch (ch.unicode()) {
    case u'%':
    case u'&':
    case u'!':
    case u'#':
    case u'@':
    case u'$':
        return true;
    default:
        return false;
    }
}

namespace {

bool IsBlank(QChar ch)
{
    return ch.isSpace();
}

bool IsDigit(QChar ch)
{
    // Only ASCII digits count here; full-width digits lie beyond ASCII and so fall to the name
    // rules.
    return ch >= u'0' && ch <= u'9';
}

bool IsHexDigit(QChar ch)
{
    return IsDigit(ch) || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}

// Whether only blanks follow position at.
bool OnlyBlanksFrom(QStringView line, qsizetype at)
{
    for (qsizetype i = at; i < line.size(); ++i) {
        if (!IsBlank(line[i]))
            return false;
    }
    return true;
}

// Whether the line ends in a continuation: " _" (or "_" alone), blanks after it allowed.
bool EndsInContinuation(QStringView line)
{
    qsizetype end = line.size();
    while (end > 0 && IsBlank(line[end - 1]))
        --end;
    // The "_" must be first on the line or follow a blank, so "a_" is no continuation. For "x = 1
    // _" followed by two blanks, end trims from 9 to 7, line[6] is '_' and line[5] is a blank, so
    // the result is true.
    return end > 0 && line[end - 1] == u'_' && (end == 1 || IsBlank(line[end - 2]));
}

// The end of a number starting at position at.
qsizetype NumberEnd(QStringView line, qsizetype at)
{
    const qsizetype n = line.size();
    qsizetype i = at;
    if (line[i] == u'&') {
        // The caller only gets here after seeing "&H" or "&O" followed by a hex digit, so skipping
        // two characters stays in range; octal digits are read with the same hex test.
        i += 2; // &H or &O
        while (i < n && IsHexDigit(line[i]))
            ++i;
    } else {
        while (i < n && (IsDigit(line[i]) || line[i] == u'.'))
            ++i;
        // An exponent letter counts only when a digit, or a sign and then a digit, follows.
        // "1.5E3" reads whole: i reaches 3 at 'E', skips two characters, then reads digits. "1E"
        // or "1E+" stops before the 'E'.
        if (i + 1 < n && (line[i] == u'E' || line[i] == u'e' || line[i] == u'D' || line[i] == u'd') &&
            (IsDigit(line[i + 1]) ||
             ((line[i + 1] == u'+' || line[i + 1] == u'-') && i + 2 < n && IsDigit(line[i + 2])))) {
            i += 2;
            while (i < n && IsDigit(line[i]))
                ++i;
        }
    }
    // A trailing type character other than '$' belongs to the number, so "&HFF&" and "12#" are
    // each one token.
    if (i < n && IsTypeCharacter(line[i]) && line[i] != u'$')
        ++i;
    return i;
}

} // namespace

VbStatementReader::VbStatementReader(const SourceText &source, qsizetype first, qsizetype end,
                                     const CompileConstants *project)
    : mSource(source), mLine(std::max<qsizetype>(first, 0)), mEnd(std::min(end, source.LineCount())), mProject(project)
{
}

namespace {

// Whether text begins with the word (in any letter case) and no name goes on after it.
bool StartsWithWord(QStringView text, QLatin1StringView word)
{
    // After the letters match in any case, the next character must not continue a name. "IFx" is
    // not IF, and "ELSE" does not match "ElseIf" because 'I' continues the name.
    return text.size() >= word.size() && IsKeyword(text.first(word.size()), word) &&
           (text.size() == word.size() || !IsNameCharacter(text[word.size()]));
}

// What follows a directive's word, its comment cut off.
QStringView AfterWord(QStringView rest, qsizetype length)
{
    QStringView after = rest.sliced(length);
    // Everything from the first apostrophe on is cut off, then the blanks around the rest are
    // trimmed.
    if (const qsizetype comment = after.indexOf(u'\''); comment >= 0)
        after = after.first(comment);
    return after.trimmed();
}

// The condition of "#If x Then" or "#ElseIf x Then" from after the word: x, without "Then".
QStringView ConditionOf(QStringView afterWord)
{
    const qsizetype length = afterWord.size();
    // "Then" is dropped only as a whole word. For "x Then" (length 6), afterWord[1] is a blank,
    // giving "x "; in "xThen" the 'x' continues a name, so the text is kept whole.
    if (length >= 4 && IsKeyword(afterWord.last(4), QLatin1StringView("THEN")) &&
        (length == 4 || !IsNameCharacter(afterWord[length - 5])))
        return afterWord.first(length - 4);
    return afterWord;
}

} // namespace

void VbStatementReader::EnterBranch(Block &block, CompileValue condition)
{
    // Inside a dead outer branch, or after an earlier branch was taken, this branch is dead
    // whatever its condition, and certain is cleared.
    if (block.outerDead || block.taken) {
        block.dead = true;
        block.certain = false;
        return;
    }
    // A condition known to be 0 makes the branch dead. A known nonzero condition makes it certain
    // and taken, so later branches die. An empty value leaves it neither dead nor certain: it is
    // read, and later branches stay open.
    block.dead = condition && *condition == 0;
    block.certain = condition && *condition != 0;
    block.taken = block.certain;
}

void VbStatementReader::Directive(QStringView rest)
{
    if (StartsWithWord(rest, QLatin1StringView("IF"))) {
        Block block;
        block.outerDead = InDeadBranch();
        // Inside a dead branch the condition is not evaluated; an empty value is passed, and
        // outerDead makes the block dead anyway.
        EnterBranch(block, block.outerDead ? CompileValue()
                                           : EvaluateCondition(ConditionOf(AfterWord(rest, 2)), mModule, mProject));
        mBlocks.push_back(block);
    } else if (StartsWithWord(rest, QLatin1StringView("ELSEIF"))) {
        // An #ElseIf with no open block is ignored.
        if (mBlocks.empty())
            return;
        Block &block = mBlocks.back();
        const bool decided = block.outerDead || block.taken;
        EnterBranch(block,
                    decided ? CompileValue() : EvaluateCondition(ConditionOf(AfterWord(rest, 6)), mModule, mProject));
    } else if (StartsWithWord(rest, QLatin1StringView("ELSE"))) {
        // #Else enters a branch with a known nonzero condition, so it is dead only when an earlier
        // branch was taken or the block lies in a dead branch.
        if (!mBlocks.empty())
            EnterBranch(mBlocks.back(), CompileValue(-1));
    } else if (StartsWithWord(rest, QLatin1StringView("END"))) {
        // Any directive starting with END pops the innermost block; one with no open block is
        // ignored.
        if (!mBlocks.empty())
            mBlocks.pop_back();
    } else if (StartsWithWord(rest, QLatin1StringView("CONST")) && !InDeadBranch()) {
        // "#Const X = value": known only where every open branch is known to be compiled.
        const QStringView definition = AfterWord(rest, 5);
        const qsizetype equals = definition.indexOf(u'=');
        const QStringView name = equals < 0 ? QStringView() : definition.first(equals).trimmed();
        // A definition with no '=', or one whose name does not begin like a name, is ignored.
        if (name.isEmpty() || !IsNameStart(name[0]))
            return;
        // If any open branch is only possibly compiled, the constant gets an empty value, so
        // conditions that use it stay unknown instead of taking a value it might not have.
        const bool certain = std::all_of(mBlocks.begin(), mBlocks.end(), [](const Block &b) { return b.certain; });
        mModule.Define(name,
                       certain ? EvaluateCondition(definition.sliced(equals + 1), mModule, mProject) : CompileValue());
    }
}

bool VbStatementReader::Next(Statement &statement)
{
    // conditional is set here and again at the first token, because directive lines read on the
    // way can change mBlocks.
    statement.tokens.clear();
    statement.startsLine = mLineStarts;
    statement.endsInColon = false;
    statement.conditional = !mBlocks.empty();
    // ReadLine can finish a line with no tokens (a comment, directive or dead line) or continue to
    // the next line, so the loop returns only on a statement end that has tokens.
    while (mLine < mEnd) {
        bool ended = false;
        ReadLine(statement, ended);
        if (ended) {
            if (!statement.tokens.empty())
                return true;
            // An empty statement ("::", a comment line): the next one starts where this stood.
            statement.startsLine = mLineStarts;
            statement.endsInColon = false;
        }
    }
    // Tokens gathered before the range ends, for example after a final " _", are still returned;
    // the result is false only when nothing was read.
    return !statement.tokens.empty();
}

// Each call handles at most one physical line. It either ends the statement (ended) or moves to
// the next line on a continuation with ended left false, so Next calls again.
void VbStatementReader::ReadLine(Statement &statement, bool &ended)
{
    const QStringView line = mSource.Line(mLine);
    const qsizetype n = line.size();
    // endLine finishes a logical line, so the next statement starts a line; continueLine only
    // advances, and the statement keeps growing.
    const auto endLine = [&] {
        ++mLine;
        mAt = 0;
        mLineStarts = true;
        ended = true;
    };
    const auto continueLine = [&] {
        ++mLine;
        mAt = 0;
    };

    // Inside a continued comment, the whole line belongs to the comment whatever it holds.
    if (mInComment) {
        // A comment goes on as long as its lines end in " _".
        if (EndsInContinuation(line)) {
            continueLine();
        } else {
            mInComment = false;
            endLine();
        }
        return;
    }
    qsizetype i = mAt;
    // Directives and dead lines are recognized only at the start of a physical line with no tokens
    // yet, so a '#' on a continued line is an ordinary token.
    if (i == 0 && statement.tokens.empty()) {
        qsizetype first = 0;
        while (first < n && IsBlank(line[first]))
            ++first;
        if (first < n && line[first] == u'#') {
            // #If, #Else, #End If, #Const: no statements, but which branches are compiled is kept.
            qsizetype word = first + 1;
            while (word < n && IsBlank(line[word]))
                ++word;
            Directive(line.sliced(word));
            endLine();
            return;
        }
        if (InDeadBranch()) {
            if (!mDead.empty() && mDead.back().end == mLine)
                ++mDead.back().end;
            else
                mDead.push_back({mLine, mLine + 1});
            endLine();
            return;
        }
    }
    // A token at the start of a continued line counts as after a blank.
    bool blank = i == 0;
    const auto add = [&](TokenKind kind, qsizetype begin, qsizetype length) {
        // Whether it stands inside an #If is known once the directive lines before it are read.
        if (statement.tokens.empty())
            statement.conditional = !mBlocks.empty();
        // blankBefore is true after a blank, at the start of a physical line, or for a statement's
        // first token.
        statement.tokens.push_back({kind, blank || statement.tokens.empty(), line.sliced(begin, length), mLine});
        blank = false;
    };
    const auto startComment = [&] {
        // A comment ending in " _" takes the next line as well.
        if (EndsInContinuation(line)) {
            mInComment = true;
            continueLine();
        } else {
            endLine();
        }
    };

    // Where the line has no "]" from on: a "[" there is no name, and is not searched again.
    qsizetype noCloseFrom = n;
    while (i < n) {
        if (statement.tokens.size() >= kMostTokens) {
            // No statement VB accepts is this long: the rest goes on as a statement of its own,
            // so that a line of millions of tokens costs a bounded statement at a time.
            mAt = i;
            mLineStarts = false;
            ended = true;
            return;
        }
        const QChar ch = line[i];
        if (IsBlank(ch)) {
            blank = true;
            ++i;
            continue;
        }
        if (ch == u'\'') {
            startComment();
            return;
        }
        if (ch == u'"') {
            // The scan runs to the closing quote, stepping over doubled quotes; an unclosed string
            // runs to the line end.
            qsizetype j = i + 1;
            while (j < n) {
                if (line[j] == u'"') {
                    if (j + 1 < n && line[j + 1] == u'"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // For the line "ab" the open quote is at 0 and j stops at 3, giving length 3 - 0 - 1 =
            // 2. i moves past the closing quote, or to n.
            add(TokenKind::String, i + 1, std::min(j, n) - i - 1);
            i = std::min(j + 1, n);
            continue;
        }
        if (ch == u':') {
            // ":=" (a named argument) stays a single Other token and does not split the statement.
            if (i + 1 < n && line[i + 1] == u'=') {
                add(TokenKind::Other, i, 2);
                i += 2;
                continue;
            }
            // Reading resumes after the ':', and the next statement does not start a line.
            mAt = i + 1;
            mLineStarts = false;
            statement.endsInColon = true;
            ended = true;
            return;
        }
        if (ch == u'_' && (i == 0 || IsBlank(line[i - 1])) && OnlyBlanksFrom(line, i + 1)) {
            continueLine();
            return;
        }
        if (IsNameStart(ch)) {
            qsizetype j = i + 1;
            while (j < n && IsNameCharacter(line[j]))
                ++j;
            // length leaves out any type character consumed below, so the token is the bare name
            // while i moves past it. "x$ = 1" gives Name "x"; in "a!b" the '!' is left for the
            // Bang case.
            const qsizetype length = j - i;
            // A type character ends the name unless a name goes on after it: "a!b" is a member
            // access, "a&b" a concatenation.
            if (j < n && IsTypeCharacter(line[j]) &&
                !(j + 1 < n && (IsNameCharacter(line[j + 1]) || line[j + 1] == u'[')))
                ++j;
            // Rem starts a comment only as a statement's first token and as a whole word, so
            // "Remark = 1" begins with a name.
            if (statement.tokens.empty() && IsKeyword(line.sliced(i, length), QLatin1StringView("REM")) &&
                (j >= n || !IsNameCharacter(line[j]))) {
                startComment();
                return;
            }
            add(TokenKind::Name, i, length);
            i = j;
            continue;
        }
        if (ch == u'[' && i < noCloseFrom) {
            const qsizetype close = line.indexOf(u']', i + 1);
            if (close < 0)
                noCloseFrom = i;
            // The text between the brackets becomes a Name with its blanks kept; "[]" gives an
            // empty name. With no "]", the "[" falls through to become an Other token.
            if (close > i) {
                add(TokenKind::Name, i + 1, close - i - 1);
                i = close + 1;
                continue;
            }
        }
        // A number starts with a digit, a '.' followed by a digit (".5"), or "&H"/"&O" followed by
        // a hex digit; a lone "&" stays an operator.
        if (IsDigit(ch) || (ch == u'.' && i + 1 < n && IsDigit(line[i + 1])) ||
            (ch == u'&' && i + 2 < n && QStringLiteral("HhOo").contains(line[i + 1]) && IsHexDigit(line[i + 2]))) {
            const qsizetype j = NumberEnd(line, i);
            add(TokenKind::Number, i, j - i);
            i = j;
            continue;
        }
        TokenKind kind = TokenKind::Other;
        switch (ch.unicode()) {
        case u'.':
            kind = TokenKind::Dot;
            break;
        case u'(':
            kind = TokenKind::Open;
            break;
        case u')':
            kind = TokenKind::Close;
            break;
        case u',':
            kind = TokenKind::Comma;
            break;
        case u'!':
            // '!' is a Bang only right after a token with no blank between, and with a name or '['
            // next: "rs!Field" qualifies, "rs !Field" does not.
            if (!blank && !statement.tokens.empty() && i + 1 < n && (IsNameStart(line[i + 1]) || line[i + 1] == u'['))
                kind = TokenKind::Bang;
            break;
        default:
            break;
        }
        add(kind, i, 1);
        ++i;
    }
    // Reaching the line end without a ':' or a continuation ends the statement.
    endLine();
}

namespace {

char16_t Folded(QChar ch)
{
    const char16_t unit = ch.unicode();
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
    return ch.toLower().unicode();
}

QStringView WithoutTypeCharacter(QStringView name)
{
    // Only one trailing type character is dropped: "x$" becomes "x".
    return !name.isEmpty() && IsTypeCharacter(name.back()) ? name.chopped(1) : name;
}

} // namespace

void FoldName(QStringView name, QString &out)
{
    name = WithoutTypeCharacter(name);
    // out is sized to the name and overwritten with one folded unit per character.
    out.resize(name.size());
    QChar *to = out.data();
    for (const QChar ch : name)
        *to++ = QChar(Folded(ch));
}

QString FoldedName(QStringView name)
{
    QString out;
    FoldName(name, out);
    return out;
}

QString StringText(QStringView literal)
{
    QString text = literal.toString();
    // Each doubled quote becomes one quote: a""b gives a"b.
    text.replace(QLatin1StringView("\"\""), QLatin1StringView("\""));
    return text;
}

std::uint32_t FoldedNames::Hash(QStringView name)
{
    // The hash is taken over folded units, so "Abc" and "abc" hash alike and Find can hash a name
    // as written against hashes stored for folded text.
    std::uint32_t hash = 2166136261u;
    for (const QChar ch : name) {
        hash ^= Folded(ch);
        hash *= 16777619u;
    }
    return hash;
}

bool FoldedNames::Equal(QStringView name, QStringView folded)
{
    // Only name is folded here; folded already holds stored folded text.
    if (name.size() != folded.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (Folded(name[i]) != folded[i].unicode())
            return false;
    }
    return true;
}

int FoldedNames::Find(QStringView name) const
{
    // A set that was never added to has no slots, so nothing is found.
    if (mSlots.empty())
        return -1;
    name = WithoutTypeCharacter(name);
    const std::uint32_t hash = Hash(name);
    // The slot count is a power of two (16, doubled by Grow), so hash & mask picks a slot and
    // probing wraps. Because the table is at most half full, a -1 slot is always reached and the
    // loop ends.
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::int32_t number = mSlots[slot];
        if (number < 0)
            return -1;
        if (mHashes[static_cast<std::size_t>(number)] == hash && Equal(name, Name(number)))
            return number;
    }
}

int FoldedNames::Add(QStringView name)
{
    return Insert(WithoutTypeCharacter(name));
}

int FoldedNames::AddFolded(QStringView folded)
{
    // No type character is removed: the text is taken as another set's Name.
    return Insert(folded);
}

// Adds a name without a type character, or finds it.
int FoldedNames::Insert(QStringView name)
{
    if (!mSlots.empty()) {
        const std::uint32_t hash = Hash(name);
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::int32_t number = mSlots[slot];
            if (number < 0)
                break;
            if (mHashes[static_cast<std::size_t>(number)] == hash && Equal(name, Name(number)))
                return number;
        }
    }
    // Growing happens before inserting, so the table stays at most half full. The first insert
    // finds no slots, since (0 + 1) * 2 > 0, and gets 16. With 8 names, (8 + 1) * 2 = 18 > 16, so
    // 32 slots are made.
    if ((mHashes.size() + 1) * 2 > mSlots.size())
        Grow();
    const int number = static_cast<int>(mHashes.size());
    for (const QChar ch : name)
        mChars.push_back(Folded(ch));
    // mStart begins with 0, so pushing the end offset gives name n the range [mStart[n], mStart[n
    // + 1]).
    mStart.push_back(static_cast<std::uint32_t>(mChars.size()));
    mHashes.push_back(Hash(name));
    const std::size_t mask = mSlots.size() - 1;
    std::size_t slot = mHashes.back() & mask;
    while (mSlots[slot] >= 0)
        slot = (slot + 1) & mask;
    mSlots[slot] = number;
    return number;
}

void FoldedNames::Grow()
{
    // All numbers are placed again from the stored hashes; no name is hashed again.
    mSlots.assign(std::max<std::size_t>(16, mSlots.size() * 2), -1);
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t number = 0; number < mHashes.size(); ++number) {
        std::size_t slot = mHashes[number] & mask;
        while (mSlots[slot] >= 0)
            slot = (slot + 1) & mask;
        mSlots[slot] = static_cast<std::int32_t>(number);
    }
}
