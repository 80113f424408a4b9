#pragma once

#include "colour/ColourValues.h"

// What the report colours paint on the main window: the project tree, page-wide and per level,
// and the window's own background. The main window implements it over its tree.
class ReportColourPainter {
public:
    virtual ~ReportColourPainter() = default;

    // The tree's background and every node's background.
    virtual void SetTreeBackColor(WinColour back) = 0;
    // Every node's text colour.
    virtual void SetTreeForeColor(WinColour text) = 0;
    // Both colours of every node of one tree level (0 the project, 1 the folders, 2 the items).
    virtual void SetLevelColors(int level, WinColour text, WinColour back) = 0;
    virtual void SetWindowBackColor(WinColour back) = 0;
};
