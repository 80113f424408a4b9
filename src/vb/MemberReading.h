#pragma once

#include "vb/CodeModel.h"
#include "vb/Conditions.h"
#include "vb/Metrics.h"
#include "vb/Tokens.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// What reading one member's text alone gives, before it is joined with the other members of a load
// and its names resolved (vb/CodeModel.cpp): its declarations, every name its code uses with the
// role it plays in its statement, the names it enters in the lookup tables, and its facts and
// metrics, all numbered within the member. A reading depends on the member's kind, its text and
// its project's conditional arguments, and on nothing else: a load takes it as it is for every
// member of the same three (a language server re-reads the edited member alone, the window a
// member changed on disk).

// What a name token does in its statement, before it is known what it names.
enum class Role : std::uint8_t {
    Call,      // the statement's head: "Name args" or "Call Name(args)"
    Read,      // anywhere in an expression
    Write,     // the head assigned: "Name = ..."
    Set,       // the head of "Set Name = ..."
    Qualifier, // before "." or "!"
    Type,      // after As, New, Is, Implements
    AddressOf,
    RaiseEvent,
    Label,      // after GoTo, GoSub, Resume
    NameString, // a string literal
    ReDim,      // "ReDim x(...)": a variable resized, or a local declared when none is in scope
};

// A use before it is resolved: every name token of the code, since an unknown name still decides
// that what follows its "." is late bound.
struct RawUse {
    enum Flag : std::uint8_t {
        Indexed = 1,    // an argument list follows the name right away ("c(1)", "GetItems(2).Name")
        Enumerated = 2, // the value "For Each x In" walks
        WholeValue = 4, // the last name of the whole value a Let assigns ("x = obj", "x = a.b")
        Implements = 8, // the interface an "Implements" line names
    };
    std::int32_t member = 0; // joined: the member's number in the load; in a reading, 0
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::int32_t length = 0;
    std::int32_t scope = -1;     // the procedure, or -1
    std::int32_t name = -1;      // its number; -1 for a string naming no name
    std::int32_t qualifier = -1; // the raw use before its ".", or one of the two below
    Role role = Role::Read;
    std::uint8_t flags = 0;
    char16_t typeCharacter = 0; // written right after the name ($ % & ! # @), or 0

    bool Has(Flag flag) const { return (flags & flag) != 0; }
};
constexpr std::int32_t kBare = -1;             // no qualifier
constexpr std::int32_t kUnknownQualifier = -2; // after "." of something of no known type

// Lookup tables are keyed by where a name is declared and the name's number.
enum class Table : std::uint64_t {
    Local = 1,    // a procedure's parameters, locals and labels (scope: the procedure)
    Module = 2,   // a member's module-level names (scope: the member)
    Public = 3,   // the public names of a project's standard modules, and the Enums and Types its
                  // classes make public (scope: the project)
    Members = 4,  // a project's members by name (scope: the project)
    Fields = 5,   // a Type's fields, an Enum's members (scope: the Type or Enum)
    Exported = 6, // what a project's classes lend to the projects that use it, named without a
                  // qualifier there: public Enums and Types and their members, and every public
                  // member of a global class (scope: the project)
};

// A lookup table's key: the table, where the name is declared, the name's number.
inline std::uint64_t TableKey(Table table, std::int32_t scope, std::int32_t name)
{
    return static_cast<std::uint64_t>(table) << 60 |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(scope)) << 32 | static_cast<std::uint32_t>(name);
}

// A name entered in a lookup table.
struct TableEntry {
    Table table;
    std::int32_t scope; // in a reading: the declaration for Local and Fields, else 0
    std::int32_t name;
    std::int32_t declaration;
};

// "ReDim x(...) As T": the raw use of x and the type written.
struct ReDimType {
    std::int32_t raw;
    std::int32_t typeName;
    std::int32_t typeLibrary;
};

// "Attribute X.VB_UserMemId = n": a member the object's default call (0), For Each (-4) or the
// host runs without naming it.
struct DispatchId {
    std::int32_t declaration;
    std::int32_t id;
};

// A value given to a call or assigned to a member, as a whole: where an instance of the project's
// classes may be handed to code outside the project ("Suite.Add New Tests", "Set lib.Handler = Me").
struct ValueHandedOver {
    std::int32_t receiver; // the raw use of what is called or assigned
    std::int32_t value;    // the raw use of the value's last name ("Me", "T" of "New T", "b" of "a.b")
};

struct MemberReading {
    // What it was read from: a later load takes it for a member of the same three.
    MemberKind kind = MemberKind::Other;
    QString text; // shares the source's characters
    CompileConstants constants;
    bool measured = false; // metrics were counted

    FoldedNames names;
    std::vector<Declaration> declarations; // parent and names numbered here
    std::vector<RawUse> raw;
    std::vector<TableEntry> entries;
    std::vector<ReDimType> reDims;
    std::vector<DispatchId> dispatchIds;
    std::vector<ValueHandedOver> handedOver;
    std::vector<LineRange> deadLines; // branches of #If never compiled
    MemberTraits traits;
    CodeMetrics metrics; // when measured: member 0, declarations numbered here

    // Whether a member of that kind, text and project arguments reads as this (and is measured
    // when that is asked).
    bool IsReadingOf(MemberKind otherKind, const QString &otherText, const CompileConstants &otherConstants,
                     bool measure) const;
};

// Reads a member's source; constants: its project's conditional arguments (none: null).
std::shared_ptr<const MemberReading> ReadMember(MemberKind kind, const SourceText &source,
                                                const CompileConstants *constants, bool measure);
