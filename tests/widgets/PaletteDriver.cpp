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
        visit.opened = picker.isVisible();
        if (!visit.opened)
            return;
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
