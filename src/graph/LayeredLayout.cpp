/*
 * Builds a column layout of a call graph once, in the constructor, and keeps it as a GraphDrawing
 * that ToSvg only reads back. Boxes are placed first, column by column, so that every arrow can
 * then run between rectangles already fixed. Boxes and arrows keep the graph's indices, and the
 * SVG writes the boxes' ids, so the drawing and the picture name the same elements.
 */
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
// Half this gap, 36, is the widest bulge an arrow within one column can take (24 plus at most 12),
// which is the room the drawing's size leaves right of the last column.
constexpr qreal kColumnGap = 72;
constexpr qreal kArrowLength = 9;
constexpr qreal kArrowHalfWidth = 3.5;

// Text width as Graphviz estimates it when no fonts are asked, roughly: narrow Latin letters,
// Japanese ones about a square each.
qreal TextWidth(const QString &text)
{
    qreal width = 0;
    // Counts UTF-16 code units, so a character outside the Basic Multilingual Plane counts twice,
    // 20; "Form1" is 5 × 6 = 30 points.
    for (const QChar c : text)
        width += c.unicode() < 0x80 ? 6 : 10;
    return width;
}

QString Number(qreal value)
{
    // Fixed notation with two decimals, so no coordinate is ever written in exponent form.
    return QString::number(value, 'f', 2);
}

QString Point(const QPointF &point)
{
    return Number(point.x()) + u',' + Number(point.y());
}

} // namespace

LayeredLayout::LayeredLayout(const CallGraph &graph)
{
    const std::vector<CallGraphBox> &boxes = graph.Boxes();
    // One column a level, left to right; the boxes of a column in the graph's order.
    std::map<int, std::vector<std::size_t>> columns;
    // The map keeps levels in ascending order, so the lowest level is the leftmost column whatever
    // order the boxes come in; a level no box has leaves no empty column.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        columns[boxes[i].level].push_back(i);
    // Rows times the box height plus the gaps between them: three rows are 3 × 36 + 2 × 12 = 132
    // points, no rows 0.
    const auto columnHeight = [](std::size_t rows) {
        return static_cast<qreal>(rows) * kBoxHeight + static_cast<qreal>(rows > 0 ? rows - 1 : 0) * kRowGap;
    };
    qreal tallest = 0;
    for (const auto &[level, members] : columns)
        tallest = std::max(tallest, columnHeight(members.size()));
    // Boxes stay at their graph index, not in column order, so an edge's caller and callee index
    // them directly.
    mDrawing.boxes.resize(boxes.size());
    qreal x = kMargin;
    for (const auto &[level, members] : columns) {
        qreal columnWidth = kLeastBoxWidth;
        for (const std::size_t i : members)
            columnWidth = std::max(columnWidth, TextWidth(boxes[i].label) + kTextPadding);
        // Each column is centred on the tallest: beside a 132-point column, a lone box starts at 8
        // + (132 − 36) / 2 = 56.
        qreal y = kMargin + (tallest - columnHeight(members.size())) / 2;
        for (const std::size_t i : members) {
            // A box is as wide as its own label needs, at least 54, and centred in a column as
            // wide as its widest box: a 10-character ASCII label makes 60 + 16 = 76.
            const qreal width = std::max(kLeastBoxWidth, TextWidth(boxes[i].label) + kTextPadding);
            DrawnBox &drawn = mDrawing.boxes[i];
            drawn.id = boxes[i].id;
            drawn.label = boxes[i].label;
            drawn.rect = QRectF(x + (columnWidth - width) / 2, y, width, kBoxHeight);
            // The dashed test comes first, so a level-0 box without a procedure is dashed, not
            // bold.
            if (boxes[i].procedure < 0)
                drawn.line = DrawnLine::Dashed;
            else if (boxes[i].level == 0)
                drawn.line = DrawnLine::Bold;
            y += kBoxHeight + kRowGap;
        }
        // After the last column x holds one gap too many, which the drawing's size takes off
        // again; with no boxes the drawing is a 16 by 16 square of margins.
        x += columnWidth + kColumnGap;
    }
    // Room on the right for the arrows that turn back into the last column.
    mDrawing.size =
        QSizeF(boxes.empty() ? 2 * kMargin : x - kColumnGap + kMargin + kColumnGap / 2, tallest + 2 * kMargin);
    // An arrow goes from the side of the caller's box that faces the callee's; between boxes of one
    // column it bends out to the right.
    for (const CallGraphEdge &edge : graph.Edges()) {
        // The caller and callee are taken as box indices and must be in range.
        const QRectF &from = mDrawing.boxes[static_cast<std::size_t>(edge.caller)].rect;
        const QRectF &to = mDrawing.boxes[static_cast<std::size_t>(edge.callee)].rect;
        DrawnArrow arrow;
        arrow.from = edge.caller;
        arrow.to = edge.callee;
        QPointF start;
        QPointF tip;
        QPointF towards; // the point the arrow comes from as it reaches its tip
        qreal bulge = 0;
        // The two straight cases need the boxes wholly apart sideways; boxes that overlap
        // sideways, as in one column or a call to itself, take the curve.
        if (to.left() > from.right()) {
            start = QPointF(from.right(), from.center().y());
            tip = QPointF(to.left(), to.center().y());
            towards = start;
        } else if (to.right() < from.left()) {
            start = QPointF(from.left(), from.center().y());
            tip = QPointF(to.right(), to.center().y());
            towards = start;
        } else {
            // A call to itself starts 8 above and ends 8 below the box's centre, so its start and
            // tip are 16 apart rather than one point.
            start = QPointF(from.right(), from.center().y() - (edge.caller == edge.callee ? 8 : 0));
            tip = QPointF(to.right(), to.center().y() + (edge.caller == edge.callee ? 8 : 0));
            // The bulge grows with the rows spanned but stays within 24 to 36: boxes one row apart
            // (48) give 24 + 12 = 36, a self-call (16) gives 24 + 4 = 28.
            bulge = 24 + std::min(std::abs(tip.y() - start.y()) / 4, qreal(kColumnGap / 2 - 24));
            towards = QPointF(tip.x() + bulge, tip.y());
            arrow.curved = true;
        }
        // The head points back along the arrow's last stretch: towards its start, or for a curve
        // towards its last control point.
        QLineF back(tip, towards);
        // Keeps the division below off a zero length by pointing the head's back to the right.
        if (back.length() < 1e-6)
            back = QLineF(tip, tip + QPointF(1, 0));
        const QPointF unit = (back.p2() - back.p1()) / back.length();
        // The line stops at the head's base, 9 points short of the tip, and the head spans 3.5 on
        // each side of it.
        const QPointF base = tip + unit * kArrowLength;
        const QPointF side(-unit.y() * kArrowHalfWidth, unit.x() * kArrowHalfWidth);
        // A curve is one cubic Bézier: the start, two control points pushed right by the bulge,
        // and the head's base as its end.
        arrow.path = arrow.curved ? std::vector<QPointF>{start, QPointF(start.x() + bulge, start.y()), towards, base}
                                  : std::vector<QPointF>{start, base};
        arrow.head = {tip, base + side, base - side};
        mDrawing.arrows.push_back(std::move(arrow));
    }
}

