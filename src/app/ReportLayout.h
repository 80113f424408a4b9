#pragma once

#include <QRect>

#include <optional>

// Where the tree and the procedure list go when the window changes size. Between the bars at the
// top and the bar at the bottom, the tree takes three quarters of the room and the list one quarter
// (the remainder of the division stays empty below the list); there is no splitter. In a window
// too small for the bars a place comes out with a negative height: it is left out, the control
// keeps its old place, and the next resize lays it out again.
struct ReportLayout {
    std::optional<QRect> tree;
    std::optional<QRect> list;
    int cancelLeft = 0; // the cancel button sits just outside the left edge, out of sight

    static ReportLayout Compute(int clientWidth, int clientHeight, int topBarsHeight, int bottomBarHeight,
                                int cancelWidth);
};
