#pragma once

#include "vb/Tokens.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class SourceText;
struct CodeMetrics;

// The code model of a project or group: every declaration its code makes and every use of a
// declared name, read in one walk over each member's statements and resolved as VB resolves names.
// Calls, references, definitions and unused code are all worked out from it (analysis/), so they
// cannot disagree.

// What kind of member a file is, as far as names go: a standard module's public names are the
// project's; a class, form or user control is named through a qualifier or a variable of its type.
enum class MemberKind : std::uint8_t { Module, Class, Form, UserControl, Other };
// The kind of member of an upper-case kind word of a project file's line ("MODULE", "CLASS", ...).
MemberKind MemberKindOf(QStringView kindWord);

class CompileConstants;

// One member to read: the name its project's code uses for it, its project and its source.
struct CodeMemberInput {
    QString name;    // the member's name, as its key says it without a group's prefix
    int project = 0; // in the load's order
    MemberKind kind = MemberKind::Other;
    const SourceText *source = nullptr; // null: the file was not read
    // The project's conditional arguments (the project file's CondComp), or null for none.
    const CompileConstants *constants = nullptr;
};

// One project of the load: its Name, and the projects of the group whose classes it may use (the
// components it references).
struct CodeProjectInput {
    QString name;
    std::vector<std::int32_t> uses;
};

enum class DeclarationKind : std::uint8_t {
    Member, // a module, class, form or user control (by its name and its VB_Name)
    Sub,
    Function,
    PropertyGet,
    PropertyLet,
    PropertySet,
    Variable, // a module-level variable (WithEvents ones too)
    Constant, // module-level or local
    Declare,  // an API declaration
    Type,
    Field, // a field of a Type
    Enum,
    EnumMember,
    Event,
    Control, // "Begin Lib.T Name" of a form's or user control's designer block
    Parameter,
    Local, // Dim, Static or ReDim inside a procedure
    Label, // a line label or line number inside a procedure
};

// The word a property's key ends in ("Count/Get"): Get, Let or Set; empty for any other kind.
QLatin1StringView AccessorName(DeclarationKind kind);

enum class Scope : std::uint8_t { Implicit, Public, Private, Friend };

struct Declaration {
    DeclarationKind kind = DeclarationKind::Local;
    Scope scope = Scope::Implicit;
    bool isStatic = false; // "Static Function", "Static x"
    bool withEvents = false;
    bool isNew = false;       // "As New T"
    bool conditional = false; // declared inside an #If block: it may be declared again in another
    bool isArray = false;     // "x() As T", "x(10)", a parameter "a() As T", a local ReDim declares
    // The type character written after its name ("$" of "Function Name$()"), or 0.
    std::uint8_t typeCharacter = 0;
    std::int32_t member = 0;
    // The enclosing declaration: the procedure of a parameter, local or label, the Type of a
    // field, the Enum of a member; -1 at module level.
    std::int32_t parent = -1;
    std::int32_t name = -1; // its number in CodeModel::Names()
    std::int32_t line = 0;  // where its name stands, from 0, as written (with a type character)
    std::int32_t column = 0;
    std::int32_t length = 0;
    // Where the statement that declares it begins (its scope word, Dim, Sub, ...).
    std::int32_t startLine = 0;
    std::int32_t startColumn = 0;
    // A procedure, Type or Enum: the line that ends it (from 0).
    std::int32_t endLine = 0;
    // "As [New] Library.T", a function's or Property Get's return type: name numbers, -1 for none.
    std::int32_t typeName = -1;
    std::int32_t typeLibrary = -1;

    bool IsProcedure() const
    {
        return kind == DeclarationKind::Sub || kind == DeclarationKind::Function || IsProperty();
    }
    bool IsProperty() const
    {
        return kind == DeclarationKind::PropertyGet || kind == DeclarationKind::PropertyLet ||
               kind == DeclarationKind::PropertySet;
    }
    // Public to other members: what a qualifier or another module may name.
    bool IsPrivate() const;
};

enum class UseKind : std::uint8_t {
    Call,      // a Sub or Function run, or a Function or Property Get named before "."
    Read,      // a value read (a property read calls its Get)
    Write,     // assigned: "x = ...", "obj.Count = 3" (calls the Let), "ReDim x(...)", "For x = ..."
    Set,       // "Set x = ...", "Set obj.Items = c" (calls the Set)
    Qualifier, // a member's or variable's name before "."
    Type,      // "As T", "New T", "TypeOf x Is T", "Implements T"
    AddressOf, // the address taken: run later by the system, as a handler is
    RaiseEvent,
    NameString, // a string that is some procedure's whole name, as CallByName takes it
    Label,      // "GoTo L", "On Error GoTo L", "Resume L"
};

// What a use resolves to: one declaration, a set of namesakes (a bare name that public procedures
// of several modules answer to), or nothing known (late bound: a member of an object of unknown
// type, a name in a string).
struct UseTarget {
    std::int32_t value = -1; // >= 0: a declaration; <= -2: namesake set -2 - value; -1: late bound
    static UseTarget Declaration(std::int32_t d) { return {d}; }
    static UseTarget Set(std::int32_t s) { return {-2 - s}; }
    bool IsDeclaration() const { return value >= 0; }
    bool IsSet() const { return value <= -2; }
    bool IsLateBound() const { return value == -1; }
    std::int32_t SetNumber() const { return -2 - value; }
};

