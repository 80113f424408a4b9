#include "app/ReportCommands.h"

#include "app/BackgroundJob.h"
#include "app/BusyState.h"
#include "app/Commands.h"
#include "app/MessageLine.h"
#include "app/ProcedureListModel.h"
#include "app/ProjectTreeModel.h"
#include "app/ReportSaver.h"
#include "app/ShownProject.h"
#include "app/WindowSettings.h"
#include "base/PathTools.h"
#include "load/ReportTree.h"
#include "report/HtmlReport.h"
#include "report/ProcedureCsv.h"
#include "report/ReportSource.h"
#include "report/TextReport.h"
#include "report/WebReport.h"
#include "widgets/FileDialogRequest.h"
#include "widgets/PromptBox.h"
#include "widgets/SystemColours.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

// Beyond this many lines or bytes a report is asked about before it is written.
constexpr int kLargeReportLines = 200000;
constexpr std::int64_t kLargeReportBytes = std::int64_t{64} << 20;

} // namespace

ReportCommands::ReportCommands(const Commands &commands, const ShownProject &shown, ReportSettings &settings,
                               const ReportColours &colours, BusyState &busy, MessageLine &messages,
                               ProjectTreeModel &treeModel, const ProcedureListModel &listModel, PromptBox &prompts,
                               QWidget &window)
    : QObject(&window), mShown(shown), mListModel(listModel), mReportUtf8(*commands["actReportUtf8"]),
      mSettings(settings), mColours(colours), mBusy(busy), mMessages(messages), mPrompts(prompts), mWindow(window),
      mSaver(new ReportSaver(this)), mGrower(new BackgroundJob(this))
{
    connect(mGrower, &BackgroundJob::Finished, this,
            [this] { OnWholeTreeGrown(mGrower->TakeResult<GrownTree>(), QString()); });
    connect(mGrower, &BackgroundJob::Failed, this, [this](const QString &reason, bool outOfMemory) {
        OnWholeTreeGrown({}, outOfMemory ? BusyState::OutOfMemoryText() : reason);
    });
    connect(&busy, &BusyState::StopConfirmed, mGrower, &BackgroundJob::Stop);
    connect(commands["actSaveText"], &QAction::triggered, this, &ReportCommands::SaveTextReport);
    connect(commands["actSaveHtml"], &QAction::triggered, this, &ReportCommands::SaveHtmlReport);
    connect(commands["actSaveWeb"], &QAction::triggered, this, &ReportCommands::SaveWebReport);
    connect(commands["actSaveCsv"], &QAction::triggered, this, &ReportCommands::SaveProcedureCsv);
    commands["actCsvCp932"]->setChecked(mSettings.csvInCodePage932);
    mReportUtf8.setChecked(mSettings.reportInUtf8);
    connect(commands["actCsvCp932"], &QAction::triggered, this, [this](bool on) { mSettings.csvInCodePage932 = on; });
    connect(commands["actReportUtf8"], &QAction::triggered, this, [this](bool on) { mSettings.reportInUtf8 = on; });
    // The reports are written from the ticks as they are at the start of a load or a save.
    connect(&mBusy, &BusyState::Changed, &treeModel, &ProjectTreeModel::SetChecksLocked);
    connect(&mBusy, &BusyState::StopConfirmed, mSaver, &ReportSaver::Stop);
    connect(mSaver, &ReportSaver::Finished, this, &ReportCommands::OnSaveFinished);
    // "テキスト保存中...   12000/900000": the entries written and in all.
    connect(mSaver, &ReportSaver::Progress, this, [this](qint64 done, qint64 total) {
        mMessages.SetMessage([text = mSaving.savingText, done, total] {
            return tr(text) + QStringLiteral("   %1/%2").arg(done).arg(total);
        });
    });
}

bool ReportCommands::SaveTextReport()
{
    Command command{tr("テキスト コードページ932(*.txt)|*.txt|テキスト UTF-8(*.txt)|*.txt"),
                    QString::fromUtf16(TextReport::kExtension),
                    QT_TR_NOOP("テキスト保存中..."),
                    QT_TR_NOOP("テキスト保存しました"),
                    true,
                    nullptr};
    command.treeWrite = &TextReport::Write;
    command.offersEncodings = true;
    return Save(command);
}

