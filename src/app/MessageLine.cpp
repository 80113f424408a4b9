/*
 * Shows texts on the status label, and for the window's own messages also keeps the function that
 * makes them, so Save, Restore and Retranslate can make that text again; SetText drops the
 * function.
 */
#include "app/MessageLine.h"

#include <QLabel>

MessageLine::MessageLine(QLabel &label, QObject *parent) : QObject(parent), mLabel(label) {}

QString MessageLine::Text() const
{
    return mLabel.text();
}

void MessageLine::SetText(const QString &text)
{
    mMessage = nullptr;
    Show(text);
}

void MessageLine::SetMessage(std::function<QString()> message)
{
    // The message is called before the move, because once it is moved into mMessage the parameter
    // is left empty.
    Show(message());
    mMessage = std::move(message);
}

MessageLine::Content MessageLine::Save() const
{
    return {Text(), mMessage};
}

void MessageLine::Restore(const Content &content)
{
    if (content.message)
        SetMessage(content.message);
    else
        SetText(content.text);
}

void MessageLine::Retranslate()
{
    if (mMessage)
        Show(mMessage());
}

void MessageLine::Show(const QString &text)
{
    mLabel.setText(text);
    emit Shown(text);
}
