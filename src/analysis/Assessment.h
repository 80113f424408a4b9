#pragma once

#include "project/ProjectTree.h"
#include "vb/Metrics.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

class CodeModel;
class CrossReference;
class NodeLines;
class ProcedureList;
struct MemberFacts;

// One view of what a project is made of and what moving or cleaning it up will cost: its size,
// its controls, components and API declarations, the constructs that need work, and its dead weight.
// Worked out once at the end of a load that measured (LoadOptions::measure); the window's
// "プロジェクトの概要" and kestrune-report --assessment show it.

// Where something stands: a member's line, or a project file's line.
struct AssessmentPlace {
    QString nodeKey;    // the member's (or the project's) node key
    QString file;       // the file, relative to the loaded project's folder, with "/"
    int line = 0;       // from 1
    int procedure = -1; // the procedure-list index of the procedure it stands in
};

// The constructs counted, in the order they are listed.
enum class AssessedConstruct : std::uint8_t {
    GoSub,
    GoTo,
    OnErrorResumeNext,
    OnErrorGoTo,
    UntypedVariable,
    VariantVariable,
    AsObject,
    CreateObject,
    DefaultInstance, // a form named as an object: frmMain.Show
    DefType,
    OptionBase1,
    FixedString,
    Pointer,
    CopyMemory, // a Declare of CopyMemory, RtlMoveMemory and the like
    Dde,
    DataControl,
    DaoRdo, // a Reference= to DAO or RDO
    Printer,
};
inline constexpr int kAssessedConstructCount = static_cast<int>(AssessedConstruct::Printer) + 1;
// Its name as the assessment lists it, in Japanese (the window translates it).
const char *AssessedConstructName(AssessedConstruct construct);

struct Assessment {
    struct Size {
        QString project;                                    // the project's Name, or "合計" for a group's total
        std::vector<std::pair<QString, int>> membersByKind; // "MODULE", "FORM", ... in first-met order
        int members = 0;
        std::int64_t lines = 0; // of the member files
        std::int64_t codeLines = 0;
        std::int64_t commentLines = 0;
        int procedures = 0;
        int declarations = 0; // module-level: variables, constants, Declares, Types, Enums, Events
        int forms = 0;
        int controls = 0;
    };
    std::vector<Size> sizes; // each project in the load's order, then for a group the total

    struct MemberSums {
        QString key;
        QString kind;
        AssessmentPlace place;
        int project = 0;
        int lines = 0; // of its file
        int procedures = 0;
        int codeLines = 0;
        int commentLines = 0;
        int complexity = 0;     // the sum of its procedures'
        int mostComplexity = 0; // its most complex procedure's
    };
    std::vector<MemberSums> members; // the most lines first

    // Procedure-list indexes: the largest (行数) and the most complex (複雑度), at most kTop each.
    static constexpr int kTop = 20;
    std::vector<int> largest;
    std::vector<int> mostComplex;
    // How many procedures have a 複雑度 in each band of kComplexityBands (1-5, 6-10, 11-20, 21-50, 51-).
    static constexpr int kComplexityBands[] = {1, 6, 11, 21, 51};
    std::vector<int> complexityHistogram;

    struct ControlType {
        QString type; // "VB.TextBox"
        QStringList forms;
        std::vector<AssessmentPlace> places;
    };
    std::vector<ControlType> controls; // the most used first

    struct Component {
        int project = 0;
        QString projectName;    // the name of the project whose file has the line
        bool reference = false; // Reference= (a type library); else Object= (a control library)
        // "*\A" and the path of a project file: a project (of the group, or on disk) rather than a
        // registered library; its description is that project's name.
        bool projectFile = false;
        QString line; // the project file's line as written
        QString guid;
        QString version;
        QString file;
        QString description;
        bool found = false; // the file exists on this machine
        int uses = -1;      // Object=: the forms that name it; -1 where not known
        AssessmentPlace place;
    };
    std::vector<Component> components;

    struct Declared {
        QString name;
        QString alias;
        AssessmentPlace place;
        QStringList callers; // procedure keys
    };
    struct Library {
        QString name; // as the first Declare of it writes it
        std::vector<Declared> declares;
    };
    std::vector<Library> libraries; // the most Declares first

    struct ConstructCount {
        AssessedConstruct construct = AssessedConstruct::GoTo;
        std::vector<AssessmentPlace> places;
    };
    std::vector<ConstructCount> constructs; // every construct, in AssessedConstruct's order

    struct Unused {
        QString key;
        AssessmentPlace place;
        int lines = 0; // what deleting it saves
    };
    std::vector<Unused> unusedProcedures;
    std::vector<Unused> unusedDeclarations;
};

// A project of the load as the assessment reads it.
struct AssessedProject {
    QString name; // its Name line, or its file's base name
    QString path; // its project file, absolute
    QString key;  // its top-level node's key
    QStringList lines;
};

struct AssessmentInput {
    const ProjectTree &tree;
    const ProcedureList &procedures;
    const CrossReference &xref;
    std::span<const MemberFacts> members; // in the code model's order
    const CodeModel &model;
    const CodeMetrics &metrics;
    std::span<const std::int32_t> listIndex;            // per declaration: its procedure-list index, or -1
    std::span<const ProcedureMetrics> procedureMetrics; // per procedure-list index
    std::span<const NodeIndex> unusedDeclarations;
    const NodeLines &lines; // the declarations' lines
    std::span<const AssessedProject> projects;
    QString folder; // the loaded project's folder, which places are relative to
};

Assessment Assess(const AssessmentInput &input);

// A component line of a project file: "Object={GUID}#2.0#0; FILE.OCX",
// "Reference=*\G{GUID}#2.0#0#PATH#DESCRIPTION", or a project's "Reference=*\A..\Lib\Lib.vbp"
// (and "Object=*\A..."), whose file is the path; false for any other line.
bool ReadComponentLine(QStringView line, Assessment::Component &component);
