#pragma once

#include "project/ViewSwitches.h"

#include <array>

// What the enabled states of the window's commands are made from, read at the moment they are
// recomputed. Nothing here walks the tree: the first node, the count and the selection suffice.
struct CommandInputs {
    bool projectLoaded = false; // the caption holds a project path
    bool rootChecked = false;   // the project root is ticked
    int nodeCount = 0;
    bool selectedIsCallNode = false;  // the selected node stands for another procedure
    bool selectedHasSource = false;   // the selected node was read from a member file
    bool selectedIsProcedure = false; // the selected node stands for a procedure of the list
    bool referencesRead = false;      // the shown project knows where each declaration is named
    bool canGoBack = false;           // the browse history has a step back
    bool canGoForward = false;        // ... or forward
    ViewSwitches switches;
    bool busy = false; // a load or a save is running
};

// The enabled state of every command that ever changes, and the look of the seven view panels.
struct CommandState {
    bool open = true;   // "開く(&O)" and its button
    bool recent = true; // the recent-project items
    bool refresh = false;
    bool text = false;
    bool html = false;
    bool expand = false;
    bool compless = false;
    bool jump = false;
    bool editor = false;
    bool callGraph = false;
    bool references = false; // find references, go to definition
    bool csv = false;
    bool overview = false; // プロジェクトの概要
    bool back = false;
    bool forward = false;
    bool colours = true; // the four colour labels
    bool calls = true;   // the "呼出の判定" choices, which reload a loaded project
    // Const, Api, Type, Enum, Dim, Call, Rev: on (pressed) or off (raised and greyed).
    std::array<bool, 7> panels{};

    bool operator==(const CommandState &) const = default;
};

// The one rule that decides which commands can be used:
// - reload: a project is loaded; text and HTML report: a project is loaded and its root ticked;
// - expand and collapse all: the tree holds more than one node; jump: a call or caller node is
//   selected;
// - a panel follows its view switch;
// - while busy, nothing that starts another long operation (open, recent projects, reload, the
//   reports, a colour change, another reading of calls) can be started: it would tear the running one apart.
CommandState ComputeCommandState(const CommandInputs &inputs);
