#pragma once

#include "analysis/ProcedureList.h"
#include "base/LineWalk.h"
#include "base/SourceText.h"
#include "project/NodeLines.h"
#include "project/Problem.h"
#include "project/ProjectTree.h"
#include "project/ViewSwitches.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <span>

struct Declaration;

// Where one scan puts what it finds.
struct ScanTarget {
    ProjectTree &tree;
    ProcedureList &procedures;
    ProblemList &problems;
    const ViewSwitches &switches;
    // Where each declaration node's line is recorded (1-based), when given.
    NodeLines *declarationLines = nullptr;
    // False when nothing will read the bodies (a declarations-only load): the tree then keeps no
    // source, which can go as soon as its member has been scanned.
    bool keepBodies = true;
    // False when nothing will read the procedure list: no item is added to it.
    bool listProcedures = true;
};

// Records the declarations of one member's source lines: a node under the member node for each,
// a procedure-list item for each Sub and Function, and each Sub's and Function's body (the range
// of its lines, ProjectTree::Body). The tree keeps the source while it has bodies in it. memberKind is the upper-case
// kind word of the member ("MODULE", "FORM", ...); fileName names the file in problem records.
void ScanDeclarations(const ScanTarget &target, NodeIndex memberNode, const QString &memberKind,
                      const std::shared_ptr<const SourceText> &source, const QString &fileName);
// The same for lines already split.
void ScanDeclarations(const ScanTarget &target, NodeIndex memberNode, const QString &memberKind,
                      const QStringList &lines, const QString &fileName);

// The same from the declarations the code model read in the member's statements (under the code
// reading): a one-line procedure, a Static Function or a declaration after a tab is there, a Type's
// field named like a keyword is not a procedure, and each name of a list has a node. No body is
// kept: nothing reads bodies as text under that reading.
void ScanDeclarations(const ScanTarget &target, NodeIndex memberNode, const QString &memberKind,
                      const SourceText &source, std::span<const Declaration> declarations, const QString &fileName);

// The line without leading and trailing spaces and without everything from its first apostrophe.
QString StripComment(QStringView line);

// Whether a source line ends a procedure: its code (what stands before its first apostrophe) holds
// ending ("end sub", "end function", "end property": "end " and a word in lower case) in any
// letter case.
bool EndsProcedure(QStringView line, QLatin1StringView ending);
// Moves walk from its line on to the first line that ends a procedure as EndsProcedure tells, or
// to the end.
void FindProcedureEnd(LineWalk &walk, QLatin1StringView ending);
