#pragma once

#include "project/CallTreeLinks.h"
#include "project/ProjectTree.h"
#include "project/ViewSwitches.h"
#include "report/ReportColours.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

// The encodings a text or HTML report can be written in.
enum class ReportEncoding { Cp932, Utf8 };

// How far a report being written has come, in entries of its outlines: read from another thread
// while it is written.
struct WriteProgress {
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> total{0}; // 0 until the report knows its size
};

// What a report is written from: the loaded project and the window's state that the report
// prints. The tree is only read.
struct ReportSource {
    const ProjectTree *tree = nullptr;
    // The project file; the report prints its absolute path's file name and folder, and its
    // last-modified time. For a group, the group file.
    QString projectPath;
    // The projects of a group, each reported in turn under a header of its own; empty for a
    // project alone (its root is the tree's first node).
    struct Project {
        NodeIndex root = kNoNode;
        QString path; // its project file
    };
    std::vector<Project> groupProjects;
    // The switches the load ran with ("表示: " and "種類: " name them).
    ViewSwitches switches;
    // The load was stopped, or its call trees cut by the node budget (the budget; 0 when whole):
    // the report then says that it is not the whole project.
    bool stopped = false;
    std::int64_t cutAtNodes = 0;
    // What the load's call or caller trees grow from, when it kept it (the window's load): the web
    // report then carries every procedure's links and grows its trees to their full depth,
    // whatever the node budget cut from the tree.
    const CallTreeLinks *links = nullptr;
    // The four back colours; the HTML report paints with them.
    ReportColours colours = kDefaultReportColours;
    // Code page 932 ("?" for what it cannot hold), or UTF-8 without a byte-order mark; the HTML
    // report in UTF-8 says so in its head.
    ReportEncoding encoding = ReportEncoding::Cp932;
    // Files a report is never written over: the loaded project file and its members.
    QStringList protectedFiles;
    // Polled while the report is written; when set, the write stops and nothing is put in place.
    const std::atomic<bool> *stop = nullptr;
    // Told of the lines written so far, when given.
    WriteProgress *progress = nullptr;
    // The time of writing for the footer; when empty, SOURCE_DATE_EPOCH if set, else the clock.
    std::function<QDateTime()> clock;
};

struct LoadedProject;

// The source of a report of a loaded project, as the load left it: its tree, project file,
// switches, whether it is whole, the projects of a group, the files never written over and its call
// trees' links when it kept them. The caller adds what the load does not say: colours, encoding,
// clock, stop and progress.
ReportSource ReportSourceOf(const LoadedProject &project);
