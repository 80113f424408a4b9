/*
 * Stands in for PromptBox in window tests: each call records what it was asked and answers from
 * queues the test fills beforehand. ShowMessage and CloseMessage share the open flag and close
 * count, so a close while a box is open makes it answer No.
 */
#include "PromptBoxDouble.h"

#include "base/ApplicationInfo.h"

#include <QFileInfo>

#include <utility>

int PromptBoxDouble::ShowMessage(QWidget *, const QString &text, int style)
{
    messages.append({text, style});
    const int closedBefore = closedMessages;
    // whileOpen is cleared before it runs, so it fires for this box only and a box raised inside
    // it runs nothing.
    mOpen = true;
    if (const auto run = std::exchange(whileOpen, nullptr))
        run();
    mOpen = false;
    // The queued answer is used up even when the box was closed, so the next box gets the
    // following one.
    const int answer = answers.isEmpty() ? fallbackAnswer : answers.takeFirst();
    return closedMessages > closedBefore ? kIdNo : answer;
}

bool PromptBoxDouble::AskText(QWidget *, const QString &prompt, QString &text, const QString &title)
{
    textQuestions.append(prompt + u'|' + text);
    textTitles.append(title);
    if (textAnswers.isEmpty())
        return false;
    text = textAnswers.takeFirst();
    return true;
}

void PromptBoxDouble::CloseMessage()
{
    if (mOpen)
        ++closedMessages;
}

void PromptBoxDouble::ShowAbout(QWidget *, const ApplicationInfo &info)
{
    ++aboutBoxes;
    aboutTitle = info.title;
    aboutComments = info.comments;
}

bool PromptBoxDouble::OpenInBrowser(const QUrl &page)
{
    pagesOpened.append(page);
    return true;
}

bool PromptBoxDouble::ShowFileDialog(QWidget *, FileDialogRequest &request, FileDialogMode mode)
{
    dialogs.append(request);
    dialogModes.append(mode);
    // An empty entry cancels just as an empty queue does, and is used up either way.
    QString chosen = chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
    if (chosen.isEmpty())
        return false;
    // As a file dialog does: a name typed without an extension gets the default one.
    if (!request.defaultSuffix.isEmpty() && !QFileInfo(chosen).fileName().contains(u'.'))
        chosen += u'.' + request.defaultSuffix;
    request.fileName = chosen;
    // Reached only for a confirmed dialog, so a cancelled one leaves chosenFilters untouched.
    if (!chosenFilters.isEmpty())
        request.filterIndex = chosenFilters.takeFirst();
    return true;
}
