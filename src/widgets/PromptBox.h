#pragma once

#include <QString>

class QUrl;
class QWidget;
struct ApplicationInfo;
struct FileDialogRequest;

// Questions, messages, the about box and the file dialogs, behind one interface so that tests can
// answer them without a real dialog. Message boxes take the Windows style value of their callers
// (buttons plus icon) and answer with the Windows button code.
class PromptBox {
public:
    enum Style : int {
        kOk = 0,
        kOkCancel = 1,
        kAbortRetryIgnore = 2,
        kYesNoCancel = 3,
        kYesNo = 4,
        kRetryCancel = 5,
        kIconCritical = 16,
        kIconQuestion = 32,
        kIconExclamation = 48,
        kIconInformation = 64,
        kDefaultButton2 = 256,
        kDefaultButton3 = 512,
    };
    enum Answer : int { kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6, kIdNo = 7 };
    enum class FileDialogMode { Open = 0, Save = 1 };

    virtual ~PromptBox() = default;

    // Shows text with the buttons and icon of style; returns the button code of the answer.
    virtual int ShowMessage(QWidget *owner, const QString &text, int style) = 0;
    // Closes the message box that is open now, if any, as if it was closed without a button
    // (ShowMessage then answers as for that: the answer that gives up).
    virtual void CloseMessage() = 0;
    // Asks for one line of text, showing text at first; true with the answer in text when the user
    // confirms, false (text unchanged) when the user cancels. title names what is asked for (the
    // program's name when empty).
    virtual bool AskText(QWidget *owner, const QString &prompt, QString &text, const QString &title = QString()) = 0;
    // Shows the program's name, description and version over owner.
    virtual void ShowAbout(QWidget *owner, const ApplicationInfo &info) = 0;
    // Opens a page (the manual) in the user's browser; false when nothing could open it.
    virtual bool OpenInBrowser(const QUrl &page) = 0;
    // Shows the dialog as set up in request; true when the user chose a file, whose full path is
    // then in request.fileName; false when the user cancelled (request unchanged).
    virtual bool ShowFileDialog(QWidget *owner, FileDialogRequest &request, FileDialogMode mode) = 0;
};
