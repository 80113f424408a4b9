/*
 * Builds every QAction of the main window from static tables and hands them out by object name. A
 * table of fixed commands gives each its caption, shortcut, toolbar image, tooltip and
 * checkability, and separate loops add the languages, call-tree depths, encodings, report encoding
 * and call readings as checkable actions. Static name lists, with kSeparator between groups,
 * describe the menus and the toolbar, and Fill turns such a list into menu items through Get. The
 * constructor must run before Retranslate, Get, Fill or ShowState; Retranslate is run again after
 * a language change, and ShowState decides what is enabled.
 */
#include "app/Commands.h"

#include "analysis/CallTrees.h"
#include "app/CommandState.h"
#include "app/IconLibrary.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <array>

namespace {

// The fixed commands, in the order the constructor creates them. Captions and tooltips are stored
// untranslated: QT_TRANSLATE_NOOP only marks them for lupdate, and Retranslate translates them. A
// caption must never be nullptr, because Retranslate dereferences it. An empty caption, as the
// recent-project items have, makes Retranslate leave that action's text alone. The trailing true
// makes an action checkable. The array size must match the number of entries, which is 37.
const std::array<CommandInfo, 37> kCommands = {{
    {"actOpen", QT_TRANSLATE_NOOP("Commands", "開く(&O)"), QKeySequence(Qt::CTRL | Qt::Key_O), "Open",
     QT_TRANSLATE_NOOP("Commands", "プロジェクトを開く")},
    {"actSaveText", QT_TRANSLATE_NOOP("Commands", "テキスト保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S), "Text",
     QT_TRANSLATE_NOOP("Commands", "テキストで保存")},
    {"actSaveHtml",
     QT_TRANSLATE_NOOP("Commands", "HTML保存(&H)"),
     {},
     "Html",
     QT_TRANSLATE_NOOP("Commands", "HTMLで保存")},
    {"actSaveWeb", QT_TRANSLATE_NOOP("Commands", "Web レポート保存(&W)"), {}, nullptr, nullptr},
    {"actSaveCsv", QT_TRANSLATE_NOOP("Commands", "一覧CSV保存(&V)"), {}, nullptr, nullptr},
    {"actCsvCp932", QT_TRANSLATE_NOOP("Commands", "一覧CSVをコードページ932で保存"), {}, nullptr, nullptr, true},
    {"actRecent1", "", {}, nullptr, nullptr},
    {"actRecent2", "", {}, nullptr, nullptr},
    {"actRecent3", "", {}, nullptr, nullptr},
    {"actRecent4", "", {}, nullptr, nullptr},
    {"actRecent5", "", {}, nullptr, nullptr},
    {"actReload", QT_TRANSLATE_NOOP("Commands", "再読込(&R)"), {}, "Refresh", QT_TRANSLATE_NOOP("Commands", "再読込")},
    {"actQuit", QT_TRANSLATE_NOOP("Commands", "終了(&Q)"), QKeySequence(Qt::CTRL | Qt::Key_Q), nullptr, nullptr},
    {"actExpandAll",
     QT_TRANSLATE_NOOP("Commands", "全展開(&E)"),
     {},
     "Expand",
     QT_TRANSLATE_NOOP("Commands", "ツリーをすべて開く")},
    {"actCollapseAll",
     QT_TRANSLATE_NOOP("Commands", "全圧縮(&C)"),
     {},
     "Compless",
     QT_TRANSLATE_NOOP("Commands", "ツリーをすべて閉じる")},
    {"actJump", QT_TRANSLATE_NOOP("Commands", "ジャンプ(&J)"), {}, nullptr, nullptr},
    {"actBack", QT_TRANSLATE_NOOP("Commands", "戻る"), QKeySequence(Qt::ALT | Qt::Key_Left), "Back",
     QT_TRANSLATE_NOOP("Commands", "ジャンプや一覧で移る前の場所に戻る")},
    {"actForward", QT_TRANSLATE_NOOP("Commands", "進む"), QKeySequence(Qt::ALT | Qt::Key_Right), "Forward",
     QT_TRANSLATE_NOOP("Commands", "戻る前の場所に進む")},
    {"actOpenInEditor", QT_TRANSLATE_NOOP("Commands", "エディタで開く"), QKeySequence(Qt::CTRL | Qt::Key_E), nullptr,
     nullptr},
    {"actChooseEditor", QT_TRANSLATE_NOOP("Commands", "エディタの指定..."), {}, nullptr, nullptr},
    {"actCallGraph", QT_TRANSLATE_NOOP("Commands", "呼出関係図(&G)"), {}, nullptr, nullptr},
    {"actFindReferences", QT_TRANSLATE_NOOP("Commands", "参照の検索(&R)"), QKeySequence(Qt::SHIFT | Qt::Key_F12),
     nullptr, nullptr},
    // F12 answers in the source pane, for the name at its cursor.
    {"actGoToDefinition", QT_TRANSLATE_NOOP("Commands", "定義へ移動(&D)"), QKeySequence(Qt::Key_F12), nullptr, nullptr},
    {"actUnusedOnly", QT_TRANSLATE_NOOP("Commands", "未使用のみ表示"), {}, nullptr, nullptr, true},
    {"actUnusedDeclarations", QT_TRANSLATE_NOOP("Commands", "未使用の宣言のみ表示"), {}, nullptr, nullptr, true},
    // F3 and Enter in the find field also go into the call trees not opened yet.
    {"actFindInCallTrees", QT_TRANSLATE_NOOP("Commands", "呼出ツリーも検索"), {}, nullptr, nullptr, true},
    {"actTreeUnusedDeclarations",
     QT_TRANSLATE_NOOP("Commands", "ツリーを未使用の宣言に絞る(&U)"),
     {},
     nullptr,
     nullptr,
     true},
    {"actShowSource",
     QT_TRANSLATE_NOOP("Commands", "ソース表示"),
     {},
     "Source",
     QT_TRANSLATE_NOOP("Commands", "選んだノードのソースを右に表示する"),
     true},
    {"actConst", QT_TRANSLATE_NOOP("Commands", "定数(&C)"), {}, nullptr, nullptr, true},
    {"actApi", QT_TRANSLATE_NOOP("Commands", "API(&A)"), {}, nullptr, nullptr, true},
    {"actType", QT_TRANSLATE_NOOP("Commands", "定義型(&T)"), {}, nullptr, nullptr, true},
    {"actEnum", QT_TRANSLATE_NOOP("Commands", "列挙型(&E)"), {}, nullptr, nullptr, true},
    {"actDim", QT_TRANSLATE_NOOP("Commands", "変数(&D)"), {}, nullptr, nullptr, true},
    {"actCall", QT_TRANSLATE_NOOP("Commands", "呼出ツリー作成"), {}, nullptr, nullptr, true},
    {"actRev", QT_TRANSLATE_NOOP("Commands", "逆引きツリー作成"), {}, nullptr, nullptr, true},
    {"actManual", QT_TRANSLATE_NOOP("Commands", "説明書(&M)"), QKeySequence(Qt::Key_F1), nullptr, nullptr},
    {"actAbout", QT_TRANSLATE_NOOP("Commands", "バージョン情報(&A)"), {}, nullptr, nullptr},
}};

// Named apart rather than inside the call that translates it, where lupdate does not see it.
const char *const kReportUtf8Caption = QT_TRANSLATE_NOOP("Commands", "レポートをUTF-8で保存");

} // namespace

// These are names only; their actions come from the recent entries of kCommands, and Retranslate
// sets no text for them.
const QStringList &Commands::RecentNames()
{
    static const QStringList names = {"actRecent1", "actRecent2", "actRecent3", "actRecent4", "actRecent5"};
    return names;
}

// Built once, on the first call. With a kCallDepthLimit of 3 the list would be actDepth1,
// actDepth2 and actDepth3. The constructor relies on index depth − 1 holding the name for that
// depth.
const QStringList &Commands::DepthNames()
{
    static const QStringList names = [] {
        QStringList depths;
        for (int depth = 1; depth <= kCallDepthLimit; ++depth)
            depths.append(QStringLiteral("actDepth%1").arg(depth));
        return depths;
    }();
    return names;
}

// Each name here becomes a checkable action in the constructor, and each caption becomes that
// action's text in Retranslate. So one entry added here gives both the action and its item in
// EncodingMenu.
const QList<EncodingChoice> &Commands::EncodingChoices()
{
    static const QList<EncodingChoice> choices = {
        {"actEncoding932", "windows-31j", QT_TRANSLATE_NOOP("Commands", "932 (シフトJIS)")},
        {"actEncodingAuto", "auto", QT_TRANSLATE_NOOP("Commands", "自動判定")},
        {"actEncodingUtf8", "UTF-8", QT_TRANSLATE_NOOP("Commands", "UTF-8")},
        {"actEncoding1252", "windows-1252", QT_TRANSLATE_NOOP("Commands", "Windows-1252 (西欧)")},
        {"actEncodingGbk", "GBK", QT_TRANSLATE_NOOP("Commands", "GBK (936 簡体字中国語)")},
        {"actEncodingBig5", "Big5", QT_TRANSLATE_NOOP("Commands", "Big5 (950 繁体字中国語)")},
        // Code page 949 holds all of EUC-KR and the syllables that Korean Windows adds to it.
        {"actEncoding949", "windows-949", QT_TRANSLATE_NOOP("Commands", "EUC-KR/UHC (949 韓国語)")},
    };
    return choices;
}

// Built once from EncodingChoices, so its order follows theirs. A separator and the
// report-encoding item come after them; the constructor adds that item's action separately.
const QStringList &Commands::EncodingMenu()
{
    static const QStringList names = [] {
        QStringList items;
        for (const EncodingChoice &choice : EncodingChoices())
            items.append(QString::fromLatin1(choice.name));
        return items + QStringList{kSeparator, "actReportUtf8"};
    }();
    return names;
}

// CallReadingMenu lists these names in the same order, and ShowState enables every one of them
// from state.calls.
const QList<CallReadingChoice> &Commands::CallReadingChoices()
{
    static const QList<CallReadingChoice> choices = {
        {"actCallsText", CallReading::Text, QT_TRANSLATE_NOOP("Commands", "文字列一致")},
        {"actCallsCode", CallReading::Code, QT_TRANSLATE_NOOP("Commands", "字句解析")},
    };
    return choices;
}

const QStringList &Commands::CallReadingMenu()
{
    static const QStringList names = [] {
        QStringList items;
        for (const CallReadingChoice &choice : CallReadingChoices())
            items.append(QString::fromLatin1(choice.name));
        return items;
    }();
    return names;
}

// The list is concatenated once, at first use. RecentNames is itself a function-local static that
// is initialised on demand, so the order of static initialisation does not matter here.
const QStringList &Commands::FileMenu()
{
    static const QStringList names = QStringList{"actOpen",    kSeparator,   "actSaveText", "actSaveHtml",
                                                 "actSaveWeb", "actSaveCsv", "actCsvCp932", kSeparator} +
                                     RecentNames() + QStringList{kSeparator, "actReload", kSeparator, "actQuit"};
    return names;
}

// Every name in these lists must be an action the constructor made, because Fill goes through Get,
// which asserts in a debug build.
const QStringList &Commands::TreeMenu()
{
    static const QStringList names = {
        "actExpandAll",    "actCollapseAll", kSeparator,          "actJump",
        "actCallGraph",    kSeparator,       "actFindReferences", "actTreeUnusedDeclarations",
        kSeparator,        "actBack",        "actForward",        kSeparator,
        "actOpenInEditor", "actChooseEditor"};
    return names;
}

const QStringList &Commands::ListMenu()
{
    static const QStringList names = {"actFindReferences", "actCallGraph", kSeparator, "actOpenInEditor"};
    return names;
}

const QStringList &Commands::SourceMenu()
{
    static const QStringList names = {"actGoToDefinition", "actFindReferences", kSeparator, "actOpenInEditor"};
    return names;
}

const QStringList &Commands::ViewMenu()
{
    static const QStringList names = {"actConst", "actApi",   "actType", "actEnum",
                                      "actDim",   kSeparator, "actCall", "actRev"};
    return names;
}

const QStringList &Commands::LanguageNames()
{
    static const QStringList names = {"actLanguageJa", "actLanguageEn"};
    return names;
}

const QStringList &Commands::HelpMenu()
{
    static const QStringList names = {"actManual", "actAbout"};
    return names;
}

const QStringList &Commands::ToolBar()
{
    static const QStringList names = {"actOpen",    "actReload",    kSeparator,       "actSaveText", "actSaveHtml",
                                      kSeparator,   "actExpandAll", "actCollapseAll", kSeparator,    "actBack",
                                      "actForward", kSeparator,     "actShowSource",  kSeparator};
    return names;
}

// Each action is parented to owner, which deletes them along with itself; mActions only looks them
// up.
Commands::Commands(QObject *owner, const IconLibrary &icons)
{
    for (const CommandInfo &info : kCommands) {
        auto *action = new QAction(owner);
        action->setObjectName(QString::fromLatin1(info.name));
        action->setShortcut(info.shortcut);
        action->setCheckable(info.checkable);
        // Only entries with a toolbar key get an icon, taken from IconLibrary under that key.
        if (info.toolbarKey) {
            action->setIcon(icons.ToolbarIcon(QString::fromLatin1(info.toolbarKey)));
            // In a menu the icon of a switch would stand where its check mark does.
            action->setIconVisibleInMenu(!info.checkable);
            // The toolbar key is also stored on the action as a dynamic property named key.
            action->setProperty("key", QString::fromLatin1(info.toolbarKey));
        }
        // QHash::insert replaces an earlier entry with the same name, so names must be unique
        // across the table and the loops below. A replaced action would stay alive under owner but
        // could no longer be reached through Get.
        mActions.insert(action->objectName(), action);
    }
    // Each language by its own name, whatever the language shown: the way back from a language
    // the user cannot read.
    for (const auto &[name, caption] : {std::pair{"actLanguageJa", "日本語"}, std::pair{"actLanguageEn", "English"}}) {
        // The caption comes from a UTF-8 literal and is never passed to translate, so Retranslate
        // leaves it unchanged.
        auto *action = new QAction(QString::fromUtf8(caption), owner);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        mActions.insert(action->objectName(), action);
    }
    // Depth actions are named from DepthNames, so code using that list finds them; their text is
    // the bare number.
    for (int depth = 1; depth <= kCallDepthLimit; ++depth) {
        auto *action = new QAction(QString::number(depth), owner);
        action->setObjectName(DepthNames().at(depth - 1));
        action->setCheckable(true);
        mActions.insert(action->objectName(), action);
    }
    // Shared by the encoding, report and call-reading actions: each is checkable and starts with
    // no text, which Retranslate fills in.
    const auto addCheckable = [&](const char *name) {
        auto *action = new QAction(owner);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        mActions.insert(action->objectName(), action);
    };
    for (const EncodingChoice &choice : EncodingChoices())
        addCheckable(choice.name);
    addCheckable("actReportUtf8");
    for (const CallReadingChoice &choice : CallReadingChoices())
        addCheckable(choice.name);
    // Runs last because it looks up these actions through Get, which would assert on one not yet
    // created.
    Retranslate();
}

// Covers the same groups as the constructor, except the languages and depths, whose texts do not
// depend on the language.
void Commands::Retranslate()
{
    for (const CommandInfo &info : kCommands) {
        QAction *action = mActions.value(QString::fromLatin1(info.name));
        // An empty caption leaves the text as it is, and a null tooltip leaves the tooltip as it
        // is.
        if (*info.caption)
            action->setText(QCoreApplication::translate("Commands", info.caption));
        if (info.toolTip)
            action->setToolTip(QCoreApplication::translate("Commands", info.toolTip));
    }
    for (const EncodingChoice &choice : EncodingChoices())
        Get(QString::fromLatin1(choice.name))->setText(QCoreApplication::translate("Commands", choice.caption));
    for (const CallReadingChoice &choice : CallReadingChoices())
        Get(QString::fromLatin1(choice.name))->setText(QCoreApplication::translate("Commands", choice.caption));
    Get(QStringLiteral("actReportUtf8"))->setText(QCoreApplication::translate("Commands", kReportUtf8Caption));
}

// Q_ASSERT_X stops a debug build on an unknown name and prints that name. In a release build the
// assertion is compiled out and the caller receives nullptr.
QAction *Commands::Get(const QString &name) const
{
    QAction *action = mActions.value(name);
    Q_ASSERT_X(action, "Commands::Get", qPrintable(name));
    return action;
}

// kSeparator entries become menu separators; every other entry goes through Get, so an unknown
// name asserts in a debug build.
void Commands::Fill(QMenu &menu, const QStringList &names) const
{
    for (const QString &name : names) {
        if (name == QLatin1String(kSeparator))
            menu.addSeparator();
        else
            menu.addAction(Get(name));
    }
}

// act aliases this so that operator[] reads like a table. One flag can drive several actions: html
// also enables actSaveWeb, references also enables actGoToDefinition, and calls enables every
// call-reading choice. Actions not named here keep whatever enabled state they had.
void Commands::ShowState(const CommandState &state) const
{
    const Commands &act = *this;
    act["actOpen"]->setEnabled(state.open);
    act["actReload"]->setEnabled(state.refresh);
    act["actSaveText"]->setEnabled(state.text);
    act["actSaveHtml"]->setEnabled(state.html);
    act["actSaveWeb"]->setEnabled(state.html);
    act["actExpandAll"]->setEnabled(state.expand);
    act["actCollapseAll"]->setEnabled(state.compless);
    act["actJump"]->setEnabled(state.jump);
    act["actOpenInEditor"]->setEnabled(state.editor);
    act["actCallGraph"]->setEnabled(state.callGraph);
    act["actFindReferences"]->setEnabled(state.references);
    act["actGoToDefinition"]->setEnabled(state.references);
    act["actSaveCsv"]->setEnabled(state.csv);
    act["actBack"]->setEnabled(state.back);
    for (const CallReadingChoice &choice : CallReadingChoices())
        act[choice.name]->setEnabled(state.calls);
    act["actForward"]->setEnabled(state.forward);
}
