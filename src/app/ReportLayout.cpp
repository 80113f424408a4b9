#include "app/ReportLayout.h"

ReportLayout ReportLayout::Compute(int clientWidth, int clientHeight, int topBarsHeight, int bottomBarHeight,
                                   int cancelWidth)
{
    ReportLayout layout;
    // Integer division truncates toward zero, as the rule wants for a negative room too.
    const int quarter = (clientHeight - topBarsHeight - bottomBarHeight) / 4;
    if (clientWidth >= 0 && quarter >= 0) {
        layout.tree = QRect(0, topBarsHeight, clientWidth, 3 * quarter);
        layout.list = QRect(0, topBarsHeight + 3 * quarter, clientWidth, quarter);
    }
    layout.cancelLeft = -cancelWidth;
    return layout;
}
