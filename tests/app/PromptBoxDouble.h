#pragma once

#include "widgets/FileDialogRequest.h"
#include "widgets/PromptBox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// Answers the window's questions and dialogs as a test tells it to, and keeps what was asked.
class PromptBoxDouble final : public PromptBox {
public:
    struct Message {
        QString text;
        int style = 0;
    };

    int ShowMessage(QWidget *owner, const QString &text, int style) override;
    void CloseMessage() override;
    bool AskText(QWidget *owner, const QString &prompt, QString &text, const QString &title = QString()) override;
    void ShowAbout(QWidget *owner, const ApplicationInfo &info) override;
    bool OpenInBrowser(const QUrl &page) override;
    bool ShowFileDialog(QWidget *owner, FileDialogRequest &request, FileDialogMode mode) override;

    // The answers to the next message boxes, in order; once used up, every box is answered with
    // fallbackAnswer.
    QList<int> answers;
    int fallbackAnswer = kIdNo;
    // Runs while the next message box is open, as the event loop would meanwhile.
    std::function<void()> whileOpen;
    // The answers to the next text questions; none left: cancelled. What was asked is kept.
    QStringList textAnswers;
    QStringList textQuestions;
    QStringList textTitles;
    // The files chosen in the next file dialogs, in order; an empty entry, or none left, cancels.
    QStringList chosenFiles;
    // The filter pairs chosen in the next confirmed file dialogs, in order; none left: the one the
    // dialog showed first.
    QList<int> chosenFilters;

    QList<Message> messages;
    QList<FileDialogRequest> dialogs;
    QList<FileDialogMode> dialogModes;
    int aboutBoxes = 0;
    QList<QUrl> pagesOpened; // what OpenInBrowser was asked to open
    // Message boxes closed from outside while open; they answer No.
    int closedMessages = 0;
    QString aboutTitle;
    QString aboutComments;

private:
    bool mOpen = false;
};
