#pragma once

#include "project/ProjectTree.h"

#include <QObject>

class BusyState;
class Commands;
class PromptBox;
class QAction;
class QLabel;
class QWidget;
class ReportWindowUi;
class SourceView;
class TreeNavigator;
struct ShownProject;
struct WindowSettings;

// The source pane beside the tree (shown or not, the lines of the selected node in it) and the
// editor command that opens the selected node's member file at its line. Views of the selected
// node's source come here.
class SourcePane final : public QObject {
    Q_OBJECT

public:
    SourcePane(ReportWindowUi &ui, const Commands &commands, const ShownProject &shown, WindowSettings &settings,
               const BusyState &busy, const TreeNavigator &navigator, PromptBox &prompts, QWidget &window);

    // Shows or hides the pane, as the settings keep it.
    void Show(bool show);
    // The node's source, when the pane is shown; kNoNode empties it.
    void ShowNode(NodeIndex node);
    // A new project is shown: nothing of the old one stays in the pane.
    void Reset() { ShowNode(kNoNode); }
    // The note beside the file in the language installed now.
    void Retranslate();

private:
    void ShowSourceOf(NodeIndex node);
    // The selected node's member file in the editor, at its declaration's line.
    void OpenInEditor();
    void ChooseEditor();

    QWidget &mPane;
    QLabel &mFile;
    SourceView &mText;
    QAction &mShowAction;
    const ShownProject &mShown;
    WindowSettings &mSettings;
    const BusyState &mBusy;
    const TreeNavigator &mNavigator;
    PromptBox &mPrompts;
    QWidget &mWindow;
};
