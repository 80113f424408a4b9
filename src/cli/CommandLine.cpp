/*
 * Turns kestrune-report's arguments into a CommandLine and provides its usage and help texts.
 * Parse walks the arguments once, left to right. Flags set a field, and options with a value take
 * the following argument through a small lambda and check it at once. The first bad item ends the
 * walk with a message, and an empty message means success. A repeated option overwrites its
 * earlier value, except --uncheck, which collects keys. After the walk, checks that span options
 * run: a project path is required unless --version is given, and --svg and --graph-depth need
 * --graph.
 */
#include "cli/CommandLine.h"

#include "base/TextCodec.h"
#include "project/Excerpt.h"

namespace {

// Fills the five declaration switches from a comma-separated list, matching names in any letter
// case and ignoring surrounding spaces. For example, " const , API " sets Const and Api and leaves
// the rest off. Returns an empty string on success, else a message naming the first unknown word.
QString ParseSwitches(const QString &list, ViewSwitches &switches)
{
    // All five are cleared first, so the list replaces whatever was set before instead of adding
    // to it. An empty list therefore records none of them.
    switches.Const = switches.Api = switches.Type = switches.Enum = switches.Dim = false;
    if (list.isEmpty())
        return QString();
    // An empty piece, as in "Const,,Api" or a trailing comma, trims to an empty name, matches no
    // switch and is reported as an unknown switch.
    for (const QString &word : list.split(u',')) {
        const QString name = word.trimmed();
        if (name.compare(QLatin1String("Const"), Qt::CaseInsensitive) == 0)
            switches.Const = true;
        else if (name.compare(QLatin1String("Api"), Qt::CaseInsensitive) == 0)
            switches.Api = true;
        else if (name.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0)
            switches.Type = true;
        else if (name.compare(QLatin1String("Enum"), Qt::CaseInsensitive) == 0)
            switches.Enum = true;
        else if (name.compare(QLatin1String("Dim"), Qt::CaseInsensitive) == 0)
            switches.Dim = true;
        else
            return QStringLiteral("unknown switch: %1 (use Const,Api,Type,Enum,Dim)").arg(name);
    }
    return QString();
}

} // namespace