bool ReportCommands::SaveHtmlReport()
{
    Command command{tr("HTML コードページ932(*.htm)|*.htm|HTML UTF-8(*.htm)|*.htm"),
                    QString::fromUtf16(HtmlReport::kExtension),
                    QT_TR_NOOP("HTML保存中..."),
                    QT_TR_NOOP("HTML保存しました"),
                    true,
                    nullptr};
    command.treeWrite = &HtmlReport::Write;
    command.offersEncodings = true;
    return Save(command);
}

bool ReportCommands::SaveWebReport()
{
    const LoadedProject *project = &*mShown;
    Command command{tr("Web レポート(*.html)|*.html"),
                    QString::fromUtf16(WebReport::kExtension),
                    QT_TR_NOOP("Web レポート保存中..."),
                    QT_TR_NOOP("Web レポート保存しました"),
                    false,
                    nullptr};
    command.treeWrite = [project](const QString &path, const ReportSource &source) {
        // The web report tells no progress.
        ReportSource quiet = source;
        quiet.progress = nullptr;
        return WebReport::Write(path, quiet, project->procedures, project->xref);
    };
    return Save(command);
}

bool ReportCommands::SaveProcedureCsv()
{
    const LoadedProject *project = &*mShown;
    const ReportFile::Encoding encoding =
        mSettings.csvInCodePage932 ? ReportFile::Encoding::Cp932 : ProcedureCsv::kDefaultEncoding;
    // The list writes what it shows, in the order it shows it (sorted by a column or not); the rows
    // are taken now, as the list shows them at the start. The list of the unused declarations in
    // the procedures' place holds no procedures: the CSV is the procedure list, whole, in its order.
    std::shared_ptr<const std::vector<int>> rows;
    const bool showsProcedures = mListModel.CurrentListing() == ProcedureListModel::Listing::Procedures;
    const bool filtered = !mListModel.Filter().isEmpty() || mListModel.UnusedOnly();
    if (showsProcedures) {
        std::vector<int> shown;
        shown.reserve(static_cast<std::size_t>(mListModel.ShownCount()));
        bool inOwnOrder = true;
        for (int row = 0; row < mListModel.ShownCount(); ++row) {
            shown.push_back(mListModel.ItemAt(row));
            inOwnOrder = inOwnOrder && shown.back() == row;
        }
        if (filtered || !inOwnOrder)
            rows = std::make_shared<const std::vector<int>>(std::move(shown));
    }
    // The metric columns the list shows follow the list's own; with none shown the file is the
    // list's alone, as it always was.
    std::shared_ptr<const CsvMetricColumns> metrics;
    if (showsProcedures && !mListModel.ShownMetrics().empty())
        metrics =
            std::make_shared<const CsvMetricColumns>(CsvMetricColumns{&project->metrics, mListModel.ShownMetrics()});
    Command command{
        QStringLiteral("CSV(*.csv)|*.csv"),
        QString::fromUtf16(ProcedureCsv::kExtension),
        QT_TR_NOOP("一覧CSV保存中..."),
        QT_TR_NOOP("一覧CSV保存しました"),
        false,
        [project, encoding, rows, metrics](const QString &path, const std::atomic<bool> *stop, WriteProgress *) {
            return ProcedureCsv::Write(path, project->procedures, project->xref, {project->sourceFiles, stop, encoding},
                                       rows.get(), metrics.get());
        }};
    if (rows && filtered)
        command.filteredRows = static_cast<int>(rows->size());
    return Save(command);
}

ReportCommands::Job ReportCommands::TreeReportJob(TreeWrite write) const
{
    // The job keeps the tree grown for it.
    return [write, source = CurrentReportSource(),
            whole = mWholeTree](const QString &path, const std::atomic<bool> *stop, WriteProgress *progress) {
        ReportSource stoppable = source;
        stoppable.stop = stop;
        stoppable.progress = progress;
        return write(path, stoppable);
    };
}

