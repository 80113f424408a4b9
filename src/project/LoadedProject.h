#pragma once

#include "analysis/ProcedureList.h"
#include "project/Problem.h"
#include "project/ProjectTree.h"
#include "project/ViewSwitches.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

struct LoadedProject;

// What a load reports while it runs: the project-file line it is at, or the node of the
// expansion pass it visits. Called on the loading thread; the consumer decides what to build
// from it (the tree may be read, not changed, during the call).
struct LoadProgress {
    enum class Phase { Reading, Expanding };
    Phase phase = Phase::Reading;
    std::int64_t index = 0; // 1-based: the line, or the node's number
    std::int64_t count = 0; // lines of the project file, or nodes in the tree now
    const ProjectTree *tree = nullptr;
    NodeIndex node = kNoNode; // the visited node while expanding
};

struct LoadOptions {
    ViewSwitches switches;
    QString encoding = QStringLiteral("windows-31j");
    // The expansion pass adds no node once the tree holds this many.
    std::int64_t maxNodes = 1000000;
    // Polled before every project-file line and every node of the expansion pass.
    const std::atomic<bool> *stop = nullptr;
    std::function<void(const LoadProgress &)> progress;
    // The expansion pass the load runs after reading; empty: ExpandCallTrees. Benchmarks and
    // tests put other forms of the pass here to time or compare them.
    std::function<bool(LoadedProject &, const LoadOptions &)> expandPass;

    bool StopRequested() const { return stop && stop->load(std::memory_order_relaxed); }
};

// The result of one load, handed back to the caller as one value.
struct LoadedProject {
    bool loaded = false;     // false: the file was not a project that could be read at all
    bool cancelled = false;  // the user stopped the load; the nodes made so far are kept
    QString path;            // the project file as loaded (quotes removed, absolute)
    QStringList sourceFiles; // the project file and every member file found, as read
    ViewSwitches switches;   // the switches the load ran with
    ProjectTree tree;
    ProcedureList procedures;
    ProblemList problems;
};
