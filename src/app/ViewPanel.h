#pragma once

#include <QLabel>

// One panel of the view bar: it mirrors a view switch, pressed in while the switch is on, raised
// and greyed while it is off. It takes clicks in both states, so a switch that is off can be turned
// on from its panel.
class ViewPanel final : public QLabel {
    Q_OBJECT

public:
    ViewPanel(const QString &key, const QString &text, int width, QWidget *parent = nullptr);

    QString Key() const { return mKey; }
    bool IsOn() const { return mOn; }
    void SetOn(bool on);

signals:
    void Clicked(const QString &key);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString mKey;
    bool mOn = false;
};
