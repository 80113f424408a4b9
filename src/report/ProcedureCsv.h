#pragma once

#include "report/ReportFile.h"
#include "report/ReportResult.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CrossReference;
class ProcedureList;
struct ProcedureMetrics;

// Metric columns written after the list's own, as the window shows them or --metrics asks: which
// (indexes into MetricColumns(), analysis/MetricColumns.h) and the figures by list index. A
// procedure without figures (an Event) has them empty.
struct CsvMetricColumns {
    const std::vector<ProcedureMetrics> *figures = nullptr;
    std::vector<int> columns;
};

// The procedure list as CSV (*.csv) for spreadsheet programs: one heading line, then one line per
// procedure in list order with its key, name, member, scope, kind, member file, line number, the
// counts of callers and callees, its state and its declaration line. Fields are quoted as RFC 4180
// says; lines end in CR LF. A field that a spreadsheet would take for a formula (a member file
// named "=1+2.bas") starts with an apostrophe, which spreadsheets read as "text follows".
class ProcedureCsv final {
public:
    static constexpr const char16_t *kExtension = u"csv";
    static constexpr ReportFile::Encoding kDefaultEncoding = ReportFile::Encoding::Utf8WithBom;

    // Writes the file atomically, as the reports are written; path must end in ".csv" (any letter
    // case). destination.encoding chooses UTF-8 with a byte-order mark or code page 932. rows: the
    // procedures to write (list indexes, in the order given), as a filtered view shows them; null
    // writes every procedure in list order.
    // metrics: columns after the list's own; null writes none.
    static ReportResult Write(const QString &path, const ProcedureList &procedures, const CrossReference &xref,
                              const ReportFile::Destination &destination, const std::vector<int> *rows = nullptr,
                              const CsvMetricColumns *metrics = nullptr);

    // The bytes Write would write, counted with nothing written.
    static std::int64_t Measure(const ProcedureList &procedures, const CrossReference &xref,
                                ReportFile::Encoding encoding, const std::vector<int> *rows = nullptr,
                                const CsvMetricColumns *metrics = nullptr);

    static QStringList Headings(const CsvMetricColumns *metrics = nullptr);
    // The fields of one procedure's line, unquoted.
    static QStringList Fields(const ProcedureList &procedures, const CrossReference &xref, int procedure,
                              const CsvMetricColumns *metrics = nullptr);
    // A field with a comma, a double quote or a line break, in double quotes with each double
    // quote doubled; any other field as it is.
    static QString QuoteField(const QString &field);
    // A field that starts with "=", "+", "-", "@", a tab or a carriage return with an apostrophe in
    // front; any other field as it is. Quoting would not stop a spreadsheet from evaluating it.
    static QString DefuseFormula(const QString &field);
};
