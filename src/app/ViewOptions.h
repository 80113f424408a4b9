#pragma once

#include "app/PartWidgets.h"
#include "colour/ColourValues.h"
#include "project/ViewSwitches.h"

#include <QObject>
#include <QString>

class BusyState;
class Commands;
class ProjectTreeModel;
class QWidget;
class frmColor;
struct ViewSettings;

// How the project is shown and read, as its settings (ViewSettings) keep it: the View menu's
// switches, call depths, encodings and readings of calls with their check marks, the view bar's
// panels, and the four report colours with their palette.
class ViewOptions final : public QObject {
    Q_OBJECT

public:
    ViewOptions(const OptionWidgets &widgets, const Commands &commands, ViewSettings &settings, const BusyState &busy,
                ProjectTreeModel &treeModel, QWidget &window);

    // Every check mark of its commands from the settings.
    void ShowChecks();
    // The colour labels, the tree and the window's backdrop in the report colours.
    void ShowColours();
    // The encoding of the "文字コード" menu that the settings name, or the default one.
    QString ChosenEncoding() const;
    // The palette opens under the colour label and the label's report colour becomes the one picked.
    void ChooseColor(int index);
    void SetReportColour(int index, WinColour colour);

signals:
    // A switch has changed: the panels and the commands follow.
    void SwitchesChanged();
    // The reading of calls chosen is another than the shown project's: it is to be read again.
    void CallReadingChosen(CallReading reading);

private:
    void SetSwitch(bool ViewSwitches::*member, bool on);
    void SetCallReading(CallReading reading);

    OptionWidgets mWidgets;
    const Commands &mCommands;
    ViewSettings &mSettings;
    const BusyState &mBusy;
    ProjectTreeModel &mTreeModel;
    frmColor *mColorPicker = nullptr;
};
