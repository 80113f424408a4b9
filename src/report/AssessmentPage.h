#pragma once

#include "analysis/Assessment.h"
#include "project/ViewSwitches.h"
#include "report/ReportFile.h"
#include "report/ReportResult.h"

#include <QString>
#include <QStringList>

#include <vector>

class ProcedureList;

// The assessment (analysis/Assessment.h) as one self-contained HTML page (*.html, UTF-8): its
// tables, and its charts as SVG pictures drawn here, so that the page needs no network and the
// core no drawing library. Every text of the project is escaped as the web report escapes it.
class AssessmentPage final {
public:
    static constexpr const char16_t *kExtension = u"html";

    // The whole page. metrics: the load's figures by procedure-list index; reading: how the load
    // read calls, which the figures rest on and the page says.
    static QString Page(const Assessment &assessment, const ProcedureList &procedures,
                        const std::vector<ProcedureMetrics> &metrics, const QString &projectPath, CallReading reading);
    // Writes a page made by Page; path must end in ".html" (any letter case).
    static ReportResult Write(const QString &path, const QString &page, const ReportFile::Destination &destination);

    // A horizontal bar chart as an SVG element: one bar per label, its value written beside it.
    static QString BarChart(const QString &title, const QStringList &labels, const std::vector<qint64> &values);
};
