#pragma once

#include <QStringView>

#include <span>

// The words of VB6 that the code model, the text rule's declaration scanner and the source pane's
// highlighter read as the language's own, in one table.

// The reserved words: statements, operators and declarations, never a name of the code (a name
// after "." may still be one: obj.Type). Whether a token is one is decided by its own text.
bool IsReservedWord(QStringView word);

// The words the source pane shows as keywords, in their usual letter case: the reserved words and
// the type names and the words that only certain statements reserve (Get, Lib, Optional, ...).
std::span<const char *const> HighlightedWords();
