// kestrune-report: loads a VB6 project without a window and prints or writes what the window shows.

#include "Version.h"
#include "analysis/CallTrees.h"
#include "analysis/MetricColumns.h"
#include "analysis/References.h"
#include "base/PieceWriter.h"
#include "base/Platform.h"
#include "base/SettingsStore.h"
#include "base/TextCodec.h"
#include "base/Translation.h"
#include "cli/CommandLine.h"
#include "cli/OutputStream.h"
#include "graph/CallGraph.h"
#include "graph/GraphLayoutJob.h"
#include "graph/GraphRenderer.h"
#include "graph/LayeredLayout.h"
#include "load/PlaceProcedure.h"
#include "load/ProjectLoad.h"
#include "load/SourceExcerpt.h"
#include "project/Excerpt.h"
#include "project/ImageKey.h"
#include "project/ProjectReader.h"
#include "project/TreeSearch.h"
#include "project/TreeText.h"
#include "report/AssessmentPage.h"
#include "report/HtmlReport.h"
#include "report/ProcedureCsv.h"
#include "report/ReportFacts.h"
#include "report/ReportFile.h"
#include "report/ReportSource.h"
#include "report/TextReport.h"
#include "report/WebReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Standard output and error as the command line says to write them: standard output gathered into
// large pieces where it is encoded, standard error written as it comes.
OutputStream &StandardOutput()
{
    static OutputStream stream(stdout, true);
    return stream;
}

OutputStream &StandardError()
{
    static OutputStream stream(stderr, false);
    return stream;
}

void Print(FILE *stream, QStringView text)
{
    (stream == stderr ? StandardError() : StandardOutput()).Write(text);
}

// Why a report file named on the command line cannot be written, checked before the load.
QString CheckReportPath(const QString &path, const char16_t *extension)
{
    if (path.isEmpty() || ReportFile::HasExtension(path, extension))
        return QString();
    return QStringLiteral("the report file must end in .%1: %2").arg(QStringView(extension), path);
}

// Says on stderr that an output of that many bytes is over the bound; false then.
bool WithinBound(const QString &what, std::int64_t bytes, std::int64_t bound)
{
    if (bytes <= bound)
        return true;
    Print(stderr, QStringLiteral("kestrune-report: %1 would be %2 bytes, over the bound of %3 (--max-output)\n")
                      .arg(what)
                      .arg(bytes)
                      .arg(bound));
    return false;
}

using WriteText = std::function<void(QStringView)>;

// The most bytes UTF-8 takes for that many characters of UTF-16: three each (a pair, four for two).
constexpr std::int64_t MostUtf8Size(qsizetype units)
{
    return 3 * static_cast<std::int64_t>(units);
}
// The tabs and the line end of a listing's line, and two numbers it prints, at the most.
constexpr std::int64_t kTabsAndLineEnd = 8 + 2 * 11;

// Prints an output that make hands on in pieces, unless it would be larger than the bound: make
// runs once to count the bytes and, when they fit, once more to print them, so that no output stands
// whole in memory. most, when given, is a bound of the bytes from lengths alone: within the bound,
// nothing is counted. False, with the size said, when it is over the bound.
bool PrintMeasured(const QString &what, std::int64_t bound, const std::function<void(const WriteText &)> &make,
                   std::int64_t most = -1)
{
    if (most < 0 || most > bound) {
        std::int64_t bytes = 0;
        make([&bytes](QStringView piece) { bytes += Utf8Size(piece); });
        if (!WithinBound(what, bytes, bound))
            return false;
    }
    make([](QStringView piece) { Print(stdout, piece); });
    return true;
}

// Standard output for a listing whose size is known only as it is printed: whole lines up to the
// bound, then a last line saying that the rest was cut, said on standard error too.
class OutputUpToBound final {
public:
    OutputUpToBound(QString what, std::int64_t bound) : mWhat(std::move(what)), mBound(bound) {}