QByteArray LayeredLayout::ToSvg() const
{
    // The size is given both in points and as the viewBox, so one user unit is one point, as in
    // the drawing.
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                                 "<!-- Laid out in columns by level by Kestrune, without Graphviz -->\n"
                                 "<svg width=\"%1pt\" height=\"%2pt\" viewBox=\"0.00 0.00 %1 %2\" "
                                 "xmlns=\"http://www.w3.org/2000/svg\">\n"
                                 "<g id=\"graph0\" class=\"graph\">\n"
                                 "<polygon fill=\"white\" stroke=\"none\" points=\"0,0 %1,0 %1,%2 0,%2\"/>\n")
                      .arg(Number(mDrawing.size.width()), Number(mDrawing.size.height()));
    // Arrows first, so that the boxes lie over them.
    int arrowNumber = 0;
    for (const DrawnArrow &arrow : mDrawing.arrows) {
        // A straight arrow becomes "M x,y L x,y" and a curve "M x,y Cx,y x,y x,y", the points
        // after C being the Bézier's two controls and its end.
        QString path = QStringLiteral("M") + Point(arrow.path.front());
        path += arrow.curved ? QStringLiteral(" C") : QStringLiteral(" L ");
        for (std::size_t i = 1; i < arrow.path.size(); ++i)
            path += (i > 1 ? QStringLiteral(" ") : QString()) + Point(arrow.path[i]);
        QString head;
        for (const QPointF &point : arrow.head)
            head += Point(point) + u' ';
        // The head polygon repeats its first point to close, and the title joins the caller's and
        // callee's ids with an escaped "->".
        svg += QStringLiteral("<g id=\"edge%1\" class=\"edge\">\n<title>%2&#45;&gt;%3</title>\n"
                              "<path fill=\"none\" stroke=\"black\" d=\"%4\"/>\n"
                              "<polygon fill=\"black\" stroke=\"black\" points=\"%5%6\"/>\n</g>\n")
                   .arg(QString::number(++arrowNumber), mDrawing.boxes[static_cast<std::size_t>(arrow.from)].id,
                        mDrawing.boxes[static_cast<std::size_t>(arrow.to)].id, path, head, Point(arrow.head.front()));
    }
    for (const DrawnBox &box : mDrawing.boxes) {
        const QRectF &r = box.rect;
        QString style;
        if (box.line == DrawnLine::Dashed)
            style = QStringLiteral(" stroke-dasharray=\"5,2\"");
        else if (box.line == DrawnLine::Bold)
            style = QStringLiteral(" stroke-width=\"2\"");
        // Each box is its four corners closed by repeating the top-left one; the label's baseline
        // lies 3.5 below the centre so that 10-point text sits about in the middle.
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
