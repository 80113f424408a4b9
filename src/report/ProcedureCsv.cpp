/*
 * Writes the procedure list as CSV: a heading line, then one line per procedure, either for every
 * procedure or only for given indexes. Write and Measure both run WriteLines, so the measured
 * bytes match what is saved. Each field is defused against formula reading and then quoted.
 */
#include "report/ProcedureCsv.h"

#include "analysis/CrossReference.h"
#include "analysis/ProcedureList.h"

namespace {

void WriteLine(ReportFile &file, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            file << u",";
        // Every field: the counts and line numbers the program writes are never negative, so
        // only names and texts from the project can start like a formula.
        file << ProcedureCsv::QuoteField(ProcedureCsv::DefuseFormula(fields.at(i)));
    }
    file.EndLine();
}

void WriteLines(ReportFile &file, const ProcedureList &procedures, const CrossReference &xref,
                const std::vector<int> *rows)
{
    WriteLine(file, ProcedureCsv::Headings());
    // With rows given, the listed indexes are written in their order; out-of-range ones are
    // skipped, a duplicate is written twice, and an empty list gives the heading line alone.
    if (rows) {
        for (const int p : *rows) {
            if (p >= 0 && p < procedures.Count())
                WriteLine(file, ProcedureCsv::Fields(procedures, xref, p));
        }
        return;
    }
    for (int p = 0; p < procedures.Count(); ++p)
        WriteLine(file, ProcedureCsv::Fields(procedures, xref, p));
}

} // namespace

ReportResult ProcedureCsv::Write(const QString &path, const ProcedureList &procedures, const CrossReference &xref,
                                 const ReportFile::Destination &destination, const std::vector<int> *rows)
{
    return ReportFile::SaveText(path, kExtension, destination,
                                [&](ReportFile &file) { WriteLines(file, procedures, xref, rows); });
}

std::int64_t ProcedureCsv::Measure(const ProcedureList &procedures, const CrossReference &xref,
                                   ReportFile::Encoding encoding, const std::vector<int> *rows)
{
    return ReportFile::MeasureText(encoding, [&](ReportFile &file) { WriteLines(file, procedures, xref, rows); });
}

QStringList ProcedureCsv::Headings()
{
    return {QStringLiteral("キー"),     QStringLiteral("プロシージャ"), QStringLiteral("モジュール"),
            QStringLiteral("スコープ"), QStringLiteral("種類"),         QStringLiteral("ファイル"),
            QStringLiteral("行"),       QStringLiteral("呼出元"),       QStringLiteral("呼出先"),
            QStringLiteral("状態"),     QStringLiteral("宣言"),         QStringLiteral("要確認の理由")};
}

QStringList ProcedureCsv::Fields(const ProcedureList &procedures, const CrossReference &xref, int procedure)
{
    const ProcedureItem &item = procedures.At(procedure);
    return {item.key,
            item.name,
            item.member,
            item.scope,
            item.kind,
            xref.File(procedure),
            QString::number(item.lineNumber),
            QString::number(xref.CallerCount(procedure)),
            QString::number(xref.CalleeCount(procedure)),
            CrossReference::StateText(xref.State(procedure)),
            item.line,
            xref.ReviewReason(procedures, procedure)};
}

QString ProcedureCsv::QuoteField(const QString &field)
{
    // A field is quoted only when it holds a comma, a quote, CR or LF; inner quotes are doubled,
    // so a"b becomes "a""b".
    const bool quote = field.contains(u',') || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
    if (!quote)
        return field;
    QString quoted = field;
    quoted.replace(u'"', QLatin1StringView("\"\""));
    return u'"' + quoted + u'"';
}

QString ProcedureCsv::DefuseFormula(const QString &field)
{
    // A field starting with =, +, -, @, TAB or CR gets an apostrophe in front, so "=SUM(A1)"
    // becomes "'=SUM(A1)"; an empty field is kept as it is.
    if (field.isEmpty() || !QStringView(u"=+-@\t\r").contains(field.front()))
        return field;
    return u'\'' + field;
}