    // Whether the listing was cut: what comes after is dropped.
    bool Cut() const { return mCut; }
    // Prints a piece of whole lines, or those of them that still fit.
    void Write(QStringView piece)
    {
        if (mCut)
            return;
        if (const std::int64_t bytes = Utf8Size(piece); mWritten + bytes <= mBound) {
            mWritten += bytes;
            Print(stdout, piece);
            return;
        }
        qsizetype end = 0;
        while (end < piece.size()) {
            const qsizetype lineEnd = piece.indexOf(u'\n', end);
            const qsizetype next = lineEnd < 0 ? piece.size() : lineEnd + 1;
            const std::int64_t bytes = Utf8Size(piece.sliced(end, next - end));
            if (mWritten + bytes > mBound)
                break;
            mWritten += bytes;
            end = next;
        }
        Print(stdout, piece.first(end));
        const QString note =
            QStringLiteral("kestrune-report: %1 is cut here, at the bound of %2 bytes (--max-output)\n")
                .arg(mWhat)
                .arg(mBound);
        Print(stdout, note);
        Print(stderr, note);
        mCut = true;
    }

private:
    QString mWhat;
    std::int64_t mBound;
    std::int64_t mWritten = 0;
    bool mCut = false;
};

// Prints the tree, one node a line, unless it would be larger than the bound; false then.
bool PrintTree(const ProjectTree &tree, std::int64_t bound)
{
    // Measured exactly only when it might not fit.
    if (TreeLinesMostSize(tree) > bound && !WithinBound(QStringLiteral("the tree listing"), TreeLinesSize(tree), bound))
        return false;
    WriteTreeLines(tree, [](QStringView piece) { Print(stdout, piece); });
    return true;
}

// Prints every node whose text holds the text, as --tree prints it, in display order, unless the
// lines would be larger than the bound; false then.
bool PrintFound(const ProjectTree &tree, const QString &text, std::int64_t bound)
{
    TreeSearch search(tree, text);
    std::vector<NodeIndex> found;
    const std::int64_t bytes = TreeLinesSize(tree, [&](NodeIndex node) {
        if (!search.Matches(node))
            return false;
        found.push_back(node);
        return true;
    });
    if (!WithinBound(QStringLiteral("the --find listing"), bytes, bound))
        return false;
    QString out;
    for (const NodeIndex node : found) {
        out += FormatTreeLine(tree, node);
        if (out.size() >= kOutputPieceSize) {
            Print(stdout, out);
            out.resize(0);
        }
    }
    Print(stdout, out);
    return true;
}

// A member file's path as --source, --refs and --unused-decls print it: relative to the project's
// folder, with "/".
QString ShownPath(const LoadedProject &project, const QString &path)
{
    return QDir(QFileInfo(project.path).absolutePath()).relativeFilePath(path);
}

// What --source and --refs did: printed whole, refused (no such node), or left out or cut at the
// bound.
enum class Printed { Whole, Refused, OverBound };

// Prints the source lines of the node with the key as PATH:LINE:TEXT, PATH relative to the
// project's folder with "/", unless they would be larger than the bound. Refused, with a message,
// when there is no such node or it has no source.
Printed PrintSource(const LoadedProject &project, const QString &key, std::int64_t bound)
{
    const NodeIndex node = project.tree.Find(key);
    if (node == kNoNode) {
        Print(stderr, QStringLiteral("kestrune-report: --source: no node has the key %1\n").arg(Excerpt(key)));
        return Printed::Refused;
    }
    const SourceExcerpt excerpt = SourceExcerpt::Of(project, node);
    if (excerpt.path.isEmpty() || project.sources.unread.contains(project.tree.Target(node))) {
        Print(stderr,
              QStringLiteral("kestrune-report: --source: %1 was not read from a source file\n").arg(Excerpt(key)));
        return Printed::Refused;
    }
    if (!excerpt.note.isEmpty())
        Print(stderr, QStringLiteral("kestrune-report: %1: %2\n").arg(excerpt.path, excerpt.note));
    const QString shown = ShownPath(project, excerpt.path);
    const bool printed = PrintMeasured(QStringLiteral("the --source listing"), bound, [&](const WriteText &write) {
        PieceWriter out(write);
        for (qsizetype i = 0; i < excerpt.lines.size(); ++i) {
            out.Append(shown);
            out.Append(u':');
            out.AppendNumber(excerpt.firstLine + static_cast<int>(i));
            out.Append(u':');
            out.Append(excerpt.lines.at(i));
            out.EndLine();
        }
        out.Flush();
    });
    return printed ? Printed::Whole : Printed::OverBound;
}

