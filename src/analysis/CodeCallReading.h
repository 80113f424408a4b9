#pragma once

#include "analysis/CallRelation.h"
#include "analysis/References.h"

#include "vb/CodeModel.h"

#include <QString>

#include <span>
#include <vector>

class ProcedureList;
struct CallReadingInput;
struct MemberFacts;

// Whether a use runs the procedure it names: a call, and any use of a property but its address.
bool RunsTarget(UseKind kind);
// Which accessor a listed procedure is: 0 for a Sub, Function or Event, then 1, 2, 3 for Get, Let
// and Set; from a declaration's kind, or from the accessor written after "/" in a list item's name.
std::uint64_t AccessorNumber(DeclarationKind kind);
std::uint64_t AccessorNumber(QStringView written);
// Per declaration of the model, the procedure-list index of the item it is, or -1: a listed Sub,
// Function, Event or property accessor is its member's declaration of that name and accessor (both
// bodies of one declared twice under #If are the one item's). memberKeys: each model member's key.
std::vector<std::int32_t> ListIndexOfDeclarations(const CodeModel &model, const ProcedureList &procedures,
                                                  std::span<const QString> memberKeys);
// Each member's key, in the members' order: the memberKeys of ListIndexOfDeclarations.
std::vector<QString> MemberKeysOf(std::span<const MemberFacts> members);

// Calls and references worked out from the code model (vb/CodeModel.h): every member read once
// into declarations and uses of names, each use resolved as VB resolves it.

// The reading of calls as code ("字句解析"): A calls B when some use inside A's body that runs
// what it names (a call, a Function or Property named before ".", a property read or assigned)
// resolves to B.
CallRelation ReadCallsAsCode(const CallReadingInput &input);

// Where the code names each declaration and procedure node of the tree: every use of a name that
// resolves to one (a property's accessor that the use runs: its Get where it is read, its Let or
// Set where it is assigned; an Enum member's place is its Enum's).
References ReadReferences(const CallReadingInput &input);
