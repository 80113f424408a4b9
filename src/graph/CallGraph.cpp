#include "graph/CallGraph.h"

#include "analysis/CallRelation.h"
#include "analysis/ProcedureList.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// A DOT string: in double quotes, with backslashes and double quotes escaped.
QString Quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QLatin1StringView("\\\\"));
    escaped.replace(u'"', QLatin1StringView("\\\""));
    escaped.replace(u'\n', u' ');
    escaped.replace(u'\r', u' ');
    return u'"' + escaped + u'"';
}

QString IdOf(int procedure)
{
    return u'p' + QString::number(procedure);
}

} // namespace

CallGraph CallGraph::Build(const ProcedureList &procedures, const CallRelation &relation, int procedure, int depth,
                           int mostBoxes, int mostArrows)
{
    CallGraph graph;
    if (procedure < 0 || procedure >= procedures.Count() || procedure >= relation.Count())
        return graph;
    depth = std::max(depth, 0);
    mostBoxes = std::max(mostBoxes, 1);
    mostArrows = std::max(mostArrows, 0);

    // Every procedure within the depth, nearest first, and every call met on the way; boxes are
    // cut only at the end, when it is known how many there are.
    constexpr int kNotFound = std::numeric_limits<int>::min();
    const auto count = static_cast<std::size_t>(procedures.Count());
    std::vector<int> found;                     // procedures in the order found
    std::vector<int> levelOf(count, kNotFound); // by procedure
    std::vector<std::pair<int, int>> calls;     // caller, callee
    const auto find = [&](int p, int level) {
        if (levelOf[static_cast<std::size_t>(p)] == kNotFound) {
            levelOf[static_cast<std::size_t>(p)] = level;
            found.push_back(p);
        }
    };
    find(procedure, 0);
    // Each side walks on by itself: a procedure that both calls and is called by the graph's
    // procedure has its callers and its callees drawn.
    std::vector<int> up{procedure};
    std::vector<int> down{procedure};
    std::vector<std::uint8_t> walkedUp(count, 0);
    std::vector<std::uint8_t> walkedDown(count, 0);
    walkedUp[static_cast<std::size_t>(procedure)] = walkedDown[static_cast<std::size_t>(procedure)] = 1;
    // One step of a side: the procedures next to those of this level, and the calls to them.
    const auto step = [&](const std::vector<int> &from, std::vector<std::uint8_t> &walked, int level, bool upwards) {
        std::vector<int> next;
        for (const int p : from) {
            const auto meet = [&](int other) {
                calls.emplace_back(upwards ? other : p, upwards ? p : other);
                find(other, upwards ? -level : level);
                if (!walked[static_cast<std::size_t>(other)]) {
                    walked[static_cast<std::size_t>(other)] = 1;
                    next.push_back(other);
                }
            };
            if (upwards)
                relation.ForEachCaller(p, meet);
            else
                relation.ForEachCallee(p, meet);
        }
        return next;
    };
    for (int level = 1; level <= depth && (!up.empty() || !down.empty()); ++level) {
        up = step(up, walkedUp, level, true);
        down = step(down, walkedDown, level, false);
    }

    // Boxes by the order found; a call is drawn when both ends are among the boxes kept, once,
    // in the order met.
    std::vector<int> orderOf(count, -1);
    for (std::size_t i = 0; i < found.size(); ++i)
        orderOf[static_cast<std::size_t>(found[i])] = static_cast<int>(i);
    const auto arrowsAmong = [&](int kept) {
        std::vector<CallGraphEdge> arrows;
        QSet<std::pair<int, int>> met;
        for (const auto &[caller, callee] : calls) {
            const int from = orderOf[static_cast<std::size_t>(caller)];
            const int to = orderOf[static_cast<std::size_t>(callee)];
            if (from < kept && to < kept && !met.contains({from, to})) {
                met.insert({from, to});
                arrows.push_back({from, to});
            }
        }
        return arrows;
    };
    const int foundCount = static_cast<int>(found.size());
    int kept = foundCount <= mostBoxes ? foundCount : mostBoxes - 1;
    std::vector<CallGraphEdge> arrows = arrowsAmong(kept);
    // The box that counts what is left out takes the place of the farthest procedure when every
    // place was taken.
    if (kept == foundCount && kept == mostBoxes && static_cast<int>(arrows.size()) > mostArrows)
        arrows = arrowsAmong(--kept);
    for (int i = 0; i < kept; ++i) {
        const int p = found[static_cast<std::size_t>(i)];
        const ProcedureItem &item = procedures.At(p);
        graph.mBoxes.push_back({p, levelOf[static_cast<std::size_t>(p)], item.member + u'.' + item.name, IdOf(p)});
    }
    graph.mLeftOut = foundCount - kept;
    graph.mArrowsLeftOut = std::max(static_cast<int>(arrows.size()) - mostArrows, 0);
    arrows.resize(arrows.size() - static_cast<std::size_t>(graph.mArrowsLeftOut));
    graph.mEdges = std::move(arrows);
    QStringList leftOut;
    if (graph.mLeftOut > 0)
        leftOut << QStringLiteral("ほか %1 件").arg(graph.mLeftOut);
    if (graph.mArrowsLeftOut > 0)
        leftOut << QStringLiteral("ほか %1 本").arg(graph.mArrowsLeftOut);
    if (!leftOut.isEmpty())
        graph.mBoxes.push_back({-1, 0, leftOut.join(QStringLiteral("、")), QStringLiteral("more")});
    return graph;
}

int CallGraph::ProcedureOfId(const QString &id)
{
    if (!id.startsWith(u'p'))
        return -1;
    bool ok = false;
    const int procedure = QStringView(id).sliced(1).toInt(&ok);
    return ok && procedure >= 0 ? procedure : -1;
}

QString CallGraph::ToDot() const
{
    QString dot = QStringLiteral("digraph calls {\n"
                                 "  graph [rankdir=LR];\n"
                                 "  node [shape=box, fontname=\"Helvetica\", fontsize=10];\n");
    for (const CallGraphBox &box : mBoxes) {
        dot += QStringLiteral("  %1 [id=%2, label=%3").arg(box.id, Quoted(box.id), Quoted(box.label));
        if (box.procedure < 0)
            dot += QLatin1StringView(", style=dashed");
        else if (box.level == 0)
            dot += QLatin1StringView(", style=bold");
        dot += QLatin1StringView("];\n");
    }
    for (const CallGraphEdge &edge : mEdges)
        dot += QStringLiteral("  %1 -> %2;\n")
                   .arg(mBoxes[static_cast<std::size_t>(edge.caller)].id,
                        mBoxes[static_cast<std::size_t>(edge.callee)].id);
    dot += QLatin1StringView("}\n");
    return dot;
}