// A place's line as --refs prints it: whole when it is short, else about kMostShown characters
// around the name, with "…" where it is cut, so that a name used many times on one long line prints
// a short line each time.
QString PlaceText(QStringView line, const ReferencePlace &place)
{
    constexpr qsizetype kMostShown = 200;
    if (line.size() <= kMostShown)
        return line.toString();
    const qsizetype name = std::clamp<qsizetype>(place.length, 0, kMostShown);
    qsizetype from = std::clamp<qsizetype>(place.column - (kMostShown - name) / 2, 0, line.size() - kMostShown);
    qsizetype to = from + kMostShown;
    // A character of two units is kept whole or left out.
    if (from > 0 && line.at(from).isLowSurrogate())
        ++from;
    if (to < line.size() && line.at(to - 1).isHighSurrogate())
        --to;
    QString text;
    if (from > 0)
        text += u'…';
    text += line.sliced(from, to - from);
    if (to < line.size())
        text += u'…';
    return text;
}

// Prints where the code names the declaration or procedure with the key, PATH:LINE:TEXT a place
// (withProcedures: PATH:LINE TAB PROCEDURE TAB TEXT), a place that names it late bound with TAB
// 遅延バインド after it, member by member, up to the bound: the size
// is known only as each member file is read again. Refused, with a message, when no such node is
// there.
Printed PrintReferences(const LoadedProject &project, const QString &key, bool withProcedures, std::int64_t bound)
{
    const NodeIndex node = project.tree.Find(key);
    if (node == kNoNode) {
        Print(stderr, QStringLiteral("kestrune-report: --refs: no node has the key %1\n").arg(Excerpt(key)));
        return Printed::Refused;
    }
    if (!IsReferenceTarget(project.tree.Image(node))) {
        Print(stderr, QStringLiteral("kestrune-report: --refs: %1 is no declaration or procedure\n").arg(Excerpt(key)));
        return Printed::Refused;
    }
    OutputUpToBound output(QStringLiteral("the --refs listing"), bound);
    PieceWriter out([&output](QStringView piece) { output.Write(piece); });
    std::int32_t member = -1;
    SourceExcerpt excerpt;
    QString shown;
    for (const ReferencePlace &place : project.references.Of(node)) {
        if (output.Cut())
            break;
        if (place.member != member) {
            member = place.member;
            excerpt = SourceExcerpt::Of(project, project.references.MemberAt(member).node);
            shown = ShownPath(project, excerpt.path);
            if (!excerpt.note.isEmpty())
                Print(stderr, QStringLiteral("kestrune-report: %1: %2\n").arg(excerpt.path, excerpt.note));
        }
        out.Append(shown);
        out.Append(u':');
        out.AppendNumber(place.line + 1);
        if (withProcedures) {
            const NodeIndex procedure =
                ProcedureAtLine(project, project.references.MemberAt(member).node, place.line + 1);
            out.Append(u'\t');
            if (procedure != kNoNode)
                out.Append(project.tree.Key(procedure));
            out.Append(u'\t');
        } else {
            out.Append(u':');
        }
        if (place.line < excerpt.lines.size())
            out.Append(PlaceText(excerpt.lines.at(place.line), place));
        // A place that may name it at run time, after an object of unknown type, is marked.
        if (place.lateBound)
            out.Append(QStringView(u"\t遅延バインド"));
        out.EndLine();
    }
    out.Flush();
    return output.Cut() ? Printed::OverBound : Printed::Whole;
}

