/*
 * Drives the source pane: the lines of the selected node's member or declaration, go-to-definition
 * from those lines, the references list under them, and opening files in an external editor. The
 * pane reads the shown project and the navigator's selection, and every action that asks a
 * question of it first checks that a project is loaded and no work is busy. mShownMember remembers
 * which member's lines are on screen, so a cursor place can be turned into reference targets.
 * mReferenceMembers keeps one excerpt per member listed in the references, for showing and opening
 * its places.
 */
#include "app/SourcePane.h"

#include "app/BusyState.h"
#include "app/Commands.h"
#include "app/EditorLauncher.h"
#include "app/MessageLine.h"
#include "app/ShownProject.h"
#include "app/TreeNavigator.h"
#include "app/WindowSettings.h"
#include "load/PlaceProcedure.h"
#include "load/SourceExcerpt.h"
#include "widgets/PromptBox.h"
#include "widgets/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include <limits>

namespace {

// The columns of a place in the references list: its line, the procedure it stands in, its text.
constexpr int kProcedureColumn = 1;
constexpr int kTextColumn = 2;

// What a place of the references list holds besides its texts.
enum PlaceRole {
    // Member, line and column are stored on column 0 of a place item. The mark's start and length
    // are stored on the text column, where MarkedNameDelegate reads them from the index it paints.
    kMemberRole = Qt::UserRole, // the member's number among the references' members
    kLineRole,                  // the line, from 0
    kColumnRole,                // where the name stands in the line
    kMarkStartRole,             // where the name stands in the text shown (the line without its indent)
    kMarkLengthRole,
};

// Draws a place's text with the name in it marked: bold, on the highlight of a found text.
class MarkedNameDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int start = index.data(kMarkStartRole).toInt();
        const int length = index.data(kMarkLengthRole).toInt();
        // Group rows, and places with no name length, get the default painting.
        if (length <= 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString text = item.text;
        // The text is cleared so that drawControl paints the background, selection, focus and icon
        // without the text, which is then drawn here by hand in three pieces.
        item.text.clear();
        const QWidget *widget = item.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(2, 0, -2, 0);
        const bool selected = item.state & QStyle::State_Selected;
        painter->save();
        // Pieces that run past the text rectangle, which is narrowed by 2 pixels on each side, are
        // cut off at its edge.
        painter->setClipRect(room);
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QFont bold = item.font;
        bold.setBold(true);
        int x = room.left();
        const auto draw = [&](const QString &piece, const QFont &font, bool marked) {
            painter->setFont(font);
            const int width = QFontMetrics(font).horizontalAdvance(piece);
            const QRect box(x, room.top(), width, room.height());
            // On a selected row the highlight is left out, so the selection colour stays visible
            // behind the bold name.
            if (marked && !selected)
                painter->fillRect(box, QColor(0xFF, 0xE0, 0x80));
            painter->drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, piece);
            x += width;
        };
        // Example: the text "x = Foo(1)" with start 4 and length 3 is drawn as "x = ", then "Foo"
        // in bold, then "(1)". Each piece moves x on by its width in its own font.
        draw(text.left(start), item.font, false);
        draw(text.mid(start, length), bold, true);
        draw(text.mid(start + length), item.font, false);
        painter->restore();
    }
};

} // namespace

