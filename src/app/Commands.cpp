#include "app/Commands.h"

#include "analysis/CallTrees.h"
#include "app/IconLibrary.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <array>

namespace {

const std::array<CommandInfo, 30> kCommands = {{
    {"actOpen", "開く(&O)", QKeySequence(Qt::CTRL | Qt::Key_O), "Open", "プロジェクトを開く"},
    {"actSaveText", "テキスト保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S), "Text", "テキストで保存"},
    {"actSaveHtml", "HTML保存", {}, "Html", "HTMLで保存"},
    {"actSaveCsv", "一覧CSV保存", {}, nullptr, nullptr},
    {"actCsvCp932", "一覧CSVをコードページ932で保存", {}, nullptr, nullptr, true},
    {"actRecent1", "", {}, nullptr, nullptr},
    {"actRecent2", "", {}, nullptr, nullptr},
    {"actRecent3", "", {}, nullptr, nullptr},
    {"actRecent4", "", {}, nullptr, nullptr},
    {"actRecent5", "", {}, nullptr, nullptr},
    {"actReload", "再読込(&R)", {}, "Refresh", "再読込"},
    {"actQuit", "終了(&Q)", {}, nullptr, nullptr},
    {"actExpandAll", "全展開(&E)", {}, "Expand", "ツリーをすべて開く"},
    {"actCollapseAll", "全圧縮(&C)", {}, "Compless", "ツリーをすべて閉じる"},
    {"actJump", "ジャンプ", {}, nullptr, nullptr},
    {"actBack", "戻る", QKeySequence(Qt::ALT | Qt::Key_Left), "Back", "ジャンプや一覧で移る前の場所に戻る"},
    {"actForward", "進む", QKeySequence(Qt::ALT | Qt::Key_Right), "Forward", "戻る前の場所に進む"},
    {"actOpenInEditor", "エディタで開く", QKeySequence(Qt::CTRL | Qt::Key_E), nullptr, nullptr},
    {"actChooseEditor", "エディタの指定...", {}, nullptr, nullptr},
    {"actCallGraph", "呼出関係図", {}, nullptr, nullptr},
    {"actUnusedOnly", "未使用のみ表示", {}, nullptr, nullptr, true},
    {"actShowSource", "ソース表示", {}, "Source", "選んだノードのソースを右に表示する", true},
    {"actConst", "定数(&C)", {}, nullptr, nullptr, true},
    {"actApi", "API(&A)", {}, nullptr, nullptr, true},
    {"actType", "定義型(&T)", {}, nullptr, nullptr, true},
    {"actEnum", "列挙型(&E)", {}, nullptr, nullptr, true},
    {"actDim", "変数(&D)", {}, nullptr, nullptr, true},
    {"actCall", "呼出ツリー作成", {}, nullptr, nullptr, true},
    {"actRev", "逆引きツリー作成", {}, nullptr, nullptr, true},
    {"actAbout", "バージョン情報(&A)", {}, nullptr, nullptr},
}};

} // namespace

const QStringList &Commands::RecentNames()
{
    static const QStringList names = {"actRecent1", "actRecent2", "actRecent3", "actRecent4", "actRecent5"};
    return names;
}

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

const QStringList &Commands::FileMenu()
{
    static const QStringList names =
        QStringList{"actOpen", kSeparator, "actSaveText", "actSaveHtml", "actSaveCsv", "actCsvCp932", kSeparator} +
        RecentNames() + QStringList{kSeparator, "actReload", kSeparator, "actQuit"};
    return names;
}

const QStringList &Commands::TreeMenu()
{
    static const QStringList names = {"actExpandAll", "actCollapseAll",  kSeparator,       "actJump",
                                      "actCallGraph", kSeparator,        "actBack",        "actForward",
                                      kSeparator,     "actOpenInEditor", "actChooseEditor"};
    return names;
}

const QStringList &Commands::ViewMenu()
{
    static const QStringList names = {"actConst", "actApi",   "actType", "actEnum",
                                      "actDim",   kSeparator, "actCall", "actRev"};
    return names;
}

const QStringList &Commands::HelpMenu()
{
    static const QStringList names = {"actAbout"};
    return names;
}

const QStringList &Commands::ToolBar()
{
    static const QStringList names = {"actOpen",    "actReload",    kSeparator,       "actSaveText", "actSaveHtml",
                                      kSeparator,   "actExpandAll", "actCollapseAll", kSeparator,    "actBack",
                                      "actForward", kSeparator,     "actShowSource",  kSeparator};
    return names;
}

Commands::Commands(QObject *owner, const IconLibrary &icons)
{
    for (const CommandInfo &info : kCommands) {
        auto *action = new QAction(QString::fromUtf8(info.caption), owner);
        action->setObjectName(QString::fromLatin1(info.name));
        action->setShortcut(info.shortcut);
        action->setCheckable(info.checkable);
        if (info.toolbarKey) {
            action->setIcon(icons.ToolbarIcon(QString::fromLatin1(info.toolbarKey)));
            action->setProperty("key", QString::fromLatin1(info.toolbarKey));
        }
        if (info.toolTip)
            action->setToolTip(QString::fromUtf8(info.toolTip));
        mActions.insert(action->objectName(), action);
    }
    for (int depth = 1; depth <= kCallDepthLimit; ++depth) {
        auto *action = new QAction(QString::number(depth), owner);
        action->setObjectName(DepthNames().at(depth - 1));
        action->setCheckable(true);
        mActions.insert(action->objectName(), action);
    }
    const auto addCheckable = [&](const char *name, const char *caption) {
        auto *action = new QAction(QCoreApplication::translate("Commands", caption), owner);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        mActions.insert(action->objectName(), action);
    };
    for (const EncodingChoice &choice : EncodingChoices())
        addCheckable(choice.name, choice.caption);
    addCheckable("actReportUtf8", QT_TRANSLATE_NOOP("Commands", "レポートをUTF-8で保存"));
}

QAction *Commands::Get(const QString &name) const
{
    QAction *action = mActions.value(name);
    Q_ASSERT_X(action, "Commands::Get", qPrintable(name));
    return action;
}

void Commands::Fill(QMenu &menu, const QStringList &names) const
{
    for (const QString &name : names) {
        if (name == QLatin1String(kSeparator))
            menu.addSeparator();
        else
            menu.addAction(Get(name));
    }
}
