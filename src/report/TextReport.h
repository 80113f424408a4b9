#pragma once

#include "report/ReportFile.h"
#include "report/ReportResult.h"

#include <QString>

struct ReportSource;

// The plain-text report (*.txt): a header about the project, the outline between two rules of
// hyphens, and a footer naming this program and the time of writing.
class TextReport final {
public:
    static constexpr const char16_t *kExtension = u"txt";

    // Writes the report to path, which must end in ".txt" (any letter case).
    static ReportResult Write(const QString &path, const ReportSource &source);
    // The entries and bytes Write would write, worked out without writing.
    static ReportFile::Size Measure(const ReportSource &source);
};