struct Use {
    std::int32_t member = 0;
    std::int32_t line = 0; // from 0
    std::int32_t column = 0;
    std::int32_t length = 0;
    std::int32_t scope = -1; // the procedure it stands in, -1 at module level
    std::int32_t name = -1;  // its name's number
    UseTarget target;
    UseKind kind = UseKind::Read;
    // Its qualifier's value comes from code run for it: a Function or Property Get named before
    // ".", or a link after one ("GetActiveImage.MainSelection.Mask": MainSelection and Mask).
    bool throughChain = false;
    // It runs a member the code does not name: an object's default member ("c(1)", "x = obj"), or
    // the enumerator For Each calls; its place is the object's name.
    bool unnamed = false;
};

// Where an instance of one of the project's classes, forms or user controls is handed to code
// outside the project (an argument of a member of an object of unknown type, or assigned to such a
// member): that code may call any of its public members by name.
struct HandedOut {
    std::int32_t member = 0; // the class whose instance leaves
    std::int32_t placeMember = 0;
    std::int32_t line = 0; // from 0
};

// What a member's code says of the member as a whole.
struct MemberTraits {
    bool optionExplicit = false;  // "Option Explicit"
    bool globalNameSpace = false; // "Attribute VB_GlobalNameSpace = True": a global class
};

struct MemberReading;

class CodeModel final {
public:
    const FoldedNames &Names() const { return mNames; }
    const std::vector<Declaration> &Declarations() const { return mDeclarations; }
    const Declaration &DeclarationAt(std::int32_t d) const { return mDeclarations[static_cast<std::size_t>(d)]; }
    // Every use, member by member in the order the code holds them.
    const std::vector<Use> &Uses() const { return mUses; }
    // The declarations of a namesake set, ascending.
    std::span<const std::int32_t> SetMembers(std::int32_t set) const;
    int SetCount() const { return static_cast<int>(mSetStart.size()) - 1; }
    // Whether a "Attribute X.VB_UserMemId" line makes the declaration a member the host or the
    // object's default call runs without naming it.
    bool IsCalledUnnamed(std::int32_t declaration) const;
    // What a member's code says of it as a whole (Option Explicit, a global class).
    const MemberTraits &TraitsOf(std::int32_t member) const;
    // The lines of a member never compiled (branches of #If known false), in order.
    std::span<const LineRange> DeadLinesOf(std::int32_t member) const;
    // Per class, form or user control whose instances code hands outside the project: the first
    // place it does so, by member.
    const std::vector<HandedOut> &HandedOutInstances() const { return mHandedOut; }

private:
    friend class CodeModelBuilder;
    friend class NameResolver;
    FoldedNames mNames;
    std::vector<Declaration> mDeclarations;
    std::vector<Use> mUses;
    std::vector<std::int32_t> mSetStart{0};
    std::vector<std::int32_t> mSetItems;
    std::vector<std::int32_t> mCalledUnnamed; // sorted
    // By member.
    std::vector<MemberTraits> mTraits;
    std::vector<std::vector<LineRange>> mDeadLines;
    std::vector<HandedOut> mHandedOut;
};

// The member readings of a load (vb/MemberReading.h), kept for a later load of mostly the same
// texts: by the member's project and name.
class CodeReadings final {
public:
    void Keep(std::int32_t project, const QString &member, std::shared_ptr<const MemberReading> reading);
    // The reading kept for that member, or null.
    std::shared_ptr<const MemberReading> Find(std::int32_t project, const QString &member) const;

private:
    static QString Key(std::int32_t project, const QString &member);
    QHash<QString, std::shared_ptr<const MemberReading>> mByMember;
};

// Builds the model member by member, as a load reads them: each member's code is read once when it
// is added into a reading of its own (vb/MemberReading.h), joined at once to the model's
// declarations, names and tables, so its declarations are known at once; the names its code uses
// are resolved when every member has been read (a body may name what a later member declares).
//
// A builder given the readings an earlier one kept takes each member's reading from there when its
// kind, text and project arguments are the same (the reading depends on nothing else): a member
// changed in an editor is read alone, then every use of the project is resolved again, and the
// model is the one a reading of every member makes, number for number.
class CodeModelBuilder final {
public:
    CodeModelBuilder();
    ~CodeModelBuilder();
    CodeModelBuilder(const CodeModelBuilder &) = delete;
    CodeModelBuilder &operator=(const CodeModelBuilder &) = delete;

    // Counts the metrics and constructs of vb/Metrics.h into metrics as members are added (in the
    // same reading); asked before the first member, metrics living until Finish.
    void CountMetrics(CodeMetrics &metrics);
    // Asked before the first member: Finish keeps every member's reading (KeptReadings).
    void KeepReadings();
    // Asked before the first member: the readings of an earlier builder to take members from.
    void ReuseReadings(std::shared_ptr<const CodeReadings> earlier);
    // Members are numbered in the order they are added. The source must live until Finish.
    void AddMember(const CodeMemberInput &member);
    // The declarations of the member added last, in the order its code holds them.
    std::span<const Declaration> LastMember() const;
    // Resolves every use; the builder is spent (nothing may be added or asked after).
    CodeModel Finish(std::span<const CodeProjectInput> projects);
    // After Finish, when KeepReadings asked: the readings of its members; else null.
    std::shared_ptr<const CodeReadings> KeptReadings() const { return mKept; }
    // How many members were taken from the earlier readings rather than read.
    int TakenReadings() const { return mTaken; }

private:
    std::unique_ptr<struct JoinedCode> mJoined;
    CodeMetrics *mMetrics = nullptr;
    std::shared_ptr<CodeReadings> mKept;
    std::shared_ptr<const CodeReadings> mEarlier;
    std::size_t mLastMemberFirst = 0;
    int mTaken = 0;
    std::vector<std::int32_t> mNameMap; // per name of the reading joined: its number in the model
};
