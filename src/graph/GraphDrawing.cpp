#include "graph/GraphDrawing.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>
#include <QStringTokenizer>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Graphviz's SVG leaves this margin around the graph's bounding box; the drawing keeps the SVG's
// coordinates, so that both pictures are the same size.
constexpr qreal kPad = 4;
constexpr qreal kPointsPerInch = 72;
// No coordinate of a sane layout comes near: a bound that keeps every later sum finite.
constexpr qreal kMostExtent = 1e6;
// The half width of an arrow's head for each point of its length, as Graphviz draws it.
constexpr qreal kHeadHalfWidth = 0.35;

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

// A number as Graphviz writes it ("-12.5", "1e+06"). Read without QString::toDouble, whose
// checks for the names of infinity and NaN took most of the time of a large layout.
std::optional<double> ToNumber(QStringView text)
{
    char digits[64];
    if (text.isEmpty() || text.size() >= qsizetype(sizeof digits))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() > 0x7f)
            return std::nullopt;
        digits[i] = static_cast<char>(text[i].unicode());
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits, digits + text.size(), value);
    if (error != std::errc() || end != digits + text.size())
        return std::nullopt;
    return value;
}

// "a,b,c" as that many numbers.
QVarLengthArray<qreal, 4> Numbers(QStringView text, qsizetype count, const QString &what)
{
    QVarLengthArray<qreal, 4> numbers;
    for (const QStringView part : text.tokenize(u',')) {
        const std::optional<double> number = ToNumber(part);
        if (!number || numbers.size() == count)
            Refuse(QStringLiteral("%1 is not %2 numbers").arg(what).arg(count));
        numbers.append(Coordinate(*number, what));
    }
    if (numbers.size() != count)
        Refuse(QStringLiteral("%1 is not %2 numbers").arg(what).arg(count));
    return numbers;
}

// An attribute, which Graphviz writes as text ("0.5", "34,90"), as numbers.
QVarLengthArray<qreal, 4> Numbers(const QJsonObject &object, const char *key, qsizetype count, const QString &what)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        Refuse(QStringLiteral("%1 has no %2").arg(what, QLatin1String(key)));
    return Numbers(value.toString(), count, what + u' ' + QLatin1String(key));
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
        const QVarLengthArray<qreal, 4> box = Numbers(graph, "bb", 4, QStringLiteral("the bounding box"));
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
            const QVarLengthArray<qreal, 4> centre = Numbers(object, "pos", 2, what);
            const qreal width = Numbers(object, "width", 1, what).front() * kPointsPerInch;
            const qreal height = Numbers(object, "height", 1, what).front() * kPointsPerInch;
            if (width < 0 || height < 0)
                Refuse(what + QStringLiteral(" has a negative size"));
            const QPointF middle = Point(centre[0], centre[1], what);
            box.rect = QRectF(middle.x() - width / 2, middle.y() - height / 2, width, height);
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
            ReadLine(edge.value(QLatin1String("pos")), arrow, what);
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

    // An edge's "pos": its spline's points, "x,y" each, the first and then three a cubic Bézier
    // segment, and "e,x,y" where its head's tip is ("s,x,y" for a tail's, which is not drawn). Of
    // several splines (only concentrated edges have them) the first is drawn.
    void ReadLine(const QJsonValue &value, DrawnArrow &arrow, const QString &what) const
    {
        if (!value.isString())
            Refuse(what + QStringLiteral(" has no line"));
        const QString text = value.toString();
        QStringView line(text);
        if (const qsizetype end = line.indexOf(u';'); end >= 0)
            line = line.left(end);
        std::optional<QPointF> tip;
        for (const QStringView token : line.tokenize(u' ', Qt::SkipEmptyParts)) {
            const bool end = token.startsWith(u"e,");
            if (end || token.startsWith(u"s,")) {
                const QVarLengthArray<qreal, 4> xy = Numbers(token.mid(2), 2, what);
                if (end)
                    tip = Point(xy[0], xy[1], what);
                continue;
            }
            const QVarLengthArray<qreal, 4> xy = Numbers(token, 2, what);
            arrow.path.push_back(Point(xy[0], xy[1], what));
        }
        if (arrow.path.size() < 4 || (arrow.path.size() - 1) % 3 != 0)
            Refuse(what + QStringLiteral(" has no line"));
        arrow.curved = true;
        // Graphviz's head: a triangle from the line's end to the tip, its half width 0.35 of its
        // length.
        if (!tip)
            return;
        const QPointF base = arrow.path.back();
        const QPointF side = QPointF(base.y() - tip->y(), tip->x() - base.x()) * kHeadHalfWidth;
        arrow.head = {base + side, *tip, base - side};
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
