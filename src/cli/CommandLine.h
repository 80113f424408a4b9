#pragma once

#include "load/LoadedProject.h"

#include <QString>
#include <QStringList>

// The options of kestrune-report, parsed.
struct CommandLine {
    QString projectPath;
    bool printTree = false;
    bool printProcedures = false;
    QString findText;  // --find TEXT
    QString sourceKey; // --source KEY
    bool printVersion = false;
    bool printHelp = false; // --help or -h, anywhere: nothing else is read
    LoadOptions load;
    QString textReport;      // --text FILE
    QString htmlReport;      // --html FILE
    QStringList uncheckKeys; // --uncheck KEY, in order
    QString colours;         // --colors C0,C1,C2,C3 as given

    // Fills the command line from the arguments (without the program name). Returns an empty
    // string when they are valid, else what is wrong with them.
    QString Parse(const QStringList &arguments);
};

// The options, printed after a usage error.
QString UsageText();
// What --help prints: the options, the exit statuses and an example.
QString HelpText();
