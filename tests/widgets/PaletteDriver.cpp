#include "PaletteDriver.h"

#include "widgets/frmColor.h"

#include <QTimer>

PaletteVisit VisitPalette(frmColor &picker, const std::function<void()> &open,
                          const std::function<void(frmColor &)> &actions)
{
    PaletteVisit visit;
    // A timer of our own, so that a palette that never opens leaves nothing pending.
    QTimer whileOpen;
    whileOpen.setSingleShot(true);
    QObject::connect(&whileOpen, &QTimer::timeout, &picker, [&] {
        // Not open yet (showing it may run the event loop before the palette's own loop starts):
        // looked at again shortly. A palette that never opens ends open() without a loop, and the
        // timer goes with this function.
        if (!picker.isVisible()) {
            whileOpen.start(10);
            return;
        }
        visit.opened = true;
        visit.position = picker.pos();
        actions(picker);
        visit.closedByActions = !picker.isVisible();
        if (!visit.closedByActions)
            picker.reject();
    });
    whileOpen.start(0);
    open();
    return visit;
}

QPoint PalettePoint(QPoint client)
{
    return client + QPoint(kPaletteBorder, kPaletteBorder);
}

QPoint CellCentre(PaletteCell cell)
{
    return PalettePoint(CellSwatchRect(cell).center());
}
