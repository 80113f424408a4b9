#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

// A chart of horizontal bars drawn by the widget itself: a title, then a row for each label, top
// to bottom as given, with the label, its bar and its value written after the bar, so that every
// value reads whatever the others are. On a logarithmic scale a count of tens still shows beside
// one of tens of thousands. With no bars it says so ("なし").
class BarChart final : public QWidget {
    Q_OBJECT

public:
    explicit BarChart(QWidget *parent = nullptr);

    // The title and the bars; labels and values pair up, the shorter list deciding.
    void SetBars(const QString &title, const QStringList &labels, const std::vector<qint64> &values);
    // Bars as long as the logarithm of their values (1 + value), rather than the values.
    void SetLogarithmic(bool logarithmic);

    // Where each part of a row is drawn, in the widget's coordinates, for the widget's size now.
    struct Row {
        QRect label;
        QRect bar; // empty for a value of 0
        QRect value;
        QString labelText; // elided to its place when too long
    };
    std::vector<Row> Rows() const;
    QRect TitleRect() const;
    // The text shown in place of the bars when there are none.
    static QString EmptyText();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int RowHeight() const;
    double Scale(qint64 value) const;

    QString mTitle;
    QStringList mLabels;
    std::vector<qint64> mValues;
    bool mLogarithmic = false;
};
