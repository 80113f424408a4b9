#pragma once

#include "colour/ColourValues.h"

#include <QLabel>

// One swatch of the colour strip. Its back colour is one of the four report colours and the only
// copy of it; its text colour is always the black or white that reads best on it.
class ColourLabel final : public QLabel {
    Q_OBJECT

public:
    ColourLabel(const QString &caption, WinColour backColour, QWidget *parent = nullptr);

    WinColour BackColour() const { return mBackColour; }
    WinColour ForeColour() const { return ContrastTextColor(mBackColour); }
    // Sets the back colour; the text colour follows.
    void SetBackColour(WinColour colour);

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    WinColour mBackColour = kWhite;
};
