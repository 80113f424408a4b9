/*
 * Builds the assessment report as one HTML string and saves it in UTF-8. Page drives a PageWriter
 * whose public page string grows section by section, through the writer's helpers and through
 * direct appends in between: sizes, member figures, the complexity spread, the largest and most
 * complex procedures, controls, components, Declare libraries, costly constructs and unused code.
 * Project texts pass through Escape before they enter the page, and BarChart draws its charts
 * inline as SVG. PageWriter holds references to the procedure list and the metrics, which are
 * indexed alike by procedure, so both must outlive it.
 */
#include "report/AssessmentPage.h"

#include "analysis/MetricColumns.h"
#include "analysis/ProcedureList.h"
#include "report/HtmlText.h"

#include <algorithm>

namespace {

// Quotes are escaped too, so the result can also go inside a quoted attribute value, as the chart
// title does in aria-label.
QString Escape(QStringView text)
{
    return EscapeHtml(text, HtmlQuotes::Escaped);
}

// Gives "file:line"; when the file is empty, the node key is shown in its place, so a place always
// has some text before the colon.
QString PlaceText(const AssessmentPlace &place)
{
    return place.file.isEmpty() ? QStringLiteral("%1:%2").arg(place.nodeKey).arg(place.line)
                                : QStringLiteral("%1:%2").arg(place.file).arg(place.line);
}

// Holds references to the procedures and metrics, so both must outlive the writer; page is public
// because Page appends to it directly between helper calls.
class PageWriter {
public:
    PageWriter(const ProcedureList &procedures, const std::vector<ProcedureMetrics> &metrics)
        : mProcedures(procedures), mMetrics(metrics)
    {
    }

    QString page;

    // The heading text goes in unescaped; every caller here passes a fixed heading.
    void Heading(const QString &text, int level = 2)
    {
        page += QStringLiteral("<h%1>").arg(level) + text + QStringLiteral("</h%1>\n").arg(level);
    }

    // Headings are escaped here, unlike Row cells, which the caller must escape before passing
    // them.
    void BeginTable(std::initializer_list<QString> headings)
    {
        page += QStringLiteral("<table><tr>");
        for (const QString &heading : headings)
            page += QStringLiteral("<th>") + Escape(heading) + QStringLiteral("</th>");
        page += QStringLiteral("</tr>\n");
    }

    // A cell that is a number is set to the right, as figures line up.
    void Row(const QStringList &cells)
    {
        page += QStringLiteral("<tr>");
        for (const QString &cell : cells) {
            // A cell counts as a number only when every character is a digit, so "120" is set to
            // the right while "-3", "1.5" and an empty cell stay left.
            const bool number =
                !cell.isEmpty() && std::all_of(cell.begin(), cell.end(), [](QChar c) { return c.isDigit(); });
            // The cell goes in as given, so its text must already be escaped or be markup meant
            // for the page.
            page += (number ? QStringLiteral("<td class=n>") : QStringLiteral("<td>")) + cell + QStringLiteral("</td>");
        }
        page += QStringLiteral("</tr>\n");
    }

    void EndTable() { page += QStringLiteral("</table>\n"); }

    // A negative or too large index gives an empty key, so Places writes no procedure span for
    // that place.
    QString ProcedureKey(int procedure) const
    {
        return procedure >= 0 && procedure < mProcedures.Count() ? mProcedures.At(procedure).key : QString();
    }

    // A procedure's row of figures: key, place, then every metric column.
    void ProcedureRows(const std::vector<int> &procedures)
    {
        // The header and each row walk MetricColumns in the same order, which keeps every figure
        // under its heading.
        page += QStringLiteral("<table><tr><th>キー</th><th>行</th>");
        for (const MetricColumn &column : MetricColumns())
            page += QStringLiteral("<th>") + Escape(QString::fromUtf8(column.heading)) + QStringLiteral("</th>");
        page += QStringLiteral("</tr>\n");
        for (const int p : procedures) {
            // p must be a valid index both into the procedure list and into metrics; neither
            // lookup is checked here.
            const ProcedureItem &item = mProcedures.At(p);
            page += QStringLiteral("<tr><td>") + Escape(item.key) + QStringLiteral("</td><td class=n>") +
                    QString::number(item.lineNumber) + QStringLiteral("</td>");
            const ProcedureMetrics &figures = mMetrics[static_cast<std::size_t>(p)];
            for (const MetricColumn &column : MetricColumns())
                page +=
                    QStringLiteral("<td class=n>") + QString::number(column.figure(figures)) + QStringLiteral("</td>");
            page += QStringLiteral("</tr>\n");
        }
        EndTable();
    }