ReportSource ReportCommands::CurrentReportSource() const
{
    ReportSource source = ReportSourceOf(*mShown);
    // A tree grown whole for the report stands for the shown one, which grows as it is opened.
    if (mWholeTree) {
        source.tree = &mWholeTree->tree;
        source.cutAtNodes = mWholeTree->cutAtNodes;
    }
    source.encoding = mSettings.reportInUtf8 ? ReportEncoding::Utf8 : ReportEncoding::Cp932;
    // The labels' colours; a system colour is the desktop's colour of the moment.
    for (std::size_t i = 0; i < source.colours.size(); ++i)
        source.colours[i] = ResolvedColour(mColours[i]);
    return source;
}

ReportCommands::Measure ReportCommands::MeasureOf(const Command &command)
{
    if (!command.fromTicks)
        return nullptr;
    return command.extension == QStringView(HtmlReport::kExtension) ? &HtmlReport::Measure : &TextReport::Measure;
}

bool ReportCommands::AcceptSize(const Command &command)
{
    // The report's size is worked out from the ticked tree before anything is asked or written: one
    // over the bound is refused, and one of hundreds of thousands of lines or tens of megabytes,
    // more than a browser or an editor opens well, is asked about.
    const Measure measure = MeasureOf(command);
    if (!measure)
        return true;
    // A tree grown whole for the save was measured on the worker that grew it.
    const ReportFile::Size size = mWholeTreeSize ? *mWholeTreeSize : measure(CurrentReportSource());
    if (size.bytes > ReportFile::kDefaultMaxBytes) {
        mPrompts.ShowMessage(&mWindow,
                             tr("レポートは %1 (%2 バイト) になり、上限の %3 を超えるため保存できません。\n"
                                "小さくするには、表示メニューの「呼出ツリーの深さ」を浅くして再読込するか、"
                                "レポートに要らないノードのチェックを外してください。")
                                 .arg(ReportSaver::SizeText(size.bytes))
                                 .arg(size.bytes)
                                 .arg(ReportSaver::SizeText(ReportFile::kDefaultMaxBytes)),
                             PromptBox::kOk | PromptBox::kIconExclamation);
        return false;
    }
    if (size.entries > kLargeReportLines || size.bytes > kLargeReportBytes) {
        const QString question = tr("レポートは %1 ノード、%2 になります。続けますか？\n"
                                    "小さくするには、表示メニューの「呼出ツリーの深さ」を浅くして再読込してください。")
                                     .arg(size.entries)
                                     .arg(ReportSaver::SizeText(size.bytes));
        return mPrompts.ShowMessage(&mWindow, question, PromptBox::kYesNo | PromptBox::kIconQuestion) ==
               PromptBox::kIdYes;
    }
    return true;
}

bool ReportCommands::Save(const Command &command)
{
    if (mBusy.IsBusy() || !mShown.IsLoaded() || mShown->tree.Count() == 0)
        return false;
    mWholeTree.reset();
    if (!command.treeWrite || !mShown->callTrees)
        return SaveFromTree(command);
    // The call trees grow as they are opened; a report holds them whole. They are grown on a worker
    // first, from a copy of the window's tree (which may grow meanwhile; its ticks are locked while
    // busy), and the save goes on when they are.
    mPending = command;
    mBeforeSave = mMessages.Save();
    mMessages.SetMessage([] { return tr("レポートを準備中..."); });
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    mBusy.Begin();
    mGrower->Start([shown = std::make_shared<const ProjectTree>(mShown->tree), project = &*mShown,
                    source = CurrentReportSource(), measure = MeasureOf(command)](BackgroundJob::Run &run) {
        GrownTree grown;
        auto whole = std::make_shared<ReportTree>(GrowReportTree(*shown, *project, kDefaultNodeBudget, run.StopFlag()));
        // Measured here too, so that the window does not wait while a large report is measured.
        if (measure && !whole->stopped) {
            ReportSource wholeSource = source;
            wholeSource.tree = &whole->tree;
            wholeSource.cutAtNodes = whole->cutAtNodes;
            grown.size = measure(wholeSource);
        }
        grown.tree = std::move(whole);
        return grown;
    });
    return true;
}

