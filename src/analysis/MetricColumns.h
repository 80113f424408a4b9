#pragma once

#include "vb/Metrics.h"

#include <cstdint>
#include <span>

// The metrics of a procedure as columns: the procedure list's hidden columns, the list's CSV when
// they are shown, and kestrune-report --metrics. The heading is the CSV's (never translated); the
// window shows it translated in the context "MetricColumns".
struct MetricColumn {
    const char *heading;
    std::int32_t (*figure)(const ProcedureMetrics &metrics);
};

std::span<const MetricColumn> MetricColumns();