QString CommandLine::Parse(const QStringList &arguments)
{
    // Help is looked for before anything else, so any argument equal to --help or -h prints help
    // even next to invalid options, and no other argument is checked.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        printHelp = true;
        return QString();
    }
    // Calls are read as code unless --calls text asks for the text rule of earlier versions.
    load.switches.calls = CallReading::Code;
    // The index also moves forward inside the value lambda, so an option's value is consumed and
    // never seen as an argument of its own.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // Options that take a value read the next argument.
        auto value = [&](QString &out) -> bool {
            // When the option is the last argument there is no value: out is left unchanged and
            // the caller reports the option's own message.
            if (i + 1 >= arguments.size())
                return false;
            // The pre-increment consumes the value, so the loop's ++i continues with the argument
            // after it.
            out = arguments.at(++i);
            return true;
        };
        QString v;
        if (arg == QLatin1String("--tree")) {
            printTree = true;
        } else if (arg == QLatin1String("--procs")) {
            printProcedures = true;
        } else if (arg == QLatin1String("--version")) {
            printVersion = true;
        } else if (arg == QLatin1String("--switches")) {
            if (!value(v))
                return QStringLiteral("--switches needs a list");
            if (const QString error = ParseSwitches(v, load.switches); !error.isEmpty())
                return error;
        } else if (arg == QLatin1String("--mode")) {
            if (!value(v))
                return QStringLiteral("--mode needs none, call or rev");
            // In any letter case, as the settings take them.
            load.switches.Call = v.compare(QLatin1String("call"), Qt::CaseInsensitive) == 0;
            load.switches.Rev = v.compare(QLatin1String("rev"), Qt::CaseInsensitive) == 0;
            // A value that is neither none nor a recognised mode leaves both flags false, so it
            // must be rejected here instead of acting as none.
            if (v.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0 && !load.switches.Call && !load.switches.Rev)
                return QStringLiteral("unknown mode: %1 (use none, call or rev)").arg(Excerpt(v));
        } else if (arg == QLatin1String("--calls")) {
            // The lambda captures v by reference, so it tests the value that value(v) has just
            // stored. Short-circuiting means it is never called when the value is missing.
            const auto is = [&v](const char *word) { return v.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
            if (!value(v) || (!is("text") && !is("code")))
                return QStringLiteral("--calls needs text or code");
            load.switches.calls = is("code") ? CallReading::Code : CallReading::Text;
        } else if (arg == QLatin1String("--encoding")) {
            if (!value(v))
                return QStringLiteral("--encoding needs a name");
            // The given name goes through TextCodec::ConverterName both for the check and for what
            // is stored, so the load receives exactly the form that was checked.
            if (!TextCodec::IsKnownEncoding(TextCodec::ConverterName(v)))
                return QStringLiteral("unknown encoding: %1").arg(v);
            load.encoding = TextCodec::ConverterName(v);
        } else if (arg == QLatin1String("--report-encoding")) {
            // The comparison is exact and lowercase, unlike --mode: "UTF-8" is rejected.
            if (!value(v) || (v != QLatin1String("utf-8") && v != QLatin1String("cp932")))
                return QStringLiteral("--report-encoding needs cp932 or utf-8");
            reportEncoding = v == QLatin1String("utf-8") ? ReportEncoding::Utf8 : ReportEncoding::Cp932;
        } else if (arg == QLatin1String("--max-nodes")) {
            bool ok = false;
            // The comma operator stores the number and then tests ok, so non-numeric text fails.
            // "0" and "-5" convert but fail the < 1 test.
            if (!value(v) || (load.maxNodes = v.toLongLong(&ok), !ok) || load.maxNodes < 1)
                return QStringLiteral("--max-nodes needs a positive whole number");
        } else if (arg == QLatin1String("--max-output")) {
            bool ok = false;
            if (!value(v) || (maxOutput = v.toLongLong(&ok), !ok) || maxOutput < 1)
                return QStringLiteral("--max-output needs a positive whole number of bytes");
        } else if (arg == QLatin1String("--depth")) {
            bool ok = false;
            // The same pattern with an int, plus an upper limit: a value above kCallDepthLimit is
            // refused, not clamped.
            if (!value(v) || (load.depthLimit = v.toInt(&ok), !ok) || load.depthLimit < 1 ||
                load.depthLimit > kCallDepthLimit)
                return QStringLiteral("--depth needs a whole number from 1 to %1").arg(kCallDepthLimit);
        } else if (arg == QLatin1String("--find")) {
            // The value is read straight into the field. An argument that is empty text counts as
            // missing.
            if (!value(findText) || findText.isEmpty())
                return QStringLiteral("--find needs a text");
        } else if (arg == QLatin1String("--source")) {
            if (!value(sourceKey) || sourceKey.isEmpty())
                return QStringLiteral("--source needs a key");
        } else if (arg == QLatin1String("--text")) {
            if (!value(textReport) || textReport.isEmpty())
                return QStringLiteral("--text needs a file");
        } else if (arg == QLatin1String("--html")) {
            if (!value(htmlReport) || htmlReport.isEmpty())
                return QStringLiteral("--html needs a file");
        } else if (arg == QLatin1String("--web")) {
            if (!value(webReport) || webReport.isEmpty())
                return QStringLiteral("--web needs a file");
        } else if (arg == QLatin1String("--uncheck")) {
            if (!value(v))
                return QStringLiteral("--uncheck needs a key");
            // Keys are collected in the order given and not checked here. Run looks each one up
            // only after the load.
            uncheckKeys.append(v);
        } else if (arg == QLatin1String("--colors")) {
            // The colours are kept as raw text; Run parses them with ParseReportColours and exits
            // with status 2 when they are bad.
            if (!value(colours))
                return QStringLiteral("--colors needs four colours");
        } else if (arg == QLatin1String("--refs") || arg == QLatin1String("--refs-in")) {
            if (!value(referencesKey) || referencesKey.isEmpty())
                return QStringLiteral("%1 needs a key").arg(arg);
            // Both options share referencesKey, so the last of --refs and --refs-in decides both
            // the key and whether procedures are printed.
            referencesWithProcedures = arg == QLatin1String("--refs-in");
        } else if (arg == QLatin1String("--unused-decls")) {
            printUnusedDeclarations = true;
        } else if (arg == QLatin1String("--xref")) {
            printCrossReference = true;
        } else if (arg == QLatin1String("--unused")) {
            printUnused = true;
        } else if (arg == QLatin1String("--csv")) {
            if (!value(csvFile) || csvFile.isEmpty())
                return QStringLiteral("--csv needs a file");
        } else if (arg == QLatin1String("--metrics")) {
            if (!value(metricsFile) || metricsFile.isEmpty())
                return QStringLiteral("--metrics needs a file");
        } else if (arg == QLatin1String("--assessment")) {
            if (!value(assessmentFile) || assessmentFile.isEmpty())
                return QStringLiteral("--assessment needs a file");
        } else if (arg == QLatin1String("--output-encoding")) {
            if (!value(v) || (v != QLatin1String("utf-8") && v != QLatin1String("cp932")))
                return QStringLiteral("--output-encoding needs utf-8 or cp932");
            // Only the two exact spellings get this far, so anything that is not "cp932" is
            // "utf-8".
            outputEncoding =
                v == QLatin1String("cp932") ? OutputStream::Encoding::CodePage932 : OutputStream::Encoding::Utf8;
        } else if (arg == QLatin1String("--csv-encoding")) {
            if (!value(v) || (v != QLatin1String("utf-8") && v != QLatin1String("cp932")))
                return QStringLiteral("--csv-encoding needs utf-8 or cp932");
            // The UTF-8 choice writes a byte-order mark.
            csvEncoding = v == QLatin1String("cp932") ? ReportFile::Encoding::Cp932 : ReportFile::Encoding::Utf8WithBom;
        } else if (arg == QLatin1String("--graph")) {
            // An empty value is accepted here, but it counts as no --graph in the check after the
            // loop.
            if (!value(graphKey))
                return QStringLiteral("--graph needs a procedure key");
        } else if (arg == QLatin1String("--graph-depth")) {
            bool ok = false;
            if (!value(v) || (graphDepth = v.toInt(&ok), !ok) || graphDepth < kLeastGraphDepth ||
                graphDepth > kMostGraphDepth)
                return QStringLiteral("--graph-depth needs a whole number from %1 to %2")
                    .arg(kLeastGraphDepth)
                    .arg(kMostGraphDepth);
        } else if (arg == QLatin1String("--svg")) {
            if (!value(svgFile) || svgFile.isEmpty())
                return QStringLiteral("--svg needs a file");
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option: %1").arg(arg);
        } else if (projectPath.isEmpty()) {
            projectPath = arg;
        } else {
            return QStringLiteral("only one project file can be given");
        }
    }
    // --version alone needs no project. With a project, the version is printed and the load still
    // runs.
    if (projectPath.isEmpty() && !printVersion)
        return QStringLiteral("no project file given");
    // Whether --graph-depth was given is judged by comparing it with CallGraph::kDefaultDepth, so
    // giving the default value without --graph passes this check.
    if (graphKey.isEmpty() && (!svgFile.isEmpty() || graphDepth != CallGraph::kDefaultDepth))
        return QStringLiteral("--svg and --graph-depth go with --graph");
    return QString();
}

