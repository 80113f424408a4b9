/*
 * Connects the find field to the procedure list and the project tree. Typing filters the list and
 * updates the match count. Enter and F3 search the tree forward and Shift+F3 searches it backward,
 * reusing one TreeSearch while the text and mode stay the same. When the search includes call
 * trees not yet grown, the first search runs FindMatchesBelow as a BackgroundJob while BusyState
 * marks the window busy, and OnUngrownSearched then continues with ShowNext. The two unused-list
 * switches are kept from being on together, and the reading note in the message line follows the
 * unused-only switch.
 */
#include "app/FindBar.h"

#include "app/BackgroundJob.h"
#include "app/BusyState.h"
#include "app/Commands.h"
#include "app/MessageLine.h"
#include "app/ProcedureListModel.h"
#include "app/ProjectTreeModel.h"
#include "app/ShownProject.h"
#include "app/TreeNavigator.h"
#include "app/WindowSettings.h"
#include "project/TreeSearch.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QWidget>

FindBar::FindBar(const FindWidgets &widgets, const Commands &commands, ProcedureListModel &listModel,
                 ProjectTreeModel &treeModel, const ShownProject &shown, const ViewSettings &settings, BusyState &busy,
                 TreeNavigator &navigator, MessageLine &messages, QWidget &window)
    : QObject(&window), mField(widgets.field), mMatches(widgets.matches), mUnusedOnly(*commands["actUnusedOnly"]),
      mUnusedDeclarations(*commands["actUnusedDeclarations"]), mInCallTrees(*commands["actFindInCallTrees"]),
      mListModel(listModel), mTreeModel(treeModel), mShown(shown), mSettings(settings), mBusy(busy),
      mNavigator(navigator), mMessages(messages), mSearcher(new BackgroundJob(this))
{
    // The job's result is whether anything matched below the ungrown nodes. A failure arrives as
    // found being false, together with the reason or the out-of-memory text.
    connect(mSearcher, &BackgroundJob::Finished, this,
            [this] { OnUngrownSearched(mSearcher->TakeResult<bool>(), QString()); });
    connect(mSearcher, &BackgroundJob::Failed, this, [this](const QString &reason, bool outOfMemory) {
        OnUngrownSearched(false, outOfMemory ? BusyState::OutOfMemoryText() : reason);
    });
    connect(mSearcher, &BackgroundJob::Progress, this, [this](qint64 done, qint64 total) {
        // The message is passed as a function rather than a text, with the counts captured by
        // value.
        mMessages.SetMessage([done, total] { return tr("呼出ツリーを検索中...   %1/%2").arg(done).arg(total); });
    });
    // A stop confirmed through BusyState asks the job to stop, and the worker's progress callback
    // then returns false.
    connect(&mBusy, &BusyState::StopConfirmed, mSearcher, &BackgroundJob::Stop);
    connect(&mUnusedDeclarations, &QAction::triggered, this, &FindBar::ShowUnusedDeclarations);
    connect(&mUnusedOnly, &QAction::triggered, this, [this](bool on) {
        // The two lists of the unused take turns.
        if (on && mUnusedDeclarations.isChecked())
            ShowUnusedDeclarations(false);
        mListModel.SetUnusedOnly(on);
        FilterList(mField.text());
        ShowReadingNote(on);
    });
    QLineEdit *field = &mField;
    // These are window-wide shortcuts, so they work whichever widget has focus; they are parented
    // to window and deleted with it.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &window), &QShortcut::activated, this, [field] {
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
    connect(field, &QLineEdit::textChanged, this, &FindBar::FilterList);
    connect(field, &QLineEdit::returnPressed, this, [this] { FindInTree(true); });
    connect(new QShortcut(QKeySequence(Qt::Key_F3), &window), &QShortcut::activated, this,
            [this] { FindInTree(true); });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), &window), &QShortcut::activated, this,
            [this] { FindInTree(false); });
}

FindBar::~FindBar() = default;

// Dropping the search makes the next find build a new TreeSearch over the new tree.
void FindBar::Reset()
{
    mSearch.reset();
    // The list of a new project is its procedures or its unused declarations as chosen before, in
    // its own order; the field's filter holds for it too.
    FilterList(mField.text());
}

bool FindBar::ShowsUnusedDeclarations() const
{
    return mListModel.CurrentListing() == ProcedureListModel::Listing::UnusedDeclarations;
}

// Turning this on switches unused-only off, together with its list mode and its note, so the two
// switches are never both checked.
void FindBar::ShowUnusedDeclarations(bool on)
{
    mUnusedDeclarations.setChecked(on);
    if (on && mUnusedOnly.isChecked()) {
        mUnusedOnly.setChecked(false);
        mListModel.SetUnusedOnly(false);
        ShowReadingNote(false);
    }
    mListModel.SetListing(on ? ProcedureListModel::Listing::UnusedDeclarations
                             : ProcedureListModel::Listing::Procedures);
    // Shown only when a project is loaded but its references were not read.
    if (on && !mShown->references.IsRead() && mShown.IsLoaded())
        mMessages.SetMessage([] { return tr("この読込では参照を調べていません。再読込すると表示されます"); });
    FilterList(mField.text());
}

// Returns true only when the field had focus and was cleared, so the caller can tell whether the
// key was used.
bool FindBar::ClearIfFocused()
{
    if (!mField.hasFocus())
        return false;
    mField.clear();
    return true;
}

void FindBar::FilterList(const QString &text)
{
    mListModel.SetFilter(text);
    ShowMatchCount();
}