    // The list sits in one table cell; the style caps it at 12em with scrolling, so a construct
    // found in many places keeps its row short.
    void Places(const std::vector<AssessmentPlace> &places)
    {
        page += QStringLiteral("<ul class=places>");
        for (const AssessmentPlace &place : places) {
            page += QStringLiteral("<li>") + Escape(PlaceText(place));
            if (const QString key = ProcedureKey(place.procedure); !key.isEmpty())
                page += QStringLiteral(" <span class=proc>") + Escape(key) + QStringLiteral("</span>");
            page += QStringLiteral("</li>");
        }
        page += QStringLiteral("</ul>");
    }

private:
    const ProcedureList &mProcedures;
    const std::vector<ProcedureMetrics> &mMetrics;
};

QString Number(qint64 n)
{
    return QString::number(n);
}

const char *const kStyle = "body{font-family:sans-serif;margin:1em 2em;color:#222}"
                           "table{border-collapse:collapse;margin:.5em 0 1em}"
                           "th,td{border:1px solid #bbb;padding:2px 6px;vertical-align:top;text-align:left}"
                           "th{background:#e8eef6}td.n{text-align:right}"
                           "ul.places{margin:0;padding-left:1.2em;max-height:12em;overflow:auto}"
                           "span.proc{color:#555}svg{display:block;margin:.5em 0 1em}";

} // namespace

// Labels are right-aligned in a 260-pixel column, bars take up to 360 pixels scaled to the largest
// value, and 80 pixels are left for the value text. Each row is 20 pixels below a 28-pixel title
// band. For values {50, 200, 0}: most is 200, the bars are 90, 360 and 0 pixels, and the height is
// 28 + 3 × 20 + 8 = 96.
QString AssessmentPage::BarChart(const QString &title, const QStringList &labels, const std::vector<qint64> &values)
{
    constexpr int kLabelWidth = 260;
    constexpr int kBarWidth = 360;
    constexpr int kRow = 20;
    constexpr int kTop = 28;
    // Only as many rows as the shorter of the two lists; extra labels or values are dropped.
    const qsizetype rows = std::min<qsizetype>(labels.size(), static_cast<qsizetype>(values.size()));
    // most starts at 1, so empty or all-zero values divide by 1 and give zero-width bars instead
    // of a division by zero.
    qint64 most = 1;
    for (qsizetype i = 0; i < rows; ++i)
        most = std::max(most, values[static_cast<std::size_t>(i)]);
    const int width = kLabelWidth + kBarWidth + 80;
    const int height = kTop + static_cast<int>(rows) * kRow + 8;
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                                 "viewBox=\"0 0 %1 %2\" role=\"img\" aria-label=\"%3\">")
                      .arg(width)
                      .arg(height)
                      .arg(Escape(title));
    svg += QStringLiteral("<text x=\"4\" y=\"18\" font-size=\"14\" font-weight=\"bold\">%1</text>").arg(Escape(title));
    for (qsizetype i = 0; i < rows; ++i) {
        const qint64 value = values[static_cast<std::size_t>(i)];
        const int y = kTop + static_cast<int>(i) * kRow;
        // Integer scaling truncates, so a value of 1 against a largest value of 1000 gives 0
        // pixels.
        const int bar = static_cast<int>(value * kBarWidth / most);
        QString label = labels.at(i);
        // A label over 40 characters is cut to 39 plus an ellipsis, 40 in all.
        if (label.size() > 40)
            label = label.left(39) + u'…';
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"12\" text-anchor=\"end\">%3</text>")
                   .arg(kLabelWidth - 6)
                   .arg(y + 14)
                   .arg(Escape(label));
        // A positive value that truncated to 0 pixels still gets a 1-pixel bar, so it stays
        // visible next to a zero.
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"#4a7ab5\"/>")
                   .arg(kLabelWidth)
                   .arg(y + 3)
                   .arg(std::max(bar, value > 0 ? 1 : 0))
                   .arg(kRow - 6);
        // The value is written 4 pixels past the end of the unwidened bar.
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"12\">%3</text>")
                   .arg(kLabelWidth + bar + 4)
                   .arg(y + 14)
                   .arg(value);
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