void ReportCommands::OnWholeTreeGrown(GrownTree grown, const QString &failure)
{
    QGuiApplication::restoreOverrideCursor();
    mBusy.End();
    if (grown.tree && !grown.tree->stopped) {
        mWholeTree = std::move(grown.tree);
        mWholeTreeSize = grown.size;
        if (SaveFromTree(mPending, mBeforeSave))
            return;
    } else {
        mMessages.Restore(mBeforeSave);
        if (!failure.isEmpty())
            mPrompts.ShowMessage(&mWindow, failure, PromptBox::kOk | PromptBox::kIconExclamation);
    }
    // Started, so it ends: without a file.
    emit SaveFinished(false);
}

bool ReportCommands::SaveFromTree(const Command &command, std::optional<MessageLine::Content> before)
{
    // A save that does not start leaves the message line as it was and lets a grown tree go; one
    // that starts hands the tree to its job.
    if (!before)
        before = mMessages.Save();
    bool started = false;
    const auto restore = qScopeGuard([&] {
        mWholeTree.reset();
        mWholeTreeSize.reset();
        if (!started)
            mMessages.Restore(*before);
    });
    if (!AcceptSize(command))
        return false;
    FileDialogRequest dialog;
    dialog.filter = command.filter;
    dialog.flags =
        FileDialogRequest::kOverwritePrompt | FileDialogRequest::kHideReadOnly | FileDialogRequest::kPathMustExist;
    dialog.initDir = mSavedThisSession ? mSettings.savePath : PathTools::GetFolder(mShown.Path());
    dialog.fileName = PathTools::GetBaseName(mShown.Path()) + u'.' + command.extension;
    dialog.defaultSuffix = command.extension;
    if (command.offersEncodings)
        dialog.filterIndex = mSettings.reportInUtf8 ? kUtf8Filter : kCodePage932Filter;
    if (!mPrompts.ShowFileDialog(&mWindow, dialog, PromptBox::FileDialogMode::Save) || dialog.fileName.isEmpty())
        return false;
    const QString path = dialog.fileName;
    // Another extension is refused before anything changes.
    if (PathTools::GetExtension(path).compare(command.extension, Qt::CaseInsensitive) != 0) {
        mPrompts.ShowMessage(
            &mWindow, tr("拡張子は .%1 にしてください (大文字でもかまいません): %2").arg(command.extension, path),
            PromptBox::kOk | PromptBox::kIconExclamation);
        return false;
    }

    mSaving = command;
    if (command.offersEncodings) {
        // The encoding chosen in the dialog is the setting from now on, as if chosen in the menu.
        mSettings.reportInUtf8 = dialog.filterIndex == kUtf8Filter;
        mReportUtf8.setChecked(mSettings.reportInUtf8);
    }
    if (command.treeWrite)
        mSaving.write = TreeReportJob(command.treeWrite);
    mSavingPath = path;
    mBeforeSave = *before;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    mMessages.SetMessage([text = command.savingText] { return tr(text); });
    mBusy.Begin();
    mSaver->Start(path, [write = mSaving.write, path](const std::atomic<bool> *stop, WriteProgress *progress) {
        return write(path, stop, progress);
    });
    started = true;
    return true;
}

void ReportCommands::OnSaveFinished(const ReportResult &result)
{
    QGuiApplication::restoreOverrideCursor();
    if (result.Written()) {
        mSettings.savePath = PathTools::GetFolder(mSavingPath);
        mSavedThisSession = true;
        // "?" for what code page 932 cannot hold is kept, as readers of the reports expect, but said.
        mMessages.SetMessage(
            [text = mSaving.savedText, rows = mSaving.filteredRows, replaced = result.replacedCharacters] {
                const QString saved = rows >= 0 ? tr("%1 行（絞り込み中）を保存しました").arg(rows) : tr(text);
                if (replaced == 0)
                    return saved;
                return saved + u' ' +
                       tr("%1 文字をコードページ 932 で表せないため「?」にしました（UTF-8 で保存すると保たれます）")
                           .arg(replaced);
            });
        mBusy.End();
        emit SaveFinished(true);
        return;
    }
    // Nothing was written; the window is as it was before the save.
    mMessages.Restore(mBeforeSave);
    mBusy.End();
    if (result.status == ReportResult::Status::Failed)
        mPrompts.ShowMessage(&mWindow, result.Message(), PromptBox::kOk | PromptBox::kIconExclamation);
    emit SaveFinished(false);
}
