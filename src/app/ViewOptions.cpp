#include "app/ViewOptions.h"

#include "app/BusyState.h"
#include "app/ColourStrip.h"
#include "app/Commands.h"
#include "app/ProjectTreeModel.h"
#include "app/SwitchTable.h"
#include "app/ViewPanel.h"
#include "app/WindowSettings.h"
#include "widgets/SystemColours.h"
#include "widgets/frmColor.h"

#include <QAction>
#include <QActionGroup>
#include <QTreeView>
#include <QWidget>

ViewOptions::ViewOptions(const OptionWidgets &widgets, const Commands &commands, ViewSettings &settings,
                         const BusyState &busy, ProjectTreeModel &treeModel, QWidget &window)
    : QObject(&window), mWidgets(widgets), mCommands(commands), mSettings(settings), mBusy(busy), mTreeModel(treeModel),
      mColorPicker(new frmColor(&window))
{
    mColorPicker->setObjectName(QStringLiteral("frmColor"));
    for (const SwitchInfo &view : kSwitchTable) {
        // The menu has already turned the check mark over.
        connect(commands[view.command], &QAction::triggered, this,
                [this, member = view.member](bool checked) { SetSwitch(member, checked); });
    }
    for (ViewPanel *panel : mWidgets.panels) {
        connect(panel, &ViewPanel::Clicked, this, [this](const QString &key) {
            for (const SwitchInfo &view : kSwitchTable) {
                if (key == QLatin1String(view.key))
                    SetSwitch(view.member, !(mSettings.switches.*view.member));
            }
        });
    }
    auto *depths = new QActionGroup(this);
    for (int depth = 1; depth <= Commands::DepthNames().size(); ++depth) {
        QAction *action = commands.Get(Commands::DepthNames().at(depth - 1));
        depths->addAction(action);
        connect(action, &QAction::triggered, this, [this, depth] {
            mSettings.callDepth = depth;
            ShowChecks();
        });
    }
    auto *encodings = new QActionGroup(this);
    for (const EncodingChoice &choice : Commands::EncodingChoices()) {
        QAction *action = commands[choice.name];
        encodings->addAction(action);
        connect(action, &QAction::triggered, this, [this, encoding = QString::fromLatin1(choice.encoding)] {
            mSettings.sourceEncoding = encoding;
            ShowChecks();
        });
    }
    auto *readings = new QActionGroup(this);
    for (const CallReadingChoice &choice : Commands::CallReadingChoices()) {
        QAction *action = commands[choice.name];
        readings->addAction(action);
        connect(action, &QAction::triggered, this, [this, reading = choice.reading] { SetCallReading(reading); });
    }
    connect(&mWidgets.colours, &ColourStrip::Clicked, this, &ViewOptions::ChooseColor);
}

void ViewOptions::ShowChecks()
{
    for (const SwitchInfo &view : kSwitchTable)
        mCommands[view.command]->setChecked(mSettings.switches.*view.member);
    mCommands.Get(Commands::DepthNames().at(mSettings.callDepth - 1))->setChecked(true);
    for (const EncodingChoice &choice : Commands::EncodingChoices())
        mCommands[choice.name]->setChecked(QLatin1String(choice.encoding) == ChosenEncoding());
    for (const CallReadingChoice &choice : Commands::CallReadingChoices())
        mCommands[choice.name]->setChecked(choice.reading == mSettings.switches.calls);
}

QString ViewOptions::ChosenEncoding() const
{
    // A setting edited by hand to something the menu does not offer reads as the default.
    for (const EncodingChoice &choice : Commands::EncodingChoices()) {
        if (mSettings.sourceEncoding.compare(QLatin1String(choice.encoding), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(choice.encoding);
    }
    return QString::fromLatin1(Commands::EncodingChoices().first().encoding);
}

void ViewOptions::SetSwitch(bool ViewSwitches::*member, bool on)
{
    ViewSwitches &switches = mSettings.switches;
    switches.*member = on;
    // Call and caller trees exclude each other.
    if (on && member == &ViewSwitches::Call)
        switches.Rev = false;
    if (on && member == &ViewSwitches::Rev)
        switches.Call = false;
    ShowChecks();
    emit SwitchesChanged();
}

void ViewOptions::SetCallReading(CallReading reading)
{
    // A running load goes on with the reading it started with; the menu keeps saying which.
    if (!mBusy.IsBusy())
        mSettings.switches.calls = reading;
    ShowChecks();
    if (!mBusy.IsBusy())
        emit CallReadingChosen(reading);
}

void ViewOptions::ShowColours()
{
    const ReportColours &colours = mSettings.colours;
    mWidgets.colours.ShowColours(colours);
    mTreeModel.SetColours(colours);
    // The tree's own background and text, where no node is; a system colour is resolved for them.
    QPalette tree = mWidgets.tree.palette();
    tree.setColor(QPalette::Base, ToQColor(colours[0]));
    // The text colour also draws the branches' arrows.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        tree.setColor(role, ToQColor(ReadableTextColour(colours[0])));
    mWidgets.tree.setPalette(tree);
    // The backdrop shows where no control covers the window; a palette of the window itself would
    // spread the colour into the bars.
    QPalette backdrop = mWidgets.backdrop.palette();
    backdrop.setColor(QPalette::Window, ToQColor(colours[0]));
    mWidgets.backdrop.setPalette(backdrop);
}

void ViewOptions::SetReportColour(int index, WinColour colour)
{
    if (index < 0 || index >= ColourStrip::kLabelCount)
        return;
    mSettings.colours[static_cast<std::size_t>(index)] = colour;
    ShowColours();
}

void ViewOptions::ChooseColor(int index)
{
    // A colour change while busy would repaint a tree that is being replaced.
    if (mBusy.IsBusy() || index < 0 || index >= ColourStrip::kLabelCount)
        return;
    const WinColour current = mSettings.colours[static_cast<std::size_t>(index)];
    SetReportColour(index, mColorPicker->ShowEx(current, mWidgets.colours.Label(index)));
}