SourcePane::SourcePane(const SourceWidgets &widgets, const Commands &commands, const ShownProject &shown,
                       SourceSettings &settings, const BusyState &busy, const TreeNavigator &navigator,
                       MessageLine &messages, PromptBox &prompts, QWidget &window)
    : QObject(&window), mPane(widgets.pane), mFile(widgets.file), mText(widgets.text),
      mReferencesPanel(widgets.referencesPanel), mReferencesTitle(widgets.referencesTitle),
      mReferences(widgets.references), mShowAction(*commands["actShowSource"]), mShown(shown), mSettings(settings),
      mBusy(busy), mNavigator(navigator), mMessages(messages), mPrompts(prompts), mWindow(window)
{
    // The pane's visibility and the command's check mark both start from the stored setting.
    mPane.setVisible(mSettings.showSource);
    mShowAction.setChecked(mSettings.showSource);
    connect(&mShowAction, &QAction::triggered, this, &SourcePane::Show);
    connect(commands["actOpenInEditor"], &QAction::triggered, this, &SourcePane::OpenInEditor);
    connect(commands["actChooseEditor"], &QAction::triggered, this, &SourcePane::ChooseEditor);
    connect(commands["actFindReferences"], &QAction::triggered, this, &SourcePane::FindReferences);

    // F12 and Ctrl+click in the lines; the lines' own menu on a right click.
    QAction *definition = commands["actGoToDefinition"];
    // The definition shortcut is scoped to the lines widget, so F12 acts only while the focus is
    // in the lines.
    definition->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    mText.addAction(definition);
    connect(definition, &QAction::triggered, this, [this] { GoToDefinitionAt(mText.CursorPlace()); });
    // The viewport is kept only so eventFilter can compare it with the object it is given.
    mTextViewport = mText.viewport();
    mTextViewport->installEventFilter(this);
    mText.setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu *menu = &widgets.menu;
    connect(&mText, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &pos) {
        // The click puts the cursor on the name under it, unless it falls in the selection.
        const QTextCursor under = mText.cursorForPosition(pos);
        const QTextCursor cursor = mText.textCursor();
        if (!cursor.hasSelection() || under.position() < cursor.selectionStart() ||
            under.position() > cursor.selectionEnd())
            mText.setTextCursor(under);
        menu->popup(mText.viewport()->mapToGlobal(pos));
    });

    // Only the text column is painted with the marked name. The line and procedure columns size to
    // their contents.
    mReferences.setItemDelegateForColumn(kTextColumn, new MarkedNameDelegate(&mReferences));
    mReferences.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    mReferences.header()->setSectionResizeMode(kProcedureColumn, QHeaderView::ResizeToContents);
    connect(&mReferences, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { ShowPlace(current); });
    connect(&mReferences, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { OpenPlace(item); });
    connect(&widgets.closeReferences, &QToolButton::clicked, this, &SourcePane::HideReferences);
}

void SourcePane::Reset()
{
    // Clears the shown lines and closes the references list.
    ShowNode(kNoNode);
    HideReferences();
}