// Prints the declarations nothing names, KEY TAB KIND TAB PATH:LINE, and those only late-bound
// code names, with TAB 要確認 TAB the first such place, in tree order, unless they would be larger
// than the bound; false then.
bool PrintUnusedDeclarations(const LoadedProject &project, std::int64_t bound)
{
    return PrintMeasured(QStringLiteral("the --unused-decls listing"), bound, [&](const WriteText &write) {
        PieceWriter out(write);
        const auto print = [&](NodeIndex node, bool review) {
            const NodeIndex member = project.tree.Parent(node);
            const QString path = project.sources.members.value(member).path;
            out.Append(project.tree.Key(node));
            out.Append(u'\t');
            out.Append(ImageKeyName(project.tree.Image(node)));
            out.Append(u'\t');
            if (!path.isEmpty())
                out.Append(ShownPath(project, path));
            out.Append(u':');
            out.AppendNumber(project.sources.lines.Of(node));
            if (review) {
                const ReferencePlace &place = project.references.Of(node).front();
                out.Append(u'\t');
                out.Append(CrossReference::StateText(UseState::NeedsReview));
                out.Append(u'\t');
                out.Append(CrossReference::PlaceReason(place.byName ? UnresolvedPlace::Kind::NameInString
                                                                    : UnresolvedPlace::Kind::MemberOfUnknownObject,
                                                       project.references.MemberAt(place.member).file, place.line));
            }
            out.EndLine();
        };
        const std::vector<NodeIndex> &unused = project.unusedDeclarations;
        const std::vector<NodeIndex> &review = project.reviewDeclarations;
        std::size_t u = 0;
        std::size_t r = 0;
        while (u < unused.size() || r < review.size()) {
            if (r == review.size() || (u < unused.size() && unused[u] < review[r]))
                print(unused[u++], false);
            else
                print(review[r++], true);
        }
        out.Flush();
    });
}

// Prints the call graph of the procedure with that key, and writes it as SVG when asked. Returns
// false when there is no such procedure or the picture could not be made or written.
bool ShowGraph(const LoadedProject &project, const CommandLine &command, std::int64_t bound)
{
    const int procedure = project.procedures.IndexOf(command.graphKey);
    if (procedure < 0) {
        Print(stderr,
              QStringLiteral("kestrune-report: --graph: no procedure has the key %1\n").arg(Excerpt(command.graphKey)));
        return false;
    }
    const CallGraph graph =
        CallGraph::Build(project.procedures, project.xref.Relation(), procedure, command.graphDepth);
    // At most kMostBoxes boxes and kMostArrows arrows: the text is held whole, for Graphviz too.
    const QString dot = graph.ToDot();
    const bool dotPrinted = WithinBound(QStringLiteral("the call graph"), Utf8Size(dot), bound);
    if (dotPrinted)
        Print(stdout, dot);
    if (command.svgFile.isEmpty())
        return dotPrinted;
    // Even within the bounds on boxes and arrows a densely calling project can keep Graphviz busy
    // for a minute, so it runs in a child given up past the budget, for the plain layout in columns.
    // The budget is longer than the window's: a busy machine should not change a small graph's file.
    constexpr int kLayoutBudgetMs = 3000;
    bool tookTooLong = false;
    GraphRenderer::Result picture = GraphLayoutJob::RenderWithin(dot, kLayoutBudgetMs, &tookTooLong);
    if (tookTooLong) {
        Print(stderr, QStringLiteral("kestrune-report: %1: Graphviz took longer than %2 s; the picture is a "
                                     "plain layout in columns by level\n")
                          .arg(command.svgFile)
                          .arg(kLayoutBudgetMs / 1000));
        picture = {LayeredLayout(graph).ToSvg(), QByteArray(), QString()};
    }
    if (!picture.Rendered()) {
        Print(stderr, QStringLiteral("kestrune-report: %1: %2\n").arg(command.svgFile, picture.error));
        return false;
    }
    const QString svg = QString::fromUtf8(picture.svg);
    const auto writeSvg = [&svg](ReportFile &file) { file << svg; };
    if (!WithinBound(QStringLiteral("%1: the SVG picture").arg(QDir::toNativeSeparators(command.svgFile)),
                     ReportFile::MeasureText(ReportFile::Encoding::Utf8, writeSvg), bound))
        return false;
    const ReportResult result = ReportFile::SaveText(
        command.svgFile, u"svg", {project.sourceFiles, nullptr, ReportFile::Encoding::Utf8}, writeSvg);
    if (!result.Written())
        Print(stderr, QStringLiteral("kestrune-report: %1\n").arg(result.Message()));
    return result.Written() && dotPrinted;
}

