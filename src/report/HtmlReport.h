#pragma once

#include "report/ReportFile.h"
#include "report/ReportResult.h"

#include <QString>
#include <QStringView>

struct ReportSource;

// The HTML report (*.htm): a header table about the project in the project colours, the outline
// as folder and item bars with nested lists below them, and a footer. Painted with the four
// report colours of the source.
class HtmlReport final {
public:
    static constexpr const char16_t *kExtension = u"htm";

    // Writes the report to path, which must end in ".htm" (any letter case; ".html" is refused).
    static ReportResult Write(const QString &path, const ReportSource &source);
    // The entries and bytes Write would write, worked out without writing.
    static ReportFile::Size Measure(const ReportSource &source);
};
