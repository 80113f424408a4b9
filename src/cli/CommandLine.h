#pragma once

#include "cli/OutputStream.h"
#include "graph/CallGraph.h"
#include "load/LoadedProject.h"
#include "report/ProcedureCsv.h"
#include "report/ReportFile.h"
#include "report/ReportSource.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The levels of callers and callees --graph-depth takes: the call-graph window's range.
inline constexpr int kLeastGraphDepth = 1;
inline constexpr int kMostGraphDepth = 10;

// The options of kestrune-report, parsed.
struct CommandLine {
    QString projectPath;
    bool printTree = false;
    bool printProcedures = false;
    QString findText;                      // --find TEXT
    QString sourceKey;                     // --source KEY
    QString referencesKey;                 // --refs KEY or --refs-in KEY
    bool referencesWithProcedures = false; // --refs-in: each place with the procedure it stands in
    bool printUnusedDeclarations = false;  // --unused-decls
    bool printVersion = false;
    bool printHelp = false; // --help or -h, anywhere: nothing else is read
    LoadOptions load;
    QString textReport;                                    // --text FILE
    QString htmlReport;                                    // --html FILE
    QString webReport;                                     // --web FILE
    QStringList uncheckKeys;                               // --uncheck KEY, in order
    QString colours;                                       // --colors C0,C1,C2,C3 as given
    ReportEncoding reportEncoding = ReportEncoding::Cp932; // --report-encoding cp932 or utf-8
    // --output-encoding utf-8 or cp932: what standard output and error are written in when they are
    // not a console (a Windows console is written characters, whatever its code page).
    OutputStream::Encoding outputEncoding = OutputStream::Encoding::Utf8;
    // --max-output BYTES: any listing, report or file that would be larger is refused before any
    // of it is written; --refs, whose size is known only as it is printed, is cut there.
    std::int64_t maxOutput = ReportFile::kDefaultMaxBytes;

    // The cross reference: --xref, --unused, --csv FILE [--csv-encoding], --graph KEY [--graph-depth N] [--svg FILE].
    bool printCrossReference = false;
    bool printUnused = false;
    QString csvFile;
    ReportFile::Encoding csvEncoding = ProcedureCsv::kDefaultEncoding;
    QString graphKey;
    // --metrics FILE: the procedure list with every metric column, one row per measured procedure;
    // --assessment FILE: the assessment as one HTML page.
    QString metricsFile;
    QString assessmentFile;
    int graphDepth = CallGraph::kDefaultDepth;
    QString svgFile;

    // Fills the command line from the arguments (without the program name). Returns an empty
    // string when they are valid, else what is wrong with them.
    QString Parse(const QStringList &arguments);
};

// The options, printed after a usage error.
QString UsageText();
// What --help prints: the options, the exit statuses and an example.
QString HelpText();