// Unticks each named node with everything below it, as a click on its check box would. All keys
// are looked up first, then the tree is unticked in one pass. A key that names more than one node
// (a procedure whose name holds "@" and ".", against a node of a call tree) unticks all of them
// and says so.
void UncheckNodes(ProjectTree &tree, const QStringList &keys)
{
    std::vector<NodeIndex> nodes;
    for (const QString &key : keys) {
        const std::vector<NodeIndex> found = tree.FindAll(key);
        if (found.empty())
            Print(stderr, QStringLiteral("kestrune-report: --uncheck: no node has the key %1\n").arg(Excerpt(key)));
        else if (found.size() > 1)
            Print(stderr, QStringLiteral("kestrune-report: --uncheck: %1 nodes have the key %2; all are unticked\n")
                              .arg(found.size())
                              .arg(Excerpt(key)));
        nodes.insert(nodes.end(), found.begin(), found.end());
    }
    tree.SetSubtreesChecked(nodes, false);
}

// One kind of report: how it is written and measured, and what it is called in a message.
struct ReportKind {
    ReportResult (*write)(const QString &, const ReportSource &);
    ReportFile::Size (*measure)(const ReportSource &);
    const char *name;
};

// Says on stderr why a file could not be written, or what code page 932 could not hold of it.
void TellOutcome(const ReportResult &result)
{
    if (!result.Written())
        Print(stderr, QStringLiteral("kestrune-report: %1\n").arg(result.Message()));
    else if (const QString replaced = result.ReplacedMessage(); !replaced.isEmpty())
        Print(stderr, QStringLiteral("kestrune-report: %1: %2\n").arg(QDir::toNativeSeparators(result.file), replaced));
}

// Writes one report unless it would be larger than the bound; says on stderr why when it cannot
// be written. Returns false then.
bool WriteReport(const ReportKind &kind, const QString &path, const ReportSource &source, std::int64_t bound)
{
    if (path.isEmpty())
        return true;
    if (!WithinBound(QStringLiteral("%1: the %2").arg(QDir::toNativeSeparators(path), QLatin1String(kind.name)),
                     kind.measure(source).bytes, bound))
        return false;
    const ReportResult result = kind.write(path, source);
    TellOutcome(result);
    return result.Written();
}

// Writes the web report unless it would be larger than the bound; says on stderr why when it
// cannot be written. Returns false then.
bool WriteWebReport(const QString &path, const ReportSource &source, const LoadedProject &project, std::int64_t bound)
{
    if (path.isEmpty())
        return true;
    const std::int64_t bytes = WebReport::Page(source, project.procedures, project.xref).toUtf8().size();
    if (!WithinBound(QStringLiteral("%1: the web report").arg(QDir::toNativeSeparators(path)), bytes, bound))
        return false;
    const ReportResult result = WebReport::Write(path, source, project.procedures, project.xref);
    if (!result.Written())
        Print(stderr, QStringLiteral("kestrune-report: %1\n").arg(result.Message()));
    return result.Written();
}

int PrintAndWrite(const CommandLine &command, const ReportColours &colours, LoadedProject &project,
                  const CallTreeLinks *links);

