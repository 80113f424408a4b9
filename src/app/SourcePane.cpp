#include "app/SourcePane.h"

#include "app/BusyState.h"
#include "app/Commands.h"
#include "app/EditorLauncher.h"
#include "app/ReportWindowUi.h"
#include "app/ShownProject.h"
#include "app/TreeNavigator.h"
#include "app/WindowSettings.h"
#include "load/SourceExcerpt.h"
#include "widgets/PromptBox.h"
#include "widgets/SourceView.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QWidget>

SourcePane::SourcePane(ReportWindowUi &ui, const Commands &commands, const ShownProject &shown,
                       WindowSettings &settings, const BusyState &busy, const TreeNavigator &navigator,
                       PromptBox &prompts, QWidget &window)
    : QObject(&window), mPane(*ui.pnlSource), mFile(*ui.lblSourceFile), mText(*ui.txtSource),
      mShowAction(*commands["actShowSource"]), mShown(shown), mSettings(settings), mBusy(busy), mNavigator(navigator),
      mPrompts(prompts), mWindow(window)
{
    mPane.setVisible(mSettings.showSource);
    connect(&mShowAction, &QAction::triggered, this, &SourcePane::Show);
    connect(commands["actOpenInEditor"], &QAction::triggered, this, &SourcePane::OpenInEditor);
    connect(commands["actChooseEditor"], &QAction::triggered, this, &SourcePane::ChooseEditor);
}

void SourcePane::Show(bool show)
{
    mSettings.showSource = show;
    mShowAction.setChecked(show);
    mPane.setVisible(show);
    if (show)
        ShowSourceOf(mNavigator.SelectedNode());
}

void SourcePane::ShowNode(NodeIndex node)
{
    if (mSettings.showSource)
        ShowSourceOf(node);
}

void SourcePane::Retranslate()
{
    ShowNode(mNavigator.SelectedNode());
}

void SourcePane::ShowSourceOf(NodeIndex node)
{
    const SourceExcerpt excerpt = SourceExcerpt::Of(*mShown, node);
    QString caption = excerpt.path.isEmpty() ? QString() : QDir::toNativeSeparators(excerpt.path);
    if (!excerpt.note.isEmpty())
        caption += QStringLiteral("  (%1)").arg(excerpt.note);
    mFile.setText(caption);
    mText.ShowLines(excerpt.lines, excerpt.firstLine, excerpt.markedLine);
}

void SourcePane::OpenInEditor()
{
    const NodeIndex node = mNavigator.SelectedNode();
    if (node == kNoNode || mBusy.IsBusy())
        return;
    const LoadedProject &project = *mShown;
    const NodeIndex target = project.tree.Target(node);
    const SourceMap &sources = project.sources;
    const bool declaration = sources.lines.contains(target);
    const auto file = sources.members.constFind(declaration ? project.tree.Parent(target) : target);
    if (file == sources.members.constEnd())
        return;
    const QString failure = EditorLauncher::Open(mSettings.editorCommand, file->path, sources.lines.value(target, 1));
    if (!failure.isEmpty())
        mPrompts.ShowMessage(&mWindow, failure, PromptBox::kOk | PromptBox::kIconExclamation);
}

void SourcePane::ChooseEditor()
{
    QString command = mSettings.editorCommand;
    // A command that cannot be split is refused with the reason and asked again as it was typed,
    // so that the user mends it instead of typing it anew; cancelling keeps the command there was.
    while (mPrompts.AskText(&mWindow,
                            tr("エディタのコマンド (%f はファイル、%l は行番号。空なら既定のプログラム)\n"
                               "例: code -g %f:%l    gvim +%l %f"),
                            command)) {
        const QString problem = EditorLauncher::CheckCommand(command);
        if (problem.isEmpty()) {
            mSettings.editorCommand = command.trimmed();
            return;
        }
        mPrompts.ShowMessage(&mWindow, tr("このエディタのコマンドは使えません: %1").arg(problem),
                             PromptBox::kOk | PromptBox::kIconExclamation);
    }
}
