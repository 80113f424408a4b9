#include "graph/GraphDrawing.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Graphviz's SVG leaves this margin around the graph's bounding box; the drawing keeps the SVG's
// coordinates, so that both pictures are the same size.
constexpr qreal kPad = 4;
constexpr qreal kPointsPerInch = 72;
// No coordinate of a sane layout comes near: a bound that keeps every later sum finite.
constexpr qreal kMostExtent = 1e6;

// Thrown within the reader only, for the first thing found wrong.
struct Refusal {
    QString why;
};

[[noreturn]] void Refuse(const QString &why)
{
    throw Refusal{why};
}

qreal Coordinate(double value, const QString &what)
{
    if (!std::isfinite(value) || std::abs(value) > kMostExtent)
        Refuse(QStringLiteral("%1 is out of bounds").arg(what));
    return value;
}

// "a,b,c" as that many numbers.
std::vector<qreal> Numbers(const QJsonValue &value, qsizetype count, const QString &what)
{
    const QStringList parts = value.toString().split(u',');
    if (!value.isString() || parts.size() != count)
        Refuse(QStringLiteral("%1 is not %2 numbers").arg(what).arg(count));
    std::vector<qreal> numbers;
    for (const QString &part : parts) {
        bool ok = false;
        const double number = part.toDouble(&ok);
        if (!ok)
            Refuse(QStringLiteral("%1 is not %2 numbers").arg(what).arg(count));
        numbers.push_back(Coordinate(number, what));
    }
    return numbers;
}

// An attribute Graphviz writes as text ("0.5") as a number.
qreal Number(const QJsonObject &object, const char *key, const QString &what)
{
    return Numbers(object.value(QLatin1String(key)), 1, what + u' ' + QLatin1String(key)).front();
}

QString Text(const QJsonObject &object, const char *key, const QString &what)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        Refuse(QStringLiteral("%1 has no %2").arg(what, QLatin1String(key)));
    return value.toString();
}

// A graph without boxes or arrows leaves their list out.
QJsonArray List(const QJsonValue &value, const char *what)
{
    if (!value.isUndefined() && !value.isArray())
        Refuse(QStringLiteral("the %1 are not a list").arg(QLatin1String(what)));
    return value.toArray();
}

DrawnLine LineOf(const QJsonObject &object)
{
    const QString style = object.value(QLatin1String("style")).toString();
    if (style.contains(QLatin1String("dashed")))
        return DrawnLine::Dashed;
    if (style.contains(QLatin1String("bold")))
        return DrawnLine::Bold;
    return DrawnLine::Solid;
}

class Reader {
public:
    explicit Reader(const QJsonObject &graph)
    {
        // "x0,y0,x1,y1", y upwards.
        const std::vector<qreal> box = Numbers(graph.value(QLatin1String("bb")), 4, QStringLiteral("the bounding box"));
        if (box[2] < box[0] || box[3] < box[1])
            Refuse(QStringLiteral("the bounding box is upside down"));
        mLeft = box[0];
        mTop = box[3];
        // As large as the SVG, which Graphviz rounds to whole points.
        mDrawing.size =
            QSizeF(std::floor(box[2] - box[0] + 2 * kPad + 0.5), std::floor(box[3] - box[1] + 2 * kPad + 0.5));
    }

    QPointF Point(qreal x, qreal y, const QString &what) const
    {
        return QPointF(Coordinate(x - mLeft + kPad, what), Coordinate(mTop - y + kPad, what));
    }

    void ReadBoxes(const QJsonValue &objects)
    {
        for (const QJsonValue &value : List(objects, "boxes")) {
            const QJsonObject object = value.toObject();
            const QString what = QStringLiteral("box %1").arg(mDrawing.boxes.size() + 1);
            if (!value.isObject() || !object.value(QLatin1String("_gvid")).isDouble())
                Refuse(what + QStringLiteral(" has no number"));
            // A cluster lists its members; the call graph has none, and they draw nothing of their own.
            if (object.contains(QLatin1String("nodes")))
                continue;
            DrawnBox box;
            box.id = object.contains(QLatin1String("id")) ? Text(object, "id", what) : Text(object, "name", what);
            box.label = object.contains(QLatin1String("label")) ? Text(object, "label", what) : box.id;
            const std::vector<qreal> centre =
                Numbers(object.value(QLatin1String("pos")), 2, what + QStringLiteral(" pos"));
            const qreal width = Number(object, "width", what) * kPointsPerInch;
            const qreal height = Number(object, "height", what) * kPointsPerInch;
            if (width < 0 || height < 0)
                Refuse(what + QStringLiteral(" has a negative size"));
            const QPointF middle = Point(centre[0], centre[1], what);
            box.rect = QRectF(middle.x() - width / 2, middle.y() - height / 2, width, height);
            // The outline drawn is exact where the size in inches is rounded.
            if (const std::vector<QPointF> outline = Polygon(object.value(QLatin1String("_draw_")), what);
                !outline.empty()) {
                const auto [left, right] = std::minmax_element(outline.begin(), outline.end(),
                                                               [](QPointF a, QPointF b) { return a.x() < b.x(); });
                const auto [top, bottom] = std::minmax_element(outline.begin(), outline.end(),
                                                               [](QPointF a, QPointF b) { return a.y() < b.y(); });
                box.rect = QRectF(QPointF(left->x(), top->y()), QPointF(right->x(), bottom->y()));
            }
            box.line = LineOf(object);
            mBoxOfId.insert(object.value(QLatin1String("_gvid")).toInt(), static_cast<int>(mDrawing.boxes.size()));
            mDrawing.boxes.push_back(box);
        }
    }