// The options list, shown after a usage error and as the start of the help text.
QString UsageText()
{
    return QStringLiteral(
        "usage: kestrune-report [options] PROJECT.vbp|GROUP.vbg\n"
        "  --tree              print the tree: level TAB key TAB text TAB image\n"
        "  --procs             print the procedure list: key TAB name TAB member TAB scope TAB kind TAB line\n"
        "  --find TEXT         print the nodes whose text holds TEXT, as --tree prints them\n"
        "  --source KEY        print the source lines of that node: PATH:LINE:TEXT\n"
        "  --text FILE         write the text report\n"
        "  --html FILE         write the HTML report\n"
        "  --web FILE          write the web report: one page to browse, search and sort in a browser\n"
        "  --switches LIST     declarations to record, from Const,Api,Type,Enum,Dim (default all)\n"
        "  --mode MODE         none, call or rev (default call)\n"
        "  --calls READING     how calls are found: code (each body read as code, the default) or\n"
        "                      text (a procedure's name as text in a body, as earlier versions did)\n"
        "  --uncheck KEY       untick that node and everything below it (repeatable)\n"
        "  --colors C0,C1,C2,C3  the four report colours as &H00BBGGRR or decimal\n"
        "  --max-nodes N       node budget of the expansion pass (default 1000000)\n"
        "  --max-output BYTES  refuse any listing, report or file larger than this, before writing\n"
        "                      any of it; --refs is cut there (default 2147483648, 2 GB)\n"
        "  --depth N           call levels of the call and caller trees, 1 to 10 (default 10)\n"
        "  --encoding NAME     encoding of the source files (default windows-31j): auto (judged file by\n"
        "                      file), utf-8, windows-1252, gbk, big5, euc-kr or another name Qt knows\n"
        "  --report-encoding ENC  cp932 (the default) or utf-8: encoding of the text and HTML reports\n"
        "  --output-encoding ENC  utf-8 (the default) or cp932: encoding of what is printed (a Windows\n"
        "                      console is always written characters)\n"
        "  --version           print the description and the version\n"
        "  --xref              print every procedure: key TAB callers TAB callees TAB state\n"
        "  --unused            print the same for the unused procedures only\n"
        "  --refs KEY          print where the code names that declaration or procedure: PATH:LINE:TEXT\n"
        "  --refs-in KEY       the same with the procedure each place stands in (empty in a member's\n"
        "                      declarations): PATH:LINE TAB PROCEDURE TAB TEXT\n"
        "  --unused-decls      print the declarations nothing names: KEY TAB KIND TAB PATH:LINE\n"
        "  --csv FILE          write the procedure list as CSV\n"
        "  --csv-encoding ENC  utf-8 (with a byte-order mark, the default) or cp932\n"
        "  --metrics FILE      write the metrics of every procedure as CSV (in --csv-encoding)\n"
        "  --assessment FILE   write the project's assessment as one HTML page (*.html)\n"
        "  --graph KEY         print the call graph of that procedure as DOT text\n"
        "  --graph-depth N     levels of callers and callees in the graph, 1 to 10 (default 2)\n"
        "  --svg FILE          with --graph: write the graph as an SVG picture\n");
}

// The help is the usage text followed by the help option itself, the exit statuses and an example.
QString HelpText()
{
    return UsageText() +
           QStringLiteral(
               "  -h, --help          print this help and exit\n"
               "\n"
               "Exit status:\n"
               "  0  the project loaded (with or without problems) and every report asked for was written\n"
               "  1  the project could not be loaded, or a report file was refused or could not be written,\n"
               "     or an output would have been larger than --max-output (refused, or --refs cut)\n"
               "  2  a usage error: an unknown option, a missing or bad value, no project file\n"
               "\n"
               "Example:\n"
               "  kestrune-report --uncheck Info --text Demo.txt --html Demo.htm Demo.vbp\n");
}
