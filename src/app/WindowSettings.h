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

// Each part of the window keeps its own settings as a small value of its own, which it alone
// changes; WindowSettings gathers them, and is read and written in one place.

// How the project is shown and read (ViewOptions): the View menu's switches and readings, the call
// depth, the encoding of the next load and the four report colours.
struct ViewSettings {
    ViewSwitches switches;
    int callDepth = kCallDepthLimit; // call levels of the call and caller trees
    ReportColours colours = kDefaultReportColours;
    // The encoding the next load reads in, as TextCodec names it: one of the "文字コード" menu's.
    QString sourceEncoding = QStringLiteral("windows-31j");

    bool operator==(const ViewSettings &) const = default;
};

// The source pane's (SourcePane).
struct SourceSettings {
    bool showSource = false; // the source pane beside the tree
    QString editorCommand;   // "code -g %f:%l" and the like; empty: the desktop's program for the file

    bool operator==(const SourceSettings &) const = default;
};

// The saved files' (ReportCommands).
struct ReportSettings {
    QString savePath;              // the folder the save dialog starts in
    bool csvInCodePage932 = false; // the procedure list as CSV in code page 932 rather than UTF-8
    bool reportInUtf8 = false;     // the text and HTML reports in UTF-8 rather than code page 932

    bool operator==(const ReportSettings &) const = default;
};

// Everything the window keeps between sessions, as one value. Its members' initial values are the
// defaults of a first start. Every setting is described once, in Describe(): its key, its type
// (the member's; a number also its range) and where it lives; reading and writing both go through
// that one description.
struct WindowSettings {
    // The window's own.
    QString openPath;        // the folder the open dialog starts in
    QStringList recentFiles; // newest first
    QByteArray geometry;     // the window's place and size (QWidget::saveGeometry); empty on a first start
    QString language = QString::fromLatin1(Translation::kJapanese); // of the window's texts: "ja" or "en"
    // The parts'.
    ViewSettings view;
    SourceSettings source;
    ReportSettings reports;

    bool operator==(const WindowSettings &) const = default;

    // The folder the open and save dialogs start in before any was used: the user's documents on
    // Windows, the current folder elsewhere.
    static QString FirstFolder();
    // The defaults, with both folders set to the first folder.
    static WindowSettings Defaults();
    // Each stored value that converts to its setting's type replaces the default.
    static WindowSettings Read(const SettingsStore &store);
    void Write(SettingsStore &store) const;

    // Calls describe(key, member) for every setting, in the order they are stored.
    template <typename Self, typename Visit> static void Describe(Self &settings, Visit &&describe)
    {
        describe("OpenPath", settings.openPath);
        describe("SavePath", settings.reports.savePath);
        for (const SwitchInfo &view : kSwitchTable)
            describe(view.key, settings.view.switches.*view.member);
        describe("CallReading", settings.view.switches.calls);
        describe("CallDepth", settings.view.callDepth, 1, kCallDepthLimit);
        describe("Color0", settings.view.colours[0]);
        describe("Color1", settings.view.colours[1]);
        describe("Color2", settings.view.colours[2]);
        describe("Color3", settings.view.colours[3]);
        describe("RecentFiles", settings.recentFiles);
        describe("Geometry", settings.geometry);
        describe("ShowSource", settings.source.showSource);
        describe("EditorCommand", settings.source.editorCommand);
        describe("CsvCodePage932", settings.reports.csvInCodePage932);
        describe("SourceEncoding", settings.view.sourceEncoding);
        describe("ReportUtf8", settings.reports.reportInUtf8);
        describe(Translation::kSettingsKey, settings.language);
    }
};