void SourcePane::Show(bool show)
{
    // The choice is stored in the settings, and while it is off ShowNode and ShowFromLine do
    // nothing and TopLine answers 0. Showing the pane therefore refills it from the node selected
    // now.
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

int SourcePane::TopLine() const
{
    return mSettings.showSource ? mText.TopLine() : 0;
}

void SourcePane::ShowFromLine(int line)
{
    if (mSettings.showSource)
        mText.ShowFromLine(line);
}

void SourcePane::ShowLine(int line)
{
    if (!mSettings.showSource)
        Show(true);
    mText.ShowFromLine(std::max(1, line - 3));
    mText.SelectInLine({line, 0}, std::numeric_limits<int>::max() / 2);
}

void SourcePane::Retranslate()
{
    ShowNode(mNavigator.SelectedNode());
    ShowReferencesTitle();
}

void SourcePane::ShowSourceOf(NodeIndex node)
{
    const LoadedProject &project = *mShown;
    NodeIndex member = kNoNode;
    if (project.tree.IsValid(node)) {
        const NodeIndex target = project.tree.Target(node);
        // For a declaration, which has lines of its own, the member is its parent. Any other node
        // is taken as the member itself.
        member = project.sources.lines.Has(target) ? project.tree.Parent(target) : target;
    }
    ShowExcerpt(SourceExcerpt::Of(project, node), member);
}

void SourcePane::ShowExcerpt(const SourceExcerpt &excerpt, NodeIndex member)
{
    // The caption is the native path, followed by the note in parentheses when there is one.
    QString caption = excerpt.path.isEmpty() ? QString() : QDir::toNativeSeparators(excerpt.path);
    if (!excerpt.note.isEmpty())
        caption += QStringLiteral("  (%1)").arg(excerpt.note);
    mFile.setText(caption);
    mText.ShowLines(excerpt.lines, excerpt.firstLine, excerpt.markedLine);
    // A file that cannot be read is said where its lines would be.
    mText.setPlaceholderText(excerpt.lines.isEmpty() && !excerpt.note.isEmpty() ? UnreadableText(excerpt) : QString());
    // With no path, no member counts as shown, so TargetsAt then finds nothing.
    mShownMember = excerpt.path.isEmpty() ? kNoNode : member;
}

bool SourcePane::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+click on a name goes to its definition, as F12 does. The viewport is compared, never
    // followed: the controls may be going away before this part does.
    if (event->type() == QEvent::MouseButtonRelease && watched == mTextViewport) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The selection check keeps a Ctrl+drag that selected text from being taken as a jump.
        // Returning true keeps the release from reaching the view.
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier) &&
            !mText.textCursor().hasSelection()) {
            GoToDefinitionAt(mText.PlaceAt(mouse->position().toPoint()));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

std::vector<NodeIndex> SourcePane::TargetsAt(SourceView::Place place) const
{
    const References &references = mShown->references;
    // The member number is -1 when no member is shown, or when the references do not list the
    // member.
    const std::int32_t member = mShownMember == kNoNode ? -1 : references.MemberNumberOf(mShownMember);
    if (member < 0)
        return {};
    // The view counts lines from 1 and the references from 0. Example: "Foo" in columns 4 to 6
    // with the cursor at column 7 finds nothing at 7, then finds Foo at 6.
    std::vector<NodeIndex> targets = references.TargetsAt(member, place.line - 1, place.column);
    // A cursor just after a name stands for that name.
    if (targets.empty() && place.column > 0)
        targets = references.TargetsAt(member, place.line - 1, place.column - 1);
    return targets;
}

void SourcePane::GoToDefinitionAt(SourceView::Place place)
{
    // Does nothing while no project is loaded or other work is busy.
    if (!mShown.IsLoaded() || mBusy.IsBusy())
        return;
    const std::vector<NodeIndex> targets = TargetsAt(place);
    const QString name = mText.NameAt(place);
    if (targets.empty()) {
        mMessages.SetMessage([name] {
            // An empty name means the cursor stands on no name at all, which gets a different
            // message from a name with no definition.
            return name.isEmpty() ? tr("定義へ移動: カーソルの位置に名前がありません")
                                  : tr("定義が見つかりません: %1").arg(name);
        });
        return;
    }
    emit DefinitionChosen(targets.front());
    // Namesakes that the name may stand for alike: the first is shown, the others named.
    if (targets.size() > 1) {
        // Each target is named by its tree key. With two namesakes, the message gives the name,
        // the count 2 and both keys joined by commas.
        QStringList keys;
        for (const NodeIndex target : targets)
            keys.append(mShown->tree.Key(target));
        mMessages.SetMessage([name, keys] {
            return tr("%1 は %2 か所で定義されています: %3")
                .arg(name)
                .arg(keys.size())
                .arg(keys.join(QStringLiteral(", ")));
        });
    }
}

void SourcePane::FindReferences()
{
    if (!mShown.IsLoaded() || mBusy.IsBusy())
        return;
    // From the lines, the name at the cursor; a declaring name is no reference, and stands for the
    // node selected with it.
    if (QApplication::focusWidget() == &mText) {
        // The cursor's name is used only while the focus is in the lines. Anything else falls back
        // to the node selected in the navigator.
        const std::vector<NodeIndex> targets = TargetsAt(mText.CursorPlace());
        if (!targets.empty()) {
            ShowReferencesOf(targets.front());
            return;
        }
    }
    ShowReferencesOf(mNavigator.SelectedNode());
}

bool SourcePane::ShowReferencesOf(NodeIndex node)
{
    const LoadedProject &project = *mShown;
    const ProjectTree &tree = project.tree;
    // A refused node leaves the list as it was and only sets a message; false tells the caller
    // nothing was shown.
    if (!tree.IsValid(node) || !IsReferenceTarget(tree.Image(tree.Target(node))) || !project.references.IsRead()) {
        mMessages.SetMessage([] { return tr("参照を検索できるのは宣言とプロシージャです"); });
        return false;
    }
    // The target is used from here on, so a node that targets a declaration lists that
    // declaration's references.
    node = tree.Target(node);
    const References &references = project.references;
    // The list, the member excerpts and the node are all replaced.
    mReferences.clear();
    mReferenceMembers.clear();
    mReferencesOf = node;
    QTreeWidgetItem *group = nullptr;
    int inGroup = 0;
    // Appends the group's place count to its file name, as in "file (3)".
    const auto closeGroup = [&] {
        if (group)
            group->setText(0, QStringLiteral("%1 (%2)").arg(group->text(0)).arg(inGroup));
    };
    std::int32_t member = -1;
    for (const ReferencePlace &place : references.Of(node)) {
        // A new group starts whenever the member differs from the previous place's member. Places
        // of one member form one group only when they come one after another.
        if (place.member != member) {
            closeGroup();
            member = place.member;
            // The member's excerpt is built once per group and kept for showing and opening its
            // places.
            mReferenceMembers.insert(member, SourceExcerpt::Of(project, references.MemberAt(member).node));
            group = new QTreeWidgetItem(&mReferences, {QDir::toNativeSeparators(references.MemberAt(member).file)});
            group->setFirstColumnSpanned(true);
            group->setExpanded(true);
            inGroup = 0;
        }
        const SourceExcerpt &excerpt = mReferenceMembers[member];
        // A place past the excerpt's last line shows empty text.
        const QString line = place.line < excerpt.lines.size() ? excerpt.lines.at(place.line) : QString();
        // The line without its indent, the name marked where it stands.
        qsizetype indent = 0;
        while (indent < line.size() && line.at(indent).isSpace())
            ++indent;
        // The procedure the place stands in, or nothing in the member's declarations.
        const NodeIndex procedure = ProcedureAtLine(project, references.MemberAt(member).node, place.line + 1);
        auto *item =
            new QTreeWidgetItem(group, {QString::number(place.line + 1),
                                        procedure == kNoNode ? QString() : tree.Key(procedure), line.mid(indent)});
        item->setData(0, kMemberRole, place.member);
        item->setData(0, kLineRole, place.line);
        item->setData(0, kColumnRole, place.column);
        // The mark start is measured in the text without its indent. Example: in "    Call Foo"
        // the name at column 9, with an indent of 4, is marked from 5 in "Call Foo".
        item->setData(kTextColumn, kMarkStartRole, static_cast<int>(place.column - indent));
        item->setData(kTextColumn, kMarkLengthRole, place.length);
        // The tooltip shows the whole line, indent included.
        item->setToolTip(kTextColumn, line);
        ++inGroup;
    }
    closeGroup();
    mReferences.expandAll();
    ShowReferencesTitle();
    mReferencesPanel.show();
    // Showing the list also shows the pane if it was hidden.
    if (!mSettings.showSource)
        Show(true);
    return true;
}

void SourcePane::ShowReferencesTitle()
{
    // Does nothing once the list is closed, or when the listed node is no longer valid in the
    // tree. The count is the sum of the groups' children.
    if (mReferencesOf == kNoNode || !mShown->tree.IsValid(mReferencesOf))
        return;
    int count = 0;
    for (int i = 0; i < mReferences.topLevelItemCount(); ++i)
        count += mReferences.topLevelItem(i)->childCount();
    mReferencesTitle.setText(tr("参照 %1 件").arg(count) + QStringLiteral("  ") + mShown->tree.Key(mReferencesOf));
}

void SourcePane::HideReferences()
{
    mReferencesPanel.hide();
    mReferences.clear();
    mReferenceMembers.clear();
    // Forgetting the node makes ShowReferencesTitle do nothing until the next list is shown.
    mReferencesOf = kNoNode;
    mReferencesTitle.clear();
}

void SourcePane::ShowPlace(const QTreeWidgetItem *item)
{
    // Group rows have no parent and carry no place.
    if (!item || !item->parent())
        return;
    const auto member = static_cast<std::int32_t>(item->data(0, kMemberRole).toInt());
    const int line = item->data(0, kLineRole).toInt() + 1;
    SourceExcerpt excerpt = mReferenceMembers.value(member);
    // A copy of the member's excerpt is marked at the place's line, counted from 1. Passing the
    // member keeps go-to-definition working in these lines.
    excerpt.markedLine = line;
    ShowExcerpt(excerpt, mShown->references.MemberAt(member).node);
    mText.SelectInLine({line, item->data(0, kColumnRole).toInt()}, item->data(kTextColumn, kMarkLengthRole).toInt());
}

void SourcePane::OpenPlace(const QTreeWidgetItem *item)
{
    // The editor is not started while busy. An unknown member gives an empty excerpt, whose empty
    // path OpenEditorAt ignores.
    if (!item || !item->parent() || mBusy.IsBusy())
        return;
    const auto member = static_cast<std::int32_t>(item->data(0, kMemberRole).toInt());
    OpenEditorAt(mReferenceMembers.value(member).path, item->data(0, kLineRole).toInt() + 1);
}

void SourcePane::OpenInEditor()
{
    const NodeIndex node = mNavigator.SelectedNode();
    if (node == kNoNode || mBusy.IsBusy())
        return;
    const LoadedProject &project = *mShown;
    const NodeIndex target = project.tree.Target(node);
    const SourceMap &sources = project.sources;
    const bool declaration = sources.lines.Has(target);
    const NodeIndex member = declaration ? project.tree.Parent(target) : target;
    const auto file = sources.members.constFind(member);
    if (file == sources.members.constEnd()) {
        // A member the load could not read: the editor would open nothing, and the user is told why.
        if (sources.unread.contains(member)) {
            const SourceExcerpt excerpt = SourceExcerpt::Of(project, member);
            if (excerpt.lines.isEmpty())
                mMessages.SetText(UnreadableText(excerpt));
            else
                OpenEditorAt(excerpt.path, 1);
        }
        return;
    }
    OpenEditorAt(file->path, declaration ? sources.lines.Of(target) : 1);
}

QString SourcePane::UnreadableText(const SourceExcerpt &excerpt)
{
    // The note comes first, then the path with native separators.
    return QStringLiteral("%1: %2").arg(excerpt.note, QDir::toNativeSeparators(excerpt.path));
}

void SourcePane::OpenEditorAt(const QString &path, int line)
{
    if (path.isEmpty())
        return;
    // Open answers an empty string on success, or a failure text that is shown in a message box.
    const QString failure = EditorLauncher::Open(mSettings.editorCommand, path, line);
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
                            command, tr("エディタの指定"))) {
        const QString problem = EditorLauncher::CheckCommand(command);
        if (problem.isEmpty()) {
            // Only a command that CheckCommand accepts is saved, trimmed. The loop ends when
            // AskText reports a cancel, leaving the setting as it was.
            mSettings.editorCommand = command.trimmed();
            return;
        }
        mPrompts.ShowMessage(&mWindow, tr("このエディタのコマンドは使えません: %1").arg(problem),
                             PromptBox::kOk | PromptBox::kIconExclamation);
    }
}