// There are three forms. The unused-declaration listing always shows its count. Unused-only with
// an empty field and a review count above 0 shows xref's unused count next to the review count,
// for example 12 of 80 with 3 to check. Otherwise it shows shown over total, visible only when
// unused-only is on or the field holds text.
void FindBar::ShowMatchCount()
{
    const QString text = mField.text();
    if (ShowsUnusedDeclarations()) {
        mMatches.setText(text.isEmpty() ? tr("未使用の宣言 %1 件").arg(mListModel.ShownCount())
                                        : tr("一致 %1/%2件").arg(mListModel.ShownCount()).arg(mListModel.ItemCount()));
        mMatches.setVisible(true);
        return;
    }
    const bool unusedOnly = mUnusedOnly.isChecked();
    const CrossReference &xref = mShown->xref;
    const int review = xref.ReviewCount();
    if (unusedOnly && text.isEmpty() && review > 0) {
        // The procedures that may be called at run time are counted apart from the surely unused,
        // in the form the other reading's count has.
        mMatches.setText(
            tr("未使用 %1/%2件、要確認 %3 件").arg(xref.UnusedCount()).arg(mListModel.ItemCount()).arg(review));
    } else {
        const QString format = unusedOnly && text.isEmpty() ? tr("未使用 %1/%2件") : tr("一致 %1/%2件");
        mMatches.setText(format.arg(mListModel.ShownCount()).arg(mListModel.ItemCount()));
    }
    mMatches.setVisible(unusedOnly || !text.isEmpty());
}

void FindBar::ShowReadingNoteForList()
{
    ShowReadingNote(mUnusedOnly.isChecked());
}

// The message is cleared only while it is still this note, so any other message is left in place.
void FindBar::ShowReadingNote(bool unusedOnly)
{
    if (unusedOnly && mSettings.switches.calls == CallReading::Text) {
        mMessages.SetMessage([] { return ReadingNote(); });
        return;
    }
    // The note goes with the list it explains.
    if (!unusedOnly && mMessages.ShowsMessage() && mMessages.Text() == ReadingNote())
        mMessages.SetText(QString());
}

QString FindBar::ReadingNote()
{
    return tr("呼出は文字列一致で判定しています。行頭の呼出や名前の一部の一致で誤ることがあります"
              "（表示 > 呼出の判定 > 字句解析）。");
}

// Does nothing while busy, which also keeps mSearch from being replaced while the worker uses it.
// A new TreeSearch is built when the text or the ungrown choice has changed. If the new search
// includes ungrown trees, ShowNext waits for the worker.
void FindBar::FindInTree(bool forward)
{
    const QString text = mField.text();
    if (text.isEmpty() || mBusy.IsBusy())
        return;
    // The trees not grown yet are searched when asked, and only while the whole tree is shown.
    const bool ungrown = mInCallTrees.isChecked() && mShown->callTrees && !mTreeModel.ShowsOnlySome();
    if (!mSearch || text != mSearchText || ungrown != mSearchUngrown) {
        mSearch = std::make_unique<TreeSearch>(mShown->tree, text);
        mSearchText = text;
        mSearchUngrown = ungrown;
        if (ungrown) {
            SearchUngrown(forward);
            return;
        }
    }
    ShowNext(forward);
}

// mBeforeSearch keeps the message line as it was, and OnUngrownSearched restores it when the job
// ends.
void FindBar::SearchUngrown(bool forward)
{
    // Where the text lies below the nodes not grown yet is worked out from the calls on a worker;
    // the search goes on when it is.
    mSearch->SearchUngrown(*mShown->callTrees, [this](NodeIndex node) { mTreeModel.Grow(node); });
    mPendingForward = forward;
    mBeforeSearch = mMessages.Save();
    mMessages.SetMessage([] { return tr("呼出ツリーを検索中..."); });
    mBusy.Begin();
    // The worker receives a raw pointer to the TreeSearch, so mSearch must stay in place until
    // OnUngrownSearched runs. Progress counts are written for the Progress signal, and a false
    // return asks FindMatchesBelow to stop.
    mSearcher->Start([search = mSearch.get()](BackgroundJob::Run &run) {
        return search->FindMatchesBelow([&run](std::int64_t done, std::int64_t count) {
            run.Counts()->done = done;
            run.Counts()->total = count;
            return !run.StopRequested();
        });
    });
}

void FindBar::OnUngrownSearched(bool found, const QString &failure)
{
    // Pairs with the Begin in SearchUngrown and runs before any message is shown.
    mBusy.End();
    mMessages.Restore(mBeforeSearch);
    if (!found) {
        // Asked again from the start next time.
        mSearch.reset();
        mMessages.SetMessage([failure] { return failure.isEmpty() ? tr("検索を中止しました") : failure; });
        return;
    }
    // The search is kept, so later presses go straight to ShowNext without searching again.
    ShowNext(mPendingForward);
}

// Starts from the selected node. When the found node has no index in the model, because the tree
// shows only some nodes, Next is called again from that node. Arriving back at the first hit ends
// as not found. A wrap on any step is reported.
void FindBar::ShowNext(bool forward)
{
    const QString text = mSearchText;
    bool wrapped = false;
    NodeIndex found = mSearch->Next(mNavigator.SelectedNode(), forward, &wrapped);
    // While the tree shows only some nodes, the search passes the others, once round at most.
    for (const NodeIndex first = found; found != kNoNode && !mTreeModel.IndexOf(found).isValid();) {
        bool wrappedAgain = false;
        found = mSearch->Next(found, forward, &wrappedAgain);
        wrapped = wrapped || wrappedAgain;
        if (found == first)
            found = kNoNode;
    }
    if (found == kNoNode) {
        mMessages.SetMessage([text] { return tr("見つかりません: %1").arg(text); });
        return;
    }
    // Its branches are opened, and nothing else.
    mNavigator.SelectNode(found);
    if (wrapped)
        mMessages.SetMessage([] { return tr("先頭から検索しました"); });
}
