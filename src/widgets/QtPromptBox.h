#pragma once

#include "widgets/PromptBox.h"

#include <QMessageBox>
#include <QPointer>
#include <QStringList>

// The prompts shown with Qt's own message box and file dialog.
class QtPromptBox final : public PromptBox {
public:
    int ShowMessage(QWidget *owner, const QString &text, int style) override;
    void CloseMessage() override;
    bool AskText(QWidget *owner, const QString &prompt, QString &text, const QString &title = QString()) override;
    void ShowAbout(QWidget *owner, const ApplicationInfo &info) override;
    bool OpenInBrowser(const QUrl &page) override;
    bool ShowFileDialog(QWidget *owner, FileDialogRequest &request, FileDialogMode mode) override;

    // "VBプロジェクト(*.vbp)|*.vbp|すべて|*.*" becomes {"VBプロジェクト(*.vbp) (*.vbp)", "すべて (*.*)"}:
    // description and patterns in pairs, patterns separated by ";" in the Windows form.
    static QStringList QtFiltersFromVbFilter(const QString &filter);
    // The text of the about box: name, description, version, the Qt it runs on and was built with,
    // the licence and the copyright, where the libraries' notices are, and where the manual is.
    static QString AboutText(const ApplicationInfo &info);
    // The notices of the libraries the program uses, as built beside it or installed with its
    // documentation; empty when neither is there.
    static QString NoticesPath();

private:
    QPointer<QMessageBox> mOpenMessage;
};
