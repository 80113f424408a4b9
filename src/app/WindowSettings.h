#pragma once

#include "analysis/CallTrees.h"
#include "app/SwitchTable.h"
#include "base/Translation.h"
#include "project/ViewSwitches.h"
#include "report/ReportColours.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class SettingsStore;

// Everything the window keeps between sessions, as one value. Its members' initial values are the
// defaults of a first start. Every setting is described once, in Describe(): its key, its type
// (the member's; a number also its range) and where it lives; reading and writing both go through
// that one description.
struct WindowSettings {
    QString openPath; // the folder the open dialog starts in
    QString savePath; // the folder the save dialog starts in
    ViewSwitches switches;
    int callDepth = kCallDepthLimit; // call levels of the call and caller trees
    ReportColours colours = kDefaultReportColours;
    QStringList recentFiles;       // newest first
    QByteArray geometry;           // the window's place and size (QWidget::saveGeometry); empty on a first start
    bool showSource = false;       // the source pane beside the tree
    QString editorCommand;         // "code -g %f:%l" and the like; empty: the desktop's program for the file
    bool csvInCodePage932 = false; // the procedure list as CSV in code page 932 rather than UTF-8
    // The encoding the next load reads in, as TextCodec names it: one of the "文字コード" menu's.
    QString sourceEncoding = QStringLiteral("windows-31j");
    bool reportInUtf8 = false; // the text and HTML reports in UTF-8 rather than code page 932
    QString language = QString::fromLatin1(Translation::kJapanese); // of the window's texts: "ja" or "en"

    bool operator==(const WindowSettings &) const = default;

    // The defaults, with both folders set to the current folder.
    // The folder the open and save dialogs start in before any was used: the user's documents on
    // Windows, the current folder elsewhere.
    static QString FirstFolder();
    static WindowSettings Defaults();
    // Each stored value that converts to its setting's type replaces the default.
    static WindowSettings Read(const SettingsStore &store);
    void Write(SettingsStore &store) const;

    // Calls describe(key, member) for every setting, in the order they are stored.
    template <typename Self, typename Visit> static void Describe(Self &settings, Visit &&describe)
    {
        describe("OpenPath", settings.openPath);
        describe("SavePath", settings.savePath);
        for (const SwitchInfo &view : kSwitchTable)
            describe(view.key, settings.switches.*view.member);
        describe("CallReading", settings.switches.calls);
        describe("CallDepth", settings.callDepth, 1, kCallDepthLimit);
        describe("Color0", settings.colours[0]);
        describe("Color1", settings.colours[1]);
        describe("Color2", settings.colours[2]);
        describe("Color3", settings.colours[3]);
        describe("RecentFiles", settings.recentFiles);
        describe("Geometry", settings.geometry);
        describe("ShowSource", settings.showSource);
        describe("EditorCommand", settings.editorCommand);
        describe("CsvCodePage932", settings.csvInCodePage932);
        describe("SourceEncoding", settings.sourceEncoding);
        describe("ReportUtf8", settings.reportInUtf8);
        describe(Translation::kSettingsKey, settings.language);
    }
};
