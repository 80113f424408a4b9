/*
 * Draws a titled chart of horizontal bars, one row per label and value, on a linear or log10
 * scale. SetBars and SetLogarithmic store the data and request a repaint. Rows lays out every row
 * from the current width and font each time it is called. paintEvent draws the title and then each
 * row's label, bar and value from that layout, or a single line from EmptyText when there are no
 * values. The height hint follows the row count and font, and is refreshed when the bars or the
 * font change.
 */
#include "widgets/BarChart.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;       // between a label and its bar, a bar and its value
constexpr int kMostBar = 480; // the longest bar, in pixels, however wide the widget

} // namespace

BarChart::BarChart(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarChart::SetBars(const QString &title, const QStringList &labels, const std::vector<qint64> &values)
{
    mTitle = title;
    // Labels or values beyond the shorter list are dropped, so mLabels and mValues keep equal
    // lengths; Rows and paintEvent index them together.
    const qsizetype rows = std::min<qsizetype>(labels.size(), static_cast<qsizetype>(values.size()));
    mLabels = labels.first(rows);
    mValues.assign(values.begin(), values.begin() + rows);
    updateGeometry();
    update();
}

void BarChart::SetLogarithmic(bool logarithmic)
{
    mLogarithmic = logarithmic;
    update();
}

QString BarChart::EmptyText()
{
    return tr("なし");
}

int BarChart::RowHeight() const
{
    // The 6 extra pixels match the 3-pixel inset above and below each bar in Rows.
    return fontMetrics().height() + 6;
}

double BarChart::Scale(qint64 value) const
{
    const double v = static_cast<double>(std::max<qint64>(value, 0));
    // Negative values count as 0. The log scale uses log10(1 + v), so 0 maps to 0, 9 to 1 and 99
    // to 2.
    return mLogarithmic ? std::log10(1.0 + v) : v;
}

QRect BarChart::TitleRect() const
{
    QFont bold = font();
    bold.setBold(true);
    return QRect(kMargin, kMargin, std::max(0, width() - 2 * kMargin), QFontMetrics(bold).height());
}

std::vector<BarChart::Row> BarChart::Rows() const
{
    std::vector<Row> rows;
    const QFontMetrics metrics = fontMetrics();
    // The labels take what they need, up to two fifths of the width; the values what the widest
    // needs; the bars the rest.
    // A few pixels to spare: eliding measures a text laid out, which may come out a pixel wider.
    int labelWidth = 0;
    for (const QString &label : mLabels)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label) + 4);
    // The label column is capped at two fifths of the inner width, but the cap never goes below
    // 60: at a width of 516 the inner width is 500 and the cap is 200.
    labelWidth = std::min(labelWidth, std::max(60, (width() - 2 * kMargin) * 2 / 5));
    int valueWidth = 0;
    double most = 0;
    for (const qint64 value : mValues) {
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(QLocale().toString(value)));
        most = std::max(most, Scale(value));
    }
    const int barLeft = kMargin + labelWidth + kGap;
    // Bar room is kept between 1 and kMostBar, so a narrow widget still gives a positive divisor
    // scale and a wide one gets no longer bars.
    const int barRoom = std::clamp(width() - barLeft - kGap - valueWidth - kMargin, 1, kMostBar);
    int top = TitleRect().bottom() + 1 + kGap;
    const int height = RowHeight();
    for (std::size_t i = 0; i < mValues.size(); ++i, top += height) {
        Row row;
        row.label = QRect(kMargin, top, labelWidth, height);
        row.labelText = metrics.elidedText(mLabels.at(static_cast<qsizetype>(i)), Qt::ElideMiddle, labelWidth);
        // A value above 0 always shows a bar, however small beside the largest.
        const int length = mValues[i] <= 0 || most <= 0
                               ? 0
                               : std::max(2, static_cast<int>(std::lround(Scale(mValues[i]) / most * barRoom)));
        row.bar = length == 0 ? QRect() : QRect(barLeft, top + 3, length, height - 6);
        // The value is placed right after its bar, so it sits next to a short bar instead of at a
        // fixed column.
        row.value = QRect(barLeft + length + kGap, top, valueWidth, height);
        rows.push_back(row);
    }
    return rows;
}

QSize BarChart::sizeHint() const
{
    const int rows = std::max<int>(1, static_cast<int>(mValues.size()));
    // The preferred width is the longest bar plus the margins plus 200 pixels for labels and
    // values; at least one row is counted so the empty-state line fits.
    return QSize(kMostBar + 2 * kMargin + 200, TitleRect().height() + kGap + rows * RowHeight() + 2 * kMargin);
}

QSize BarChart::minimumSizeHint() const
{
    return QSize(200, sizeHint().height());
}

void BarChart::changeEvent(QEvent *event)
{
    // The row height and the title height both depend on the font, so the size hint must be
    // refreshed when the font changes.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void BarChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette colours = palette();
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawText(TitleRect(), Qt::AlignLeft | Qt::AlignVCenter, mTitle);
    painter.setFont(font());
    if (mValues.empty()) {
        painter.drawText(QRect(kMargin, TitleRect().bottom() + 1 + kGap, width() - 2 * kMargin, RowHeight()),
                         Qt::AlignLeft | Qt::AlignVCenter, EmptyText());
        return;
    }
    // i steps with the rows because Rows makes exactly one row per value, in order.
    for (std::size_t i = 0; const Row &row : Rows()) {
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(row.label, Qt::AlignRight | Qt::AlignVCenter, row.labelText);
        if (!row.bar.isEmpty())
            painter.fillRect(row.bar, colours.color(QPalette::Highlight));
        painter.drawText(row.value, Qt::AlignLeft | Qt::AlignVCenter, QLocale().toString(mValues[i++]));
    }
}
