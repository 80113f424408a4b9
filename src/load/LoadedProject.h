#pragma once

#include "analysis/Assessment.h"
#include "analysis/CallTrees.h"
#include "analysis/CrossReference.h"
#include "analysis/MemberFacts.h"
#include "analysis/ProcedureList.h"
#include "analysis/References.h"
#include "load/SourceMap.h"
#include "project/LoadProgress.h"
#include "project/Problem.h"
#include "project/ProjectReader.h"
#include "project/ProjectTree.h"
#include "project/ViewSwitches.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <vector>

class CodeModel;
class CodeReadings;
struct MemberReadings;

struct LoadOptions {
    ViewSwitches switches;
    QString encoding = QStringLiteral("windows-31j");
    // The expansion pass adds no node once the tree holds this many.
    std::int64_t maxNodes = kDefaultNodeBudget;
    // How many call levels the call and caller trees go below each procedure, 1 to kCallDepthLimit.
    int depthLimit = kCallDepthLimit;
    // Polled before every project-file line and every node of the expansion pass.
    const std::atomic<bool> *stop = nullptr;
    std::function<void(const LoadProgress &)> progress;
    // Called once the project file has been read and found to be text, before its lines are read.
    std::function<void()> projectFileRead;
    // The expansion pass the load runs after reading; empty: ExpandCallTrees.
    ExpansionPass expandPass;
    // Instead of the pass, the load only works out what the call or caller trees are made of
    // (LoadedProject::callTrees), and they grow node by node as they are opened: the window's way,
    // whose trees then need no budget and cost nothing until opened.
    bool growTreesOnDemand = false;
    // Files read by an earlier load, taken instead of the disk when read in the same encoding; and
    // whether this load keeps what it reads (LoadedProject::files) for a later one.
    std::shared_ptr<const ReadFiles> reuse;
    bool keepFiles = false;
    // Whether the load reads who calls whom (the cross reference) when its trees have no call nodes:
    // only the counts, the states, the graph and the CSV need it then. Without it the cross
    // reference is empty.
    bool readCalls = true;
    // Whether the load reads where each declaration and procedure is named (references, unused
    // declarations).
    bool readReferences = false;
    // Keep the code model the calls and references were worked out from (LoadedProject::code),
    // for what asks the model itself (a language server, the benchmarks).
    bool keepCodeModel = false;
    // Keep what reading each member's text made (LoadedProject::readings), and take it from an
    // earlier load's for every member of the same text instead of reading that again: a language
    // server reading a project again after an edit reads the edited member alone.
    bool keepReadings = false;
    std::shared_ptr<const MemberReadings> reuseReadings;
    // Whether the load makes the procedure list. Without calls or references only the list and the
    // reports that show it need it; a caller that prints the tree alone goes without (the list is
    // then empty), and so without a list item of three strings for each procedure.
    bool listProcedures = true;
    // Whether the load counts the metrics of every procedure and assesses the project
    // (LoadedProject::metrics, ::assessment), in the code model's walk. The assessment's unused
    // procedures and declarations come from the calls and references the load reads.
    bool measure = false;

    bool StopRequested() const { return stop && stop->load(std::memory_order_relaxed); }
};

// One project of a load: the project loaded, or each project of a group that could be read, in the
// group's order.
struct ProjectPart {
    QString path;             // its project file (absolute)
    QString keyPrefix;        // what begins each of its keys: empty for a project alone
    NodeIndex root = kNoNode; // its top-level node
    bool startup = false;     // the group's startup project
    bool component = false;   // its Type is OleDll, OleExe or Control
};

// The result of one load, handed back to the caller as one value.
struct LoadedProject {
    bool loaded = false;    // false: the file was not a project that could be read at all
    bool cancelled = false; // the user stopped the load; the nodes made so far are kept
    // The node budget when it cut the call or caller trees; 0 when they are whole.
    std::int64_t cutAtNodes = 0;
    QString path;       // the project or group file as loaded (quotes removed, absolute)
    bool group = false; // a project group (*.vbg) was loaded
    std::vector<ProjectPart> projects;
    QStringList sourceFiles; // the project file and every member file read, in order
    ViewSwitches switches;   // the switches the load ran with
    ProjectTree tree;
    ProcedureList procedures;
    ProblemList problems;
    // Where the nodes were read from, for showing their source.
    SourceMap sources;
    // Call counts and unused procedures per procedure-list item; empty when the load was stopped
    // while reading.
    CrossReference xref;
    // Where each declaration and procedure is named, and the declarations nothing names in tree
    // order, when LoadOptions::readReferences asked for them.
    References references;
    std::vector<NodeIndex> unusedDeclarations;
    // The declarations the code names only late bound (public variables of classes named after an
    // object of unknown type), in tree order: they need review.
    std::vector<NodeIndex> reviewDeclarations;
    // What the call or caller trees grow from, when LoadOptions::growTreesOnDemand asked for it
    // (and the trees have call nodes); the tree then holds only the call nodes grown since. Null
    // when the trees were grown whole by the load.
    std::shared_ptr<const CallTreeLinks> callTrees;
    // What the load read, when LoadOptions::keepFiles asked for it.
    std::shared_ptr<const ReadFiles> files;
    // When LoadOptions::measure asked: the metrics of each procedure-list item (an Event's are not
    // Measured()), and the assessment.
    std::vector<ProcedureMetrics> metrics;
    std::shared_ptr<const Assessment> assessment;
    // The code model, when LoadOptions::keepCodeModel asked for it and anything read the code.
    std::shared_ptr<const CodeModel> code;
    // Per declaration of code: its procedure-list item, or -1; empty without code.
    std::vector<std::int32_t> codeListIndex;
    // What reading each member's text made, when LoadOptions::keepReadings asked for it.
    std::shared_ptr<const MemberReadings> readings;
};

// What a load made of each member's text alone, for a later load of mostly the same texts: the
// code model's member readings, and the member facts by member key (each with the text it was read
// from).
struct MemberReadings {
    std::shared_ptr<const CodeReadings> code;
    QHash<QString, MemberFacts> facts;
};