// The sections follow in a fixed order, and page is the writer's own string, so helper output and
// direct appends interleave in call order.
QString AssessmentPage::Page(const Assessment &assessment, const ProcedureList &procedures,
                             const std::vector<ProcedureMetrics> &metrics, const QString &projectPath,
                             CallReading reading)
{
    PageWriter w(procedures, metrics);
    QString &page = w.page;
    // The page declares UTF-8, which Write enforces whatever encoding the destination asks for.
    page += QStringLiteral(
                "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>プロジェクトの概要 - ") +
            Escape(projectPath) + QStringLiteral("</title>\n<style>") + QString::fromUtf8(kStyle) +
            QStringLiteral("</style>\n</head>\n<body>\n");
    page += QStringLiteral("<h1>プロジェクトの概要</h1>\n<p>") + Escape(projectPath) + QStringLiteral("</p>\n");
    // What is a procedure and what is unused rests on how calls were read.
    page += reading == CallReading::Code
                ? QStringLiteral("<p class=reading>呼出の判定: 字句解析 (Property もプロシージャに数えます)。"
                                 "数字はこの判定で読んだものです。</p>\n")
                : QStringLiteral("<p class=reading>呼出の判定: 文字列一致 (Property はプロシージャに数えず、呼出は"
                                 "名前の文字列で判定します)。数字はこの判定で読んだものです。</p>\n");

    w.Heading(QStringLiteral("規模"));
    w.BeginTable({QStringLiteral("プロジェクト"), QStringLiteral("メンバー"), QStringLiteral("行数"),
                  QStringLiteral("実行行"), QStringLiteral("コメント行"), QStringLiteral("プロシージャ"),
                  QStringLiteral("宣言"), QStringLiteral("フォーム"), QStringLiteral("コントロール")});
    // The member cell shows the total with counts by kind; for example, 3 members with kinds A 1
    // and B 2 read "3 (A 1, B 2)". The whole text is escaped after formatting.
    for (const Assessment::Size &size : assessment.sizes) {
        QStringList kinds;
        for (const auto &[kind, count] : size.membersByKind)
            kinds << QStringLiteral("%1 %2").arg(kind).arg(count);
        w.Row({Escape(size.project),
               Escape(QStringLiteral("%1 (%2)").arg(size.members).arg(kinds.join(QStringLiteral(", ")))),
               Number(size.lines), Number(size.codeLines), Number(size.commentLines), Number(size.procedures),
               Number(size.declarations), Number(size.forms), Number(size.controls)});
    }
    w.EndTable();

    w.Heading(QStringLiteral("メンバーごとの指標"));
    {
        QStringList labels;
        std::vector<qint64> values;
        // The chart takes the first 20 members in the order assessment.members holds them, while
        // the table below lists every member.
        for (std::size_t m = 0; m < assessment.members.size() && m < 20; ++m) {
            labels << assessment.members[m].key;
            values.push_back(assessment.members[m].lines);
        }
        page += BarChart(QStringLiteral("メンバーの行数 (上位 20)"), labels, values);
    }
    w.BeginTable({QStringLiteral("メンバー"), QStringLiteral("種類"), QStringLiteral("行数"),
                  QStringLiteral("プロシージャ"), QStringLiteral("実行行"), QStringLiteral("コメント行"),
                  QStringLiteral("複雑度の合計"), QStringLiteral("最大の複雑度")});
    for (const Assessment::MemberSums &member : assessment.members)
        w.Row({Escape(member.key), Escape(member.kind), Number(member.lines), Number(member.procedures),
               Number(member.codeLines), Number(member.commentLines), Number(member.complexity),
               Number(member.mostComplexity)});
    w.EndTable();

    w.Heading(QStringLiteral("複雑度の分布"));
    {
        QStringList labels;
        const auto &bands = Assessment::kComplexityBands;
        // Each band runs from its bound to one less than the next, and the last is open; bounds
        // {1, 11, 21} would read "1–10", "11–20", "21 以上".
        for (std::size_t b = 0; b < std::size(bands); ++b)
            labels << (b + 1 < std::size(bands) ? QStringLiteral("%1–%2").arg(bands[b]).arg(bands[b + 1] - 1)
                                                : QStringLiteral("%1 以上").arg(bands[b]));
        // The histogram is copied into qint64 for BarChart, which draws only as many bars as there
        // are both labels and counts.
        std::vector<qint64> values(assessment.complexityHistogram.begin(), assessment.complexityHistogram.end());
        page += BarChart(QStringLiteral("複雑度ごとのプロシージャ数"), labels, values);
    }
    w.Heading(QStringLiteral("最も大きいプロシージャ"), 3);
    w.ProcedureRows(assessment.largest);
    w.Heading(QStringLiteral("最も複雑なプロシージャ"), 3);
    w.ProcedureRows(assessment.mostComplex);

    w.Heading(QStringLiteral("コントロールの種類"));
    w.BeginTable({QStringLiteral("種類"), QStringLiteral("数"), QStringLiteral("フォーム")});
    for (const Assessment::ControlType &type : assessment.controls)
        w.Row({Escape(type.type), Number(static_cast<qint64>(type.places.size())),
               Escape(type.forms.join(QStringLiteral(", ")))});
    w.EndTable();

    w.Heading(QStringLiteral("コンポーネント"));
    {
        QStringList labels;
        std::vector<qint64> values;
        for (const Assessment::Component &component : assessment.components) {
            // A component with a negative use count is left out of the chart, and its use cell in
            // the table is blank.
            if (component.uses >= 0) {
                labels << component.description;
                values.push_back(component.uses);
            }
        }
        // The chart is left out when no component has a count, while the member chart is written
        // even when it is empty.
        if (!labels.isEmpty())
            page += BarChart(QStringLiteral("コンポーネントを使うフォームの数"), labels, values);
    }
    w.BeginTable({QStringLiteral("プロジェクト"), QStringLiteral("種類"), QStringLiteral("説明"),
                  QStringLiteral("バージョン"), QStringLiteral("ファイル"), QStringLiteral("このマシンに"),
                  QStringLiteral("使用"), QStringLiteral("場所")});
    // The kind is "プロジェクト" when projectFile is set, otherwise "Reference" when reference is set,
    // otherwise "Object".
    for (const Assessment::Component &component : assessment.components)
        w.Row({Escape(component.projectName),
               component.projectFile ? QStringLiteral("プロジェクト")
               : component.reference ? QStringLiteral("Reference")
                                     : QStringLiteral("Object"),
               Escape(component.description), Escape(component.version), Escape(component.file),
               component.found ? QStringLiteral("あり") : QStringLiteral("なし"),
               component.uses >= 0 ? Number(component.uses) : QString(), Escape(PlaceText(component.place))});
    w.EndTable();

    w.Heading(QStringLiteral("Windows API (Declare)"));
    w.BeginTable({QStringLiteral("ライブラリ"), QStringLiteral("Declare"), QStringLiteral("Alias"),
                  QStringLiteral("場所"), QStringLiteral("呼び出すプロシージャ")});
    // One row per Declare, with the library name repeated on each; a library with no Declares adds
    // no row.
    for (const Assessment::Library &library : assessment.libraries) {
        for (const Assessment::Declared &declared : library.declares)
            w.Row({Escape(library.name), Escape(declared.name), Escape(declared.alias),
                   Escape(PlaceText(declared.place)), Escape(declared.callers.join(QStringLiteral(", ")))});
    }
    w.EndTable();

    w.Heading(QStringLiteral("移行や整理で手間のかかる構文"));
    w.BeginTable({QStringLiteral("構文"), QStringLiteral("数"), QStringLiteral("場所")});
    for (const Assessment::ConstructCount &count : assessment.constructs) {
        // The row is built by hand because its last cell holds the markup of Places, and the count
        // is set to the right as Row would set it.
        w.page += QStringLiteral("<tr><td>") + Escape(QString::fromUtf8(AssessedConstructName(count.construct))) +
                  QStringLiteral("</td><td class=n>") + Number(static_cast<qint64>(count.places.size())) +
                  QStringLiteral("</td><td>");
        w.Places(count.places);
        w.page += QStringLiteral("</td></tr>\n");
    }
    w.EndTable();

    w.Heading(QStringLiteral("使われていないコード"));
    // Unused procedures come first, then unused declarations; each heading gives the item count
    // and the sum of their lines.
    for (const bool declarations : {false, true}) {
        const std::vector<Assessment::Unused> &unused =
            declarations ? assessment.unusedDeclarations : assessment.unusedProcedures;
        qint64 lines = 0;
        for (const Assessment::Unused &item : unused)
            lines += item.lines;
        page += QStringLiteral("<h3>%1: %2 (%3 行)</h3>\n")
                    .arg(declarations ? QStringLiteral("未使用の宣言") : QStringLiteral("未使用のプロシージャ"))
                    .arg(unused.size())
                    .arg(lines);
        w.BeginTable({QStringLiteral("キー"), QStringLiteral("場所"), QStringLiteral("行数")});
        for (const Assessment::Unused &item : unused)
            w.Row({Escape(item.key), Escape(PlaceText(item.place)), Number(item.lines)});
        w.EndTable();
    }
    page += QStringLiteral("</body>\n</html>\n");
    return page;
}

// Only the encoding is replaced with UTF-8, to match the charset the page declares; the rest of
// the destination is kept.
ReportResult AssessmentPage::Write(const QString &path, const QString &page, const ReportFile::Destination &destination)
{
    ReportFile::Destination utf8 = destination;
    utf8.encoding = ReportFile::Encoding::Utf8;
    return ReportFile::SaveText(path, kExtension, utf8, [&](ReportFile &file) { file << page; });
}
