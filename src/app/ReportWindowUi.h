#pragma once

#include "app/PartWidgets.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <array>

class ColourStrip;
class Commands;
class ProcedureListModel;
class ProjectTreeModel;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QSplitter;
class SourceView;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QWidget;
class ViewPanel;

// The controls of the main window, built once, and where they go when the window changes size:
// the menus, the toolbar with the colour strip, the view bar with the seven panels, the project
// tree over the procedure list, and the status bar. It holds none of the window's state; the
// window derives what they show from its own fields.
class ReportWindowUi final : public QObject {
    Q_OBJECT

public:
    // How many rows of the list beyond those in sight its columns are fitted to.
    static constexpr int kFitSampleRows = 200;

    ReportWindowUi(QMainWindow &window, const Commands &commands, ProjectTreeModel &treeModel,
                   ProcedureListModel &listModel);

    // Every caption, title, tooltip and heading of the controls again, in the language installed
    // now. What the window derives from its state (the message line, the counts) is the window's.
    void Retranslate();
    // Where the window goes on a first start: two thirds of the screen's room, in the middle.
    static QRect FirstPlace(const QRect &available);
    // Puts the bars, the tree and the list in their places for the client area's size.
    void ApplyLayout();
    // Each column of the list as wide as the wider of its heading and its widest item, the
    // declaration line's as FitLineColumn makes it.
    void FitListColumns();
    // The declaration line's column takes the room the other columns leave in the list, up to its
    // widest item; with no room left it keeps a width that still shows the start of a line.
    void FitLineColumn();
    ViewPanel *Panel(const QString &key) const;

    // The widgets of each part.
    NavigatorWidgets ForNavigator() const { return {*trvReport, *lsvFuncs, *mnuTree, *mnuList}; }
    FindWidgets ForFind() const { return {*txtFind, *pnlMatches}; }
    SourceWidgets ForSource() const
    {
        return {*pnlSource,     *lblSourceFile, *txtSource,          *mnuSource,
                *pnlReferences, *lblReferences, *btnCloseReferences, *lstReferences};
    }
    OptionWidgets ForOptions() const { return {*picColor, pnlViews, *trvReport, *backdrop}; }

    QWidget *client = nullptr;
    // The window's own background, where no control covers it.
    QWidget *backdrop = nullptr;
    // Out of sight; Esc clicks it wherever the focus is.
    QPushButton *cmdCancel = nullptr;
    QSplitter *splTree = nullptr;
    QTreeView *trvReport = nullptr;
    // The source pane: the file and a note above the lines of the selected node.
    QWidget *pnlSource = nullptr;
    QLabel *lblSourceFile = nullptr;
    QSplitter *splSource = nullptr;
    SourceView *txtSource = nullptr;
    // Below the lines: the places that name the declaration asked about, by member, with a title
    // that counts them.
    QWidget *pnlReferences = nullptr;
    QLabel *lblReferences = nullptr;
    QToolButton *btnCloseReferences = nullptr;
    QTreeWidget *lstReferences = nullptr;
    QTreeView *lsvFuncs = nullptr;
    QToolBar *tlbReport = nullptr;
    ColourStrip *picColor = nullptr;
    QWidget *stbView = nullptr;
    std::array<ViewPanel *, 7> pnlViews{}; // in the order of the switch table
    QStatusBar *stbReport = nullptr;
    QLabel *pnlInfo = nullptr;
    // "一致 12/20000件" while the list is filtered.
    QLabel *pnlMatches = nullptr;
    // The find field: filters the list as the user types, finds in the tree on Enter and F3.
    QLineEdit *txtFind = nullptr;
    QToolButton *btnProblems = nullptr;
    QMenu *mnuFile = nullptr;
    QMenu *mnuTree = nullptr;
    QMenu *mnuView = nullptr;
    QMenu *mnuDepth = nullptr;
    QMenu *mnuEncoding = nullptr;
    QMenu *mnuCalls = nullptr; // "呼出の判定": how the bodies are read for calls
    QMenu *mnuHelp = nullptr;
    QMenu *mnuList = nullptr;   // the procedure list's context menu
    QMenu *mnuSource = nullptr; // the source pane's context menu
    // "言語 / Language"; none in a build without the translation.
    QMenu *mnuLanguage = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateMenus(QMainWindow &window, const Commands &commands);
    void CreateToolBar(const Commands &commands);
    void CreateViewBar();
    // A size given in twips (1/1440 inch), in pixels of the screen's resolution.
    int Twips(int twips) const;

    // The declaration line column's widest item, as the last fitting measured it.
    int mLineContentWidth = 0;
    // The line column is being sized here: its own resize asks for no fitting.
    bool mFittingLine = false;
};
