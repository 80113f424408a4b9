/*
 * Lists the procedure metrics in one fixed table of heading and figure pairs, so every user of the
 * columns sees the same order and headings. The headings are marked with QT_TRANSLATE_NOOP but
 * stored untranslated.
 */
#include "analysis/MetricColumns.h"

#include <QtGlobal>

namespace {

// The order here is the column order. The On Error Resume Next figure is a flag turned into 1 or
// 0.
const MetricColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("MetricColumns", "行数"), [](const ProcedureMetrics &m) { return m.lines; }},
    {QT_TRANSLATE_NOOP("MetricColumns", "実行行"), [](const ProcedureMetrics &m) { return m.codeLines; }},
    {QT_TRANSLATE_NOOP("MetricColumns", "コメント行"), [](const ProcedureMetrics &m) { return m.commentLines; }},
    {QT_TRANSLATE_NOOP("MetricColumns", "複雑度"), [](const ProcedureMetrics &m) { return m.complexity; }},
    {QT_TRANSLATE_NOOP("MetricColumns", "複雑度2"), [](const ProcedureMetrics &m) { return m.complexity2; }},
    {QT_TRANSLATE_NOOP("MetricColumns", "ネスト"), [](const ProcedureMetrics &m) { return m.nesting; }},
    {QT_TRANSLATE_NOOP("MetricColumns", "引数"), [](const ProcedureMetrics &m) { return m.parameters; }},
    {QT_TRANSLATE_NOOP("MetricColumns", "GoTo/GoSub"), [](const ProcedureMetrics &m) { return m.jumps; }},
    {QT_TRANSLATE_NOOP("MetricColumns", "On Error Resume Next"),
     [](const ProcedureMetrics &m) { return static_cast<std::int32_t>(m.resumeNext ? 1 : 0); }},
};

} // namespace

std::span<const MetricColumn> MetricColumns()
{
    return kColumns;
}
