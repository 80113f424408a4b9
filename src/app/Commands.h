#pragma once

#include "project/ViewSwitches.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

class IconLibrary;
struct CommandState;
class QAction;
class QMenu;
class QObject;

// Every command of the main window, each one QAction shared by its menu item and its toolbar
// button, found by its name (the action's objectName), never by its position in a menu.
struct CommandInfo {
    const char *name;    // "actOpen", ...
    const char *caption; // the menu caption
    QKeySequence shortcut;
    const char *toolbarKey; // the toolbar image, or nullptr when the command has no button
    const char *toolTip;    // the button's tooltip, or nullptr
    bool checkable = false;
};

// A choice of the View menu's "文字コード": the command and the encoding the next load reads in.
struct EncodingChoice {
    const char *name;     // "actEncoding932", ...
    const char *encoding; // as TextCodec takes it: "windows-31j", "auto", "UTF-8", ...
    const char *caption;  // the menu caption, translated in the context "Commands"
};

// A choice of the View menu's "呼出の判定": the command and how the next load finds calls.
struct CallReadingChoice {
    const char *name; // "actCallsText", "actCallsCode"
    CallReading reading;
    const char *caption; // the menu caption, translated in the context "Commands"
};

// The commands of the window, made once: menus and toolbar are built from their names.
class Commands final {
public:
    // The separator in a list of names.
    static constexpr const char *kSeparator = "-";
    // The five recent-project items, newest first.
    static const QStringList &RecentNames();
    // The call-tree depths 1 to 10 of the View menu's "呼出ツリーの深さ", in order.
    static const QStringList &DepthNames();
    // The encodings of the "文字コード" menu, code page 932 (the default) first.
    static const QList<EncodingChoice> &EncodingChoices();
    // The "文字コード" menu's items: the encodings, then the report encoding's check item.
    static const QStringList &EncodingMenu();
    // The readings of the "呼出の判定" menu, the text rule (the default) first.
    static const QList<CallReadingChoice> &CallReadingChoices();
    static const QStringList &CallReadingMenu();
    // The menus' items in order.
    static const QStringList &FileMenu();
    static const QStringList &TreeMenu();
    // The procedure list's context menu, for the procedure under the mouse.
    static const QStringList &ListMenu();
    // The source pane's context menu, for the name at its cursor.
    static const QStringList &SourceMenu();
    static const QStringList &ViewMenu();
    // The Help menu's "言語 / Language": Japanese, English.
    static const QStringList &LanguageNames();
    static const QStringList &HelpMenu();
    // The toolbar's buttons in order (the colour strip follows them).
    static const QStringList &ToolBar();

    Commands(QObject *owner, const IconLibrary &icons);

    // Every caption and tooltip again, in the language installed now. The recent projects and the
    // depths are names and numbers, and the languages are named in their own language: they stay.
    void Retranslate();

    // Enables each command as the state says (the recent projects are RecentFileList's).
    void ShowState(const CommandState &state) const;

    QAction *Get(const QString &name) const;
    QAction *operator[](const char *name) const { return Get(QString::fromLatin1(name)); }
    // Adds the named items (and separators) to the menu.
    void Fill(QMenu &menu, const QStringList &names) const;

private:
    QHash<QString, QAction *> mActions;
};
