/*
 * Colours Visual Basic text one block (line) at a time. The constructor builds one
 * case-insensitive regular expression from the key word list and sets up three character formats.
 * highlightBlock first finds the string literals and where a comment starts, colours key words
 * only in the code before the comment, then paints the strings and the comment over them. In
 * on-demand mode highlightBlock does nothing unless ColourBlocks is re-highlighting a block, and
 * mColoured marks by block number which blocks are done, so each is coloured once until
 * SetColourOnDemand clears the marks.
 */
#include "widgets/VbSyntaxHighlighter.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// All these words are joined into one alternation, so adding a word here is enough to colour it.
const char *const kKeywords[] = {
    "AddressOf",  "And",      "As",      "Boolean",  "ByRef",  "Byte",       "ByVal",  "Call",       "Case",
    "Const",      "Currency", "Date",    "Declare",  "Dim",    "Do",         "Double", "Each",       "Else",
    "ElseIf",     "End",      "Enum",    "Eqv",      "Erase",  "Event",      "Exit",   "False",      "For",
    "Friend",     "Function", "Get",     "GoSub",    "GoTo",   "If",         "Imp",    "Implements", "In",
    "Integer",    "Is",       "Let",     "Lib",      "Like",   "Long",       "Loop",   "Me",         "Mod",
    "New",        "Next",     "Not",     "Nothing",  "Object", "On",         "Option", "Optional",   "Or",
    "ParamArray", "Preserve", "Private", "Property", "Public", "RaiseEvent", "ReDim",  "Resume",     "Return",
    "Select",     "Set",      "Single",  "Static",   "Step",   "Stop",       "String", "Sub",        "Then",
    "To",         "True",     "Type",    "TypeOf",   "Until",  "Variant",    "Wend",   "While",      "With",
    "WithEvents", "Xor",
};

} // namespace

VbSyntaxHighlighter::VbSyntaxHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    QStringList words;
    for (const char *word : kKeywords)
        words.append(QString::fromLatin1(word));
    // The group makes the \b on both sides apply to every alternative, so "Dim" matches in "Dim x"
    // but not in "Dimension"; with the case option, "dim" and "DIM" match too.
    mKeyword = QRegularExpression(QStringLiteral("\\b(%1)\\b").arg(words.join(u'|')),
                                  QRegularExpression::CaseInsensitiveOption);
    mKeywordFormat.setForeground(QColor(0x00, 0x00, 0xA0));
    mKeywordFormat.setFontWeight(QFont::DemiBold);
    mStringFormat.setForeground(QColor(0xA0, 0x30, 0x00));
    mCommentFormat.setForeground(QColor(0x00, 0x80, 0x00));
}

void VbSyntaxHighlighter::SetColourOnDemand(bool onDemand)
{
    mOnDemand = onDemand;
    // Clearing the marks means that after any switch every block must be requested again through
    // ColourBlocks.
    mColoured.clear();
}

void VbSyntaxHighlighter::ColourBlocks(int first, int last)
{
    // Outside on-demand mode QSyntaxHighlighter already colours every block itself, so there is
    // nothing to do.
    if (!mOnDemand || !document())
        return;
    // The marks are resized to the current block count on each call, so blocks added since the
    // last call start unmarked; the marks are kept by block number only.
    mColoured.resize(static_cast<std::size_t>(document()->blockCount()));
    // last is capped at the final block and first is raised to 0; if first lies past the end,
    // findBlockByNumber gives an invalid block and the loop does not run.
    last = std::min(last, document()->blockCount() - 1);
    QTextBlock block = document()->findBlockByNumber(std::max(0, first));
    for (; block.isValid() && block.blockNumber() <= last; block = block.next()) {
        const auto number = static_cast<std::size_t>(block.blockNumber());
        if (mColoured[number])
            continue;
        mColoured[number] = true;
        // mColouring lets highlightBlock through for this one rehighlightBlock call only, and it
        // is reset straight away.
        mColouring = true;
        rehighlightBlock(block);
        mColouring = false;
    }
}

void VbSyntaxHighlighter::highlightBlock(const QString &text)
{
    // Returning before any setFormat leaves the block with no formats from this pass.
    if (mOnDemand && !mColouring)
        return;
    // Strings and the comment first: key words inside them are no key words.
    qsizetype comment = -1;
    // Start and length of each string literal; the closing quote is included when there is one.
    std::vector<std::pair<qsizetype, qsizetype>> strings;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Example: in x = "a""b" & y the quote at 4 starts the string; at 6 a second quote
        // follows, so end jumps to 8; the quote at 9 closes it, giving (4, 6).
        if (c == u'"') {
            // A doubled quote stands for one quote inside the string.
            qsizetype end = i + 1;
            while (end < text.size()) {
                if (text.at(end) == u'"') {
                    if (end + 1 < text.size() && text.at(end + 1) == u'"') {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // An unclosed string runs to the end of the line, because end stops at text.size().
            strings.emplace_back(i, std::min(end + 1, text.size()) - i);
            // The loop's ++i then resumes after the closing quote, so an apostrophe inside a
            // string never starts a comment.
            i = end;
        } else if (c == u'\'') {
            comment = i;
            break;
        }
    }
    const QStringView trimmed = QStringView(text).trimmed();
    // "Rem" counts only as the whole trimmed line or followed by a space at its start, so "Remark
    // = 1" stays code.
    if (comment < 0 && (trimmed.compare(QLatin1String("Rem"), Qt::CaseInsensitive) == 0 ||
                        trimmed.startsWith(QLatin1String("Rem "), Qt::CaseInsensitive)))
        comment = text.indexOf(trimmed.first(3));
    const qsizetype code = comment < 0 ? text.size() : comment;
    // Key words are searched only before the comment; the string formats applied afterwards
    // overwrite any key word found inside a literal.
    for (auto it = mKeyword.globalMatch(QStringView(text).first(code)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()), mKeywordFormat);
    }
    for (const auto &[start, length] : strings)
        setFormat(static_cast<int>(start), static_cast<int>(length), mStringFormat);
    if (comment >= 0)
        setFormat(static_cast<int>(comment), static_cast<int>(text.size() - comment), mCommentFormat);
}
