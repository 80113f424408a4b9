/*
 * Tells whether a name is one of VB's reserved words, ignoring ASCII case, and hands out the list
 * of words to highlight. The reserved words are indexed once, on the first call, by first letter
 * with one bit per word length. That lets IsReservedWord turn most names away before it compares
 * any characters.
 */
#include "vb/Keywords.h"

#include <cstring>
#include <vector>

namespace {

// In upper case, as IsReservedWord compares them.
const char *const kReservedWords[] = {
    "ADDRESSOF",  "AND",      "AS",         "BYREF",    "BYVAL",   "CALL",       "CASE",       "CONST",    "DECLARE",
    "DIM",        "DO",       "EACH",       "ELSE",     "ELSEIF",  "EMPTY",      "END",        "ENUM",     "EQV",
    "EVENT",      "EXIT",     "FALSE",      "FOR",      "FRIEND",  "FUNCTION",   "GLOBAL",     "GOSUB",    "GOTO",
    "IF",         "IMP",      "IMPLEMENTS", "IN",       "IS",      "LET",        "LIKE",       "LOOP",     "ME",
    "MOD",        "NEW",      "NEXT",       "NOT",      "NOTHING", "NULL",       "ON",         "OPTIONAL", "OR",
    "PARAMARRAY", "PRESERVE", "PRIVATE",    "PROPERTY", "PUBLIC",  "RAISEEVENT", "REDIM",      "RESUME",   "RETURN",
    "SELECT",     "SET",      "STATIC",     "STEP",     "STOP",    "SUB",        "THEN",       "TO",       "TRUE",
    "TYPE",       "TYPEOF",   "UNTIL",      "WEND",     "WHILE",   "WITH",       "WITHEVENTS", "XOR",
};
// The longest reserved word has ten letters (IMPLEMENTS, PARAMARRAY). Keeping lengths this small
// also keeps every length bit within a 32-bit mask.
constexpr std::size_t kLongestWord = 10;

// A different set from the reserved words: it adds type names such as Long and String, and lacks
// words such as Empty and Null.
const char *const kHighlighted[] = {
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

// The reserved words by first letter, and per letter the lengths its words have: most names (a
// letter and a length no word has) are refused at one look, since every name of a walk is asked.
struct ReservedIndex {
    std::vector<const char *> byLetter[26];
    // Bit L is set when some word of that letter has L letters. For A (ADDRESSOF, AND, AS) that is
    // bits 9, 3 and 2.
    std::uint32_t lengths[26] = {};
    ReservedIndex()
    {
        for (const char *word : kReservedWords) {
            // Every word starts with an upper-case A to Z, so the index is always 0 to 25.
            const auto letter = static_cast<std::size_t>(word[0] - 'A');
            byLetter[letter].push_back(word);
            lengths[letter] |= 1u << std::strlen(word);
        }
    }
};

// ASCII letters only: any other character is returned unchanged and so never matches a word.
char16_t Upper(char16_t ch)
{
    return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - (u'a' - u'A')) : ch;
}

} // namespace

bool IsReservedWord(QStringView word)
{
    // Built once, on the first call.
    static const ReservedIndex index;
    const auto length = static_cast<std::size_t>(word.size());
    // No reserved word is shorter than two letters or longer than kLongestWord.
    if (length < 2 || length > kLongestWord)
        return false;
    const char16_t first = Upper(word[0].unicode());
    if (first < u'A' || first > u'Z')
        return false;
    const auto letter = static_cast<std::size_t>(first - u'A');
    // "Apple" is turned away here: A has no five-letter word.
    if (!(index.lengths[letter] & (1u << length)))
        return false;
    // Comparison starts at the second character, since the bucket already matched the first. A
    // match needs the name and the candidate to end together, so "AN" does not match "AND".
    for (const char *candidate : index.byLetter[letter]) {
        std::size_t i = 1;
        while (i < length && candidate[i] != '\0' &&
               Upper(word[static_cast<qsizetype>(i)].unicode()) == static_cast<char16_t>(candidate[i]))
            ++i;
        if (i == length && candidate[i] == '\0')
            return true;
    }
    return false;
}

// The span covers the static array, so it stays valid for the life of the program.
std::span<const char *const> HighlightedWords()
{
    return kHighlighted;
}
