#include "graph/LayeredLayout.h"

#include "graph/CallGraph.h"

#include <QLineF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Sizes in points, near Graphviz's own: a box is half an inch high, text is Helvetica 10.
constexpr qreal kMargin = 8;
constexpr qreal kBoxHeight = 36;
constexpr qreal kLeastBoxWidth = 54;
constexpr qreal kTextPadding = 16;
constexpr qreal kRowGap = 12;
constexpr qreal kColumnGap = 72;
constexpr qreal kArrowLength = 9;
constexpr qreal kArrowHalfWidth = 3.5;

// Text width as Graphviz estimates it when no fonts are asked, roughly: narrow Latin letters,
// Japanese ones about a square each.
qreal TextWidth(const QString &text)
{
    qreal width = 0;
    for (const QChar c : text)
        width += c.unicode() < 0x80 ? 6 : 10;
    return width;
}

QString Number(qreal value)
{
    return QString::number(value, 'f', 2);
}

QString Point(const QPointF &point)
{
    return Number(point.x()) + u',' + Number(point.y());
}

} // namespace

LayeredLayout::LayeredLayout(const CallGraph &graph) : mGraph(graph)
{
    const std::vector<CallGraphBox> &boxes = graph.Boxes();
    // One column a level, left to right; the boxes of a column in the graph's order.
    std::map<int, std::vector<std::size_t>> columns;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        columns[boxes[i].level].push_back(i);
    const auto columnHeight = [](std::size_t rows) {
        return static_cast<qreal>(rows) * kBoxHeight + static_cast<qreal>(rows > 0 ? rows - 1 : 0) * kRowGap;
    };
    qreal tallest = 0;
    for (const auto &[level, members] : columns)
        tallest = std::max(tallest, columnHeight(members.size()));
    mBoxes.assign(boxes.size(), QRectF());
    qreal x = kMargin;
    for (const auto &[level, members] : columns) {
        qreal columnWidth = kLeastBoxWidth;
        for (const std::size_t i : members)
            columnWidth = std::max(columnWidth, TextWidth(boxes[i].label) + kTextPadding);
        qreal y = kMargin + (tallest - columnHeight(members.size())) / 2;
        for (const std::size_t i : members) {
            const qreal width = std::max(kLeastBoxWidth, TextWidth(boxes[i].label) + kTextPadding);
            mBoxes[i] = QRectF(x + (columnWidth - width) / 2, y, width, kBoxHeight);
            y += kBoxHeight + kRowGap;
        }
        x += columnWidth + kColumnGap;
    }
    // Room on the right for the arrows that turn back into the last column.
    mSize = QSizeF(boxes.empty() ? 2 * kMargin : x - kColumnGap + kMargin + kColumnGap / 2, tallest + 2 * kMargin);
}

QByteArray LayeredLayout::ToSvg() const
{
    const std::vector<CallGraphBox> &boxes = mGraph.Boxes();
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                                 "<!-- Laid out in columns by level by Kestrune, without Graphviz -->\n"
                                 "<svg width=\"%1pt\" height=\"%2pt\" viewBox=\"0.00 0.00 %1 %2\" "
                                 "xmlns=\"http://www.w3.org/2000/svg\">\n"
                                 "<g id=\"graph0\" class=\"graph\">\n"
                                 "<polygon fill=\"white\" stroke=\"none\" points=\"0,0 %1,0 %1,%2 0,%2\"/>\n")
                      .arg(Number(mSize.width()), Number(mSize.height()));
    // Arrows first, so that the boxes lie over them. An arrow goes from the side of the caller's
    // box that faces the callee's; between boxes of one column it bends out to the right.
    int arrowNumber = 0;
    for (const CallGraphEdge &edge : mGraph.Edges()) {
        const QRectF &from = mBoxes[static_cast<std::size_t>(edge.caller)];
        const QRectF &to = mBoxes[static_cast<std::size_t>(edge.callee)];
        QPointF start;
        QPointF tip;
        QPointF towards; // the point the arrow comes from as it reaches its tip
        QString path;
        if (to.left() > from.right()) {
            start = QPointF(from.right(), from.center().y());
            tip = QPointF(to.left(), to.center().y());
            towards = start;
        } else if (to.right() < from.left()) {
            start = QPointF(from.left(), from.center().y());
            tip = QPointF(to.right(), to.center().y());
            towards = start;
        } else {
            start = QPointF(from.right(), from.center().y() - (edge.caller == edge.callee ? 8 : 0));
            tip = QPointF(to.right(), to.center().y() + (edge.caller == edge.callee ? 8 : 0));
            const qreal bulge = 24 + std::min(std::abs(tip.y() - start.y()) / 4, qreal(kColumnGap / 2 - 24));
            towards = QPointF(tip.x() + bulge, tip.y());
            path = QStringLiteral(" C%1 %2").arg(Point(QPointF(start.x() + bulge, start.y())), Point(towards));
        }
        QLineF back(tip, towards);
        if (back.length() < 1e-6)
            back = QLineF(tip, tip + QPointF(1, 0));
        const QPointF unit = (back.p2() - back.p1()) / back.length();
        const QPointF base = tip + unit * kArrowLength;
        const QPointF side(-unit.y() * kArrowHalfWidth, unit.x() * kArrowHalfWidth);
        svg += QStringLiteral("<g id=\"edge%1\" class=\"edge\">\n<title>%2&#45;&gt;%3</title>\n"
                              "<path fill=\"none\" stroke=\"black\" d=\"M%4%5 %6\"/>\n"
                              "<polygon fill=\"black\" stroke=\"black\" points=\"%7 %8 %9 %7\"/>\n</g>\n")
                   .arg(QString::number(++arrowNumber), boxes[static_cast<std::size_t>(edge.caller)].id,
                        boxes[static_cast<std::size_t>(edge.callee)].id, Point(start),
                        path.isEmpty() ? QStringLiteral(" L") : path, Point(base), Point(tip), Point(base + side),
                        Point(base - side));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const CallGraphBox &box = boxes[i];
        const QRectF &r = mBoxes[i];
        QString style;
        if (box.procedure < 0)
            style = QStringLiteral(" stroke-dasharray=\"5,2\"");
        else if (box.level == 0)
            style = QStringLiteral(" stroke-width=\"2\"");
        svg += QStringLiteral("<g id=\"%1\" class=\"node\">\n<title>%1</title>\n"
                              "<polygon fill=\"white\" stroke=\"black\"%2 points=\"%3 %4 %5 %6 %3\"/>\n"
                              "<text text-anchor=\"middle\" x=\"%7\" y=\"%8\" font-family=\"Helvetica,sans-Serif\" "
                              "font-size=\"10.00\">%9</text>\n</g>\n")
                   .arg(box.id.toHtmlEscaped(), style, Point(r.topLeft()), Point(r.topRight()), Point(r.bottomRight()),
                        Point(r.bottomLeft()), Number(r.center().x()), Number(r.center().y() + 3.5),
                        box.label.toHtmlEscaped());
    }
    svg += QLatin1StringView("</g>\n</svg>\n");
    return svg.toUtf8();
}