// The expansion pass of a load whose reports are written: the trees grow as ExpandCallTrees grows
// them, from links kept for the reports, so that the web report carries every procedure's links
// (and grows its trees to the full depth whatever the node budget cut) and the reports name the
// trees the budget cut. The links are whole once the pass has ended.
ExpansionPass KeepingLinks(std::shared_ptr<CallTreeLinks> &kept)
{
    return [&kept](ExpansionTarget &target, const ExpansionOptions &options) {
        auto links = std::make_shared<CallTreeLinks>(ReadCallTreeLinks(
            target.tree, target.procedures, options.mode, options.depthLimit, target.relation, target.textIndex));
        target.links = links.get();
        const bool finished = ExpandCallTrees(target, options);
        target.links = nullptr;
        // Worked out while the reading they come from is still there.
        if (finished && links->Complete())
            kept = std::move(links);
        return finished;
    };
}

// --metrics: every measured procedure (no Event) with every metric column after the list's own.
bool WriteMetrics(const CommandLine &command, const LoadedProject &project, std::int64_t bound)
{
    std::vector<int> rows;
    for (int p = 0; p < project.procedures.Count(); ++p) {
        if (static_cast<std::size_t>(p) < project.metrics.size() &&
            project.metrics[static_cast<std::size_t>(p)].Measured())
            rows.push_back(p);
    }
    CsvMetricColumns columns{&project.metrics, {}};
    for (std::size_t c = 0; c < MetricColumns().size(); ++c)
        columns.columns.push_back(static_cast<int>(c));
    if (!WithinBound(QStringLiteral("%1: the metrics").arg(QDir::toNativeSeparators(command.metricsFile)),
                     ProcedureCsv::Measure(project.procedures, project.xref, command.csvEncoding, &rows, &columns),
                     bound))
        return false;
    const ReportResult result =
        ProcedureCsv::Write(command.metricsFile, project.procedures, project.xref,
                            {project.sourceFiles, nullptr, command.csvEncoding}, &rows, &columns);
    TellOutcome(result);
    return result.Written();
}

// --assessment: the page, when the load could assess the project.
bool WriteAssessment(const CommandLine &command, const LoadedProject &project, std::int64_t bound)
{
    if (!project.assessment) {
        Print(stderr, QStringLiteral("kestrune-report: %1: no assessment: the project's code was not read\n")
                          .arg(QDir::toNativeSeparators(command.assessmentFile)));
        return false;
    }
    const QString page = AssessmentPage::Page(*project.assessment, project.procedures, project.metrics, project.path,
                                              project.switches.calls);
    if (!WithinBound(QStringLiteral("%1: the assessment").arg(QDir::toNativeSeparators(command.assessmentFile)),
                     Utf8Size(page), bound))
        return false;
    const ReportResult result = AssessmentPage::Write(command.assessmentFile, page, {project.sourceFiles, nullptr});
    TellOutcome(result);
    return result.Written();
}

