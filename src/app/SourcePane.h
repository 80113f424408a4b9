#pragma once

#include "app/PartWidgets.h"
#include "load/SourceExcerpt.h"
#include "project/ProjectTree.h"
#include "widgets/SourceView.h"

#include <QHash>
#include <QObject>

#include <cstdint>

class BusyState;
class Commands;
class MessageLine;
class PromptBox;
class QAction;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TreeNavigator;
class ShownProject;
struct SourceSettings;

// The source pane beside the tree (shown or not, the lines of the selected node in it), the editor
// command that opens the selected node's member file at its line, and what the code's names lead
// to: the places that name a declaration (find references, listed below the lines) and the
// declaration a name in the lines stands for (go to definition).
class SourcePane final : public QObject {
    Q_OBJECT

public:
    SourcePane(const SourceWidgets &widgets, const Commands &commands, const ShownProject &shown,
               SourceSettings &settings, const BusyState &busy, const TreeNavigator &navigator, MessageLine &messages,
               PromptBox &prompts, QWidget &window);

    // Shows or hides the pane, as the settings keep it.
    void Show(bool show);
    // The node's source, when the pane is shown; kNoNode empties it.
    void ShowNode(NodeIndex node);
    // The number of the first line in sight (as the margin shows it); 0 when no lines are shown.
    int TopLine() const;
    // Scrolls the lines shown so that the line is the first in sight (when it comes, for a long text).
    void ShowFromLine(int line);
    // Shows the line (numbered as the margin numbers it) of the lines shown, selected; the pane
    // opens when it was hidden.
    void ShowLine(int line);
    // A new project is shown: nothing of the old one stays in the pane.
    void Reset();
    // The note beside the file and the references' title in the language installed now.
    void Retranslate();

    // Lists the places that name the declaration or procedure the node stands for; false (with a
    // word on the message line) for a node that no code can name.
    bool ShowReferencesOf(NodeIndex node);
    // Shows the declaration the name at that place of the lines stands for.
    void GoToDefinitionAt(SourceView::Place place);

signals:
    // Go to definition has found the node the name stands for: it is to be selected, as a step of
    // the browse history.
    void DefinitionChosen(NodeIndex node);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowSourceOf(NodeIndex node);
    void ShowExcerpt(const SourceExcerpt &excerpt, NodeIndex member);
    // The selected node's member file in the editor, at its declaration's line.
    void OpenInEditor();
    void OpenEditorAt(const QString &path, int line);
    // Why a member file cannot be read, with its path: "ファイルがありません: <path>".
    static QString UnreadableText(const SourceExcerpt &excerpt);
    void ChooseEditor();
    // Shift+F12: the name at the cursor when the lines have the focus, else the selected node.
    void FindReferences();
    // The nodes the name at a place of the lines stands for.
    std::vector<NodeIndex> TargetsAt(SourceView::Place place) const;
    void ShowReferencesTitle();
    void HideReferences();
    // A place of the references list shown in the lines (a click), or in the editor (Enter).
    void ShowPlace(const QTreeWidgetItem *item);
    void OpenPlace(const QTreeWidgetItem *item);

    QWidget &mPane;
    QLabel &mFile;
    SourceView &mText;
    // The lines' viewport, whose mouse releases are Ctrl+clicks.
    QObject *mTextViewport = nullptr;
    QWidget &mReferencesPanel;
    QLabel &mReferencesTitle;
    QTreeWidget &mReferences;
    QAction &mShowAction;
    const ShownProject &mShown;
    SourceSettings &mSettings;
    const BusyState &mBusy;
    const TreeNavigator &mNavigator;
    MessageLine &mMessages;
    PromptBox &mPrompts;
    QWidget &mWindow;
    // The member whose lines are shown; kNoNode when none is.
    NodeIndex mShownMember = kNoNode;
    // The node whose references are listed, and the members they stand in, read once per listing.
    NodeIndex mReferencesOf = kNoNode;
    QHash<std::int32_t, SourceExcerpt> mReferenceMembers;
};
