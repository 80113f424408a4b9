#include "widgets/QtPromptBox.h"

#include "base/ApplicationInfo.h"
#include "widgets/FileDialogRequest.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <utility>
#include <vector>

namespace {

struct ButtonCode {
    QMessageBox::StandardButton button;
    int code;
};

std::vector<ButtonCode> ButtonsOf(int style)
{
    using SB = QMessageBox::StandardButton;
    switch (style & 0xF) {
    case PromptBox::kOkCancel:
        return {{SB::Ok, PromptBox::kIdOk}, {SB::Cancel, PromptBox::kIdCancel}};
    case PromptBox::kAbortRetryIgnore:
        return {{SB::Abort, PromptBox::kIdAbort}, {SB::Retry, PromptBox::kIdRetry}, {SB::Ignore, PromptBox::kIdIgnore}};
    case PromptBox::kYesNoCancel:
        return {{SB::Yes, PromptBox::kIdYes}, {SB::No, PromptBox::kIdNo}, {SB::Cancel, PromptBox::kIdCancel}};
    case PromptBox::kYesNo:
        return {{SB::Yes, PromptBox::kIdYes}, {SB::No, PromptBox::kIdNo}};
    case PromptBox::kRetryCancel:
        return {{SB::Retry, PromptBox::kIdRetry}, {SB::Cancel, PromptBox::kIdCancel}};
    default:
        return {{SB::Ok, PromptBox::kIdOk}};
    }
}

QMessageBox::Icon IconOf(int style)
{
    switch (style & 0xF0) {
    case PromptBox::kIconCritical:
        return QMessageBox::Critical;
    case PromptBox::kIconQuestion:
        return QMessageBox::Question;
    case PromptBox::kIconExclamation:
        return QMessageBox::Warning;
    case PromptBox::kIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int QtPromptBox::ShowMessage(QWidget *owner, const QString &text, int style)
{
    const std::vector<ButtonCode> buttons = ButtonsOf(style);
    QMessageBox box(IconOf(style), ApplicationInfo::Current().title, text, QMessageBox::NoButton, owner);
    for (const ButtonCode &b : buttons)
        box.addButton(b.button);
    const std::size_t defaultIndex = (style & kDefaultButton3) ? 2 : (style & kDefaultButton2) ? 1 : 0;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].button);
    mOpenMessage = &box;
    box.exec();
    mOpenMessage = nullptr;
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonCode &b : buttons) {
        if (b.button == clicked)
            return b.code;
    }
    // Closed without a button: the answer that gives up, as on Windows.
    return buttons.size() == 1 ? buttons.front().code : buttons.back().code;
}

bool QtPromptBox::AskText(QWidget *owner, const QString &prompt, QString &text)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(owner, ApplicationInfo::Current().title, prompt, QLineEdit::Normal, text, &ok);
    if (ok)
        text = answer;
    return ok;
}

void QtPromptBox::CloseMessage()
{
    if (mOpenMessage)
        mOpenMessage->reject();
}

QString QtPromptBox::AboutText(const ApplicationInfo &info)
{
    return QCoreApplication::translate("QtPromptBox", "%1\n%2\nバージョン %3")
        .arg(info.title, info.comments, info.VersionText());
}

void QtPromptBox::ShowAbout(QWidget *owner, const ApplicationInfo &info)
{
    QMessageBox::about(owner, QCoreApplication::translate("QtPromptBox", "%1 のバージョン情報").arg(info.title),
                       AboutText(info));
}

QStringList QtPromptBox::QtFiltersFromVbFilter(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            pattern = pattern.trimmed();
        const QString joined = patterns.join(u' ');
        // Qt reads the patterns from the last parentheses, so they go there, unless the description
        // ends with them already ("VBプロジェクト(*.vbp)"; "(*.vbp;*.vbg)" is written with blanks).
        const qsizetype open = description.lastIndexOf(u'(');
        QStringList shown;
        if (open >= 0 && description.endsWith(u')'))
            shown = description.sliced(open + 1, description.size() - open - 2)
                        .split(QRegularExpression(QStringLiteral("[; ]+")), Qt::SkipEmptyParts);
        if (description.isEmpty())
            filters.append(joined);
        else if (shown == patterns)
            filters.append(description.first(open + 1) + joined + u')');
        else
            filters.append(QStringLiteral("%1 (%2)").arg(description, joined));
    }
    return filters;
}

bool QtPromptBox::ShowFileDialog(QWidget *owner, FileDialogRequest &request, FileDialogMode mode)
{
    QFileDialog dialog(owner);
    const bool save = mode == FileDialogMode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode((request.flags & FileDialogRequest::kFileMustExist) ? QFileDialog::ExistingFile
                                                                           : QFileDialog::AnyFile);
    if (save && !(request.flags & FileDialogRequest::kOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtFiltersFromVbFilter(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.initDir.isEmpty())
        dialog.setDirectory(request.initDir);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.fileName = dialog.selectedFiles().constFirst();
    return true;
}