int Run(const QCoreApplication &app)
{
    CommandLine command;
    const QString error = command.Parse(app.arguments().mid(1));
    StandardOutput().SetEncoding(command.outputEncoding);
    StandardError().SetEncoding(command.outputEncoding);
    if (!error.isEmpty()) {
        Print(stderr, QStringLiteral("kestrune-report: %1\n").arg(error) + UsageText());
        return 2;
    }
    if (command.printHelp) {
        Print(stdout, HelpText());
        return 0;
    }
    ReportColours colours = kDefaultReportColours;
    if (!command.colours.isEmpty()) {
        if (const QString bad = ParseReportColours(command.colours, colours); !bad.isEmpty()) {
            Print(stderr, QStringLiteral("kestrune-report: --colors: %1\n").arg(bad) + UsageText());
            return 2;
        }
    }
    for (const QString &refusal :
         {CheckReportPath(command.textReport, TextReport::kExtension),
          CheckReportPath(command.htmlReport, HtmlReport::kExtension),
          CheckReportPath(command.webReport, WebReport::kExtension),
          CheckReportPath(command.csvFile, ProcedureCsv::kExtension), CheckReportPath(command.svgFile, u"svg"),
          CheckReportPath(command.metricsFile, ProcedureCsv::kExtension),
          CheckReportPath(command.assessmentFile, AssessmentPage::kExtension)}) {
        if (!refusal.isEmpty()) {
            Print(stderr, QStringLiteral("kestrune-report: %1\n").arg(refusal));
            return 1;
        }
    }
    if (command.printVersion) {
        Print(stdout, QStringLiteral("%1\t%2.%3.%4\n")
                          .arg(QString::fromUtf8(kestrune::kDescription))
                          .arg(kestrune::kVersionMajor)
                          .arg(kestrune::kVersionMinor)
                          .arg(kestrune::kVersionRevision));
        if (command.projectPath.isEmpty())
            return 0;
    }

    // Without a converter for the encoding every file would read as empty.
    if (const QString problem = TextCodec::CheckEncoding(command.load.encoding); !problem.isEmpty()) {
        Print(stderr, QStringLiteral("kestrune-report: %1\n").arg(problem));
        return 1;
    }
    // Counts, states, the graph, the CSV and the web report's list need the calls; a
    // declarations-only listing does not.
    LoadOptions options = command.load;
    options.readCalls = command.printCrossReference || command.printUnused || !command.graphKey.isEmpty() ||
                        !command.csvFile.isEmpty() || !command.webReport.isEmpty();
    options.readReferences = !command.referencesKey.isEmpty() || command.printUnusedDeclarations;
    // The metrics carry the call counts; the assessment's dead weight is the unused procedures and
    // declarations.
    options.measure = !command.metricsFile.isEmpty() || !command.assessmentFile.isEmpty();
    options.readCalls = options.readCalls || options.measure;
    options.readReferences = options.readReferences || !command.assessmentFile.isEmpty();
    // The listings of the tree (--tree, --find) alone need no procedure list.
    options.listProcedures = options.readCalls || options.readReferences || command.printProcedures ||
                             !command.sourceKey.isEmpty() || !command.textReport.isEmpty() ||
                             !command.htmlReport.isEmpty() || !command.svgFile.isEmpty();
    std::shared_ptr<CallTreeLinks> links;
    if (options.switches.Mode() != ViewSwitches::TreeMode::None &&
        !(command.textReport.isEmpty() && command.htmlReport.isEmpty() && command.webReport.isEmpty()))
        options.expandPass = KeepingLinks(links);
    LoadedProject project = LoadProject(command.projectPath, options);
    for (const Problem &problem : project.problems)
        Print(stderr, problem.ToString() + u'\n');
    if (!project.loaded)
        return 1;
    const int status = PrintAndWrite(command, colours, project, links.get());
    // The loaded project is not freed: the system takes its memory back at once, where freeing a
    // tree of millions of nodes piece by piece would cost a tenth of a declarations-only run.
    StandardOutput().Flush();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

// Prints what was asked for, unticks, and writes the reports; the exit status.
int PrintAndWrite(const CommandLine &command, const ReportColours &colours, LoadedProject &project,
                  const CallTreeLinks *links)
{
    const std::int64_t bound = command.maxOutput;
    // A listing over the bound is left out whole (or cut, where its size is known only as it is
    // printed); the rest is still printed and written.
    bool done = !command.printTree || PrintTree(project.tree, bound);
    if (command.printProcedures) {
        std::int64_t most = 0;
        for (const ProcedureItem &item : project.procedures.Items())
            most += MostUtf8Size(item.key.size() + item.name.size() + item.member.size() + item.scope.size() +
                                 item.kind.size() + item.line.size()) +
                    kTabsAndLineEnd;
        done = PrintMeasured(
                   QStringLiteral("the --procs listing"), bound,
                   [&](const WriteText &write) { WriteProcedureLines(project.procedures, write); }, most) &&
               done;
    }
    if (!command.findText.isEmpty())
        done = PrintFound(project.tree, command.findText, bound) && done;
    // A key that names nothing ends the run.
    if (!command.sourceKey.isEmpty()) {
        const Printed printed = PrintSource(project, command.sourceKey, bound);
        if (printed == Printed::Refused)
            return 1;
        done = printed == Printed::Whole && done;
    }
    if (!command.referencesKey.isEmpty()) {
        const Printed printed =
            PrintReferences(project, command.referencesKey, command.referencesWithProcedures, bound);
        if (printed == Printed::Refused)
            return 1;
        done = printed == Printed::Whole && done;
    }
    if (command.printUnusedDeclarations)
        done = PrintUnusedDeclarations(project, bound) && done;
    for (const bool unusedOnly : {false, true}) {
        if (unusedOnly ? command.printUnused : command.printCrossReference) {
            std::int64_t most = 0;
            for (int p = 0; p < project.procedures.Count(); ++p)
                most += MostUtf8Size(project.procedures.At(p).key.size() +
                                     CrossReference::StateText(project.xref.State(p)).size()) +
                        kTabsAndLineEnd;
            done =
                PrintMeasured(
                    unusedOnly ? QStringLiteral("the --unused listing") : QStringLiteral("the --xref listing"), bound,
                    [&](const WriteText &write) {
                        WriteCrossReferenceLines(project.procedures, project.xref, unusedOnly, write);
                    },
                    most) &&
                done;
        }
    }
    done = (command.graphKey.isEmpty() || ShowGraph(project, command, bound)) && done;
    if (!command.csvFile.isEmpty()) {
        // With --unused the list holds what --unused prints: the unused procedures only.
        std::vector<int> unused;
        for (int p = 0; command.printUnused && p < project.procedures.Count(); ++p) {
            if (project.xref.IsUnused(p))
                unused.push_back(p);
        }
        const std::vector<int> *rows = command.printUnused ? &unused : nullptr;
        if (WithinBound(QStringLiteral("%1: the CSV").arg(QDir::toNativeSeparators(command.csvFile)),
                        ProcedureCsv::Measure(project.procedures, project.xref, command.csvEncoding, rows), bound)) {
            const ReportResult result = ProcedureCsv::Write(command.csvFile, project.procedures, project.xref,
                                                            {project.sourceFiles, nullptr, command.csvEncoding}, rows);
            TellOutcome(result);
            done = result.Written() && done;
        } else {
            done = false;
        }
    }

    if (!command.metricsFile.isEmpty())
        done = WriteMetrics(command, project, bound) && done;
    if (!command.assessmentFile.isEmpty())
        done = WriteAssessment(command, project, bound) && done;

    UncheckNodes(project.tree, command.uncheckKeys);
    if (command.textReport.isEmpty() && command.htmlReport.isEmpty() && command.webReport.isEmpty())
        return done ? 0 : 1;
    if (const QString problem = ReportFacts::CheckSourceDateEpoch(); !problem.isEmpty())
        Print(stderr, QStringLiteral("kestrune-report: %1\n").arg(problem));
    ReportSource source = ReportSourceOf(project);
    source.links = links;
    source.colours = colours;
    source.encoding = command.reportEncoding;
    const bool textWritten = WriteReport({&TextReport::Write, &TextReport::Measure, "text report"}, command.textReport,
                                         source, command.maxOutput);
    const bool htmlWritten = WriteReport({&HtmlReport::Write, &HtmlReport::Measure, "HTML report"}, command.htmlReport,
                                         source, command.maxOutput);
    const bool webWritten = WriteWebReport(command.webReport, source, project, command.maxOutput);
    return textWritten && htmlWritten && webWritten && done ? 0 : 1;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The command line's own messages are English; the problems quoted from a load (and the source
    // notes) follow the language chosen in the window, which the settings keep. Nothing else of the
    // output is translated.
    Translation::Install(SettingsStore().ReadString(QString::fromLatin1(Translation::kSettingsKey), QString()));
    // The output is UTF-8 (or code page 932 when asked) with LF line ends on every system, and
    // characters on a Windows console.
    Platform::SetBinaryMode(stdout);
    Platform::SetBinaryMode(stderr);
    int status = 1;
    try {
        status = Run(app);
    } catch (const std::bad_alloc &) {
        // A project too large for this machine's memory: said plainly, not as an abort.
        Print(stderr,
              QStringLiteral("kestrune-report: out of memory: the project is too large to load on this machine\n"));
    }
    StandardOutput().Flush();
    return status;
}