    void ReadArrows(const QJsonValue &edges)
    {
        for (const QJsonValue &value : List(edges, "arrows")) {
            const QJsonObject edge = value.toObject();
            const QString what = QStringLiteral("arrow %1").arg(mDrawing.arrows.size() + 1);
            DrawnArrow arrow;
            arrow.from = BoxOf(edge.value(QLatin1String("tail")), what);
            arrow.to = BoxOf(edge.value(QLatin1String("head")), what);
            // The line is the _draw_ list's Bézier ("b"); the head its _hdraw_ list's polygon.
            for (const QJsonValue &operation : edge.value(QLatin1String("_draw_")).toArray()) {
                const QString op = operation.toObject().value(QLatin1String("op")).toString();
                if (op == QLatin1String("b") || op == QLatin1String("B")) {
                    arrow.path = Points(operation.toObject(), what);
                    arrow.curved = true;
                }
            }
            if (arrow.path.size() < 4 || (arrow.path.size() - 1) % 3 != 0)
                Refuse(what + QStringLiteral(" has no line"));
            arrow.head = Polygon(edge.value(QLatin1String("_hdraw_")), what);
            arrow.line = LineOf(edge);
            mDrawing.arrows.push_back(std::move(arrow));
        }
    }

    GraphDrawing Take() { return std::move(mDrawing); }

private:
    int BoxOf(const QJsonValue &value, const QString &what) const
    {
        const auto found = mBoxOfId.constFind(value.toInt(-1));
        if (!value.isDouble() || found == mBoxOfId.constEnd())
            Refuse(what + QStringLiteral(" joins no box"));
        return found.value();
    }

    // The last polygon, filled ("P") or not ("p"), of a list of drawing operations.
    std::vector<QPointF> Polygon(const QJsonValue &operations, const QString &what) const
    {
        std::vector<QPointF> polygon;
        for (const QJsonValue &operation : operations.toArray()) {
            const QString op = operation.toObject().value(QLatin1String("op")).toString();
            if (op == QLatin1String("P") || op == QLatin1String("p"))
                polygon = Points(operation.toObject(), what);
        }
        return polygon;
    }

    std::vector<QPointF> Points(const QJsonObject &operation, const QString &what) const
    {
        std::vector<QPointF> points;
        for (const QJsonValue &value : operation.value(QLatin1String("points")).toArray()) {
            const QJsonArray pair = value.toArray();
            if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
                Refuse(what + QStringLiteral(" has a point that is not two numbers"));
            points.push_back(Point(pair[0].toDouble(), pair[1].toDouble(), what));
        }
        return points;
    }

    GraphDrawing mDrawing;
    qreal mLeft = 0;
    qreal mTop = 0;
    QHash<int, int> mBoxOfId; // Graphviz's object number → box index
};

} // namespace

int GraphDrawing::IndexOf(const QString &id) const
{
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].id == id)
            return static_cast<int>(i);
    return -1;
}

std::optional<GraphDrawing> GraphDrawing::FromGraphvizJson(const QByteArray &json, QString *error)
{
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parsed);
    try {
        if (parsed.error != QJsonParseError::NoError)
            Refuse(QStringLiteral("not JSON: %1 at byte %2").arg(parsed.errorString()).arg(parsed.offset));
        if (!document.isObject())
            Refuse(QStringLiteral("not a graph"));
        Reader reader(document.object());
        reader.ReadBoxes(document.object().value(QLatin1String("objects")));
        reader.ReadArrows(document.object().value(QLatin1String("edges")));
        return reader.Take();
    } catch (const Refusal &refusal) {
        if (error)
            *error = QStringLiteral("the layout could not be read: ") + refusal.why;
        return std::nullopt;
    }
}
