#pragma once

#include "app/MessageLine.h"
#include "app/PartWidgets.h"

#include <QObject>
#include <QString>

#include <memory>

class BackgroundJob;
class BusyState;
class Commands;
class ProcedureListModel;
class ProjectTreeModel;
class QAction;
class QLabel;
class QLineEdit;
class QWidget;
class TreeNavigator;
class TreeSearch;
class ShownProject;
struct ViewSettings;

// The find field and what it drives: the procedure list filtered as the user types (and to the
// unused procedures, or the declarations nothing names in its place), the count of what the list shows, and the next or
// previous node of the tree that holds the text (Enter, F3, Shift+F3).
class FindBar final : public QObject {
    Q_OBJECT

public:
    // settings: the view's, read for the reading of calls.
    FindBar(const FindWidgets &widgets, const Commands &commands, ProcedureListModel &listModel,
            ProjectTreeModel &treeModel, const ShownProject &shown, const ViewSettings &settings, BusyState &busy,
            TreeNavigator &navigator, MessageLine &messages, QWidget &window);
    ~FindBar() override;

    // A new project is shown: the field's filter holds for its list too.
    void Reset();
    // Esc in the field empties it; true when it did.
    bool ClearIfFocused();
    // The count again, in the language installed now.
    void Retranslate() { ShowMatchCount(); }
    // The note on the text rule of calls, when the list shows the unused procedures under it.
    void ShowReadingNoteForList();
    // What listing the unused says about the text rule of calls.
    static QString ReadingNote();
    // Whether the list shows the declarations nothing names instead of the procedures.
    bool ShowsUnusedDeclarations() const;

private:
    // The list shows the unused declarations, or the procedures again.
    void ShowUnusedDeclarations(bool on);
    void FilterList(const QString &text);
    void FindInTree(bool forward);
    // With 呼出ツリーも検索, the new search first works out on a worker below which nodes not grown
    // yet its text lies (with progress, stopped like a load), then finds.
    void SearchUngrown(bool forward);
    void OnUngrownSearched(bool found, const QString &failure);
    // Selects the next (previous) node the search finds, or says why none.
    void ShowNext(bool forward);
    // "一致 12/20000件" or "未使用 3/20000件" while the list is filtered; "未使用 3 件、要確認 2 件"
    // for the unused when some of them need a review.
    void ShowMatchCount();
    // With the text rule, listing the unused says on the message line how far to trust it.
    void ShowReadingNote(bool unusedOnly);

    QLineEdit &mField;
    QLabel &mMatches;
    QAction &mUnusedOnly;
    QAction &mUnusedDeclarations;
    QAction &mInCallTrees;
    ProcedureListModel &mListModel;
    ProjectTreeModel &mTreeModel;
    const ShownProject &mShown;
    const ViewSettings &mSettings;
    BusyState &mBusy;
    TreeNavigator &mNavigator;
    MessageLine &mMessages;
    // The search of the field's text in the tree shown, kept for the next F3.
    std::unique_ptr<TreeSearch> mSearch;
    QString mSearchText;
    bool mSearchUngrown = false;
    // Works out where a search's text lies in the trees not grown yet; the step that waits for it.
    BackgroundJob *mSearcher = nullptr;
    bool mPendingForward = true;
    MessageLine::Content mBeforeSearch;
};
