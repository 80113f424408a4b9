#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLabel;

// The message line of the status bar. It shows either a text of the project (a node's key, a
// problem), kept as it is when the language changes, or a message of the window's own, made again
// in the new language.
class MessageLine final : public QObject {
    Q_OBJECT

public:
    // What the line shows, to be put back as it was.
    struct Content {
        QString text;
        std::function<QString()> message; // set for a message of the window's own
    };

    MessageLine(QLabel &label, QObject *parent);

    QString Text() const;
    void SetText(const QString &text);
    void SetMessage(std::function<QString()> message);
    // True while the line shows a message of the window's own.
    bool ShowsMessage() const { return static_cast<bool>(mMessage); }
    Content Save() const;
    void Restore(const Content &content);
    // The window's own message again, in the language installed now.
    void Retranslate();

signals:
    void Shown(const QString &text);

private:
    void Show(const QString &text);

    QLabel &mLabel;
    std::function<QString()> mMessage;
};
