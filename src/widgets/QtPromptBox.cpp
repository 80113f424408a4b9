/*
 * Implements PromptBox with Qt's message box, input dialog, file dialog and desktop services.
 * ShowMessage turns the caller's Windows style value into Qt buttons and an icon through ButtonsOf
 * and IconOf, then maps the clicked button back to a Windows answer code. While its box runs, the
 * box is kept in mOpenMessage so that CloseMessage, called from inside that nested event loop, can
 * reject it. ShowAbout builds its text with AboutText, which asks NoticesPath where the library
 * notices are, and offers a button to read them when found. ShowFileDialog turns the request's
 * filter and flags into Qt settings and writes the chosen path and filter back into the request.
 */
#include "widgets/QtPromptBox.h"

#include "base/ApplicationInfo.h"
#include "base/Translation.h"
#include "widgets/FileDialogRequest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// One button of a set with the Windows code it answers; a set's order is the order of its buttons,
// which both the default-button bits and the closed-without-button rule index into.
struct ButtonCode {
    QMessageBox::StandardButton button;
    int code;
};

// The low four bits pick the set: kYesNoCancel | kIconQuestion is 35, and 35 & 0xF is 3, giving
// Yes, No, Cancel. kOk and any value not listed give OK alone.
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

// Bits 0xF0 pick the icon: 35 & 0xF0 is 32, a question mark; a value other than the four listed
// gives no icon.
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
    // kDefaultButton3 wins over kDefaultButton2. An index past the set, such as kDefaultButton3 on
    // the two buttons of kYesNo, sets no default and leaves Qt's own choice.
    const std::size_t defaultIndex = (style & kDefaultButton3) ? 2 : (style & kDefaultButton2) ? 1 : 0;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].button);
    // Set only for the time exec runs, so that a CloseMessage from the nested event loop reaches
    // this box and one after it does nothing; being a QPointer, it also turns null if the box is
    // destroyed.
    mOpenMessage = &box;
    box.exec();
    mOpenMessage = nullptr;
    // A button outside the set, or none at all, matches no entry and falls through to the rule
    // below: kYesNoCancel answers kIdCancel, kYesNo answers kIdNo, kOk answers kIdOk.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonCode &b : buttons) {
        if (b.button == clicked)
            return b.code;
    }
    // Closed without a button: the answer that gives up, as on Windows.
    return buttons.size() == 1 ? buttons.front().code : buttons.back().code;
}

bool QtPromptBox::AskText(QWidget *owner, const QString &prompt, QString &text, const QString &title)
{
    // ok stays false when the user cancels, so text is only written on confirmation; an empty
    // title falls back to the program's title.
    bool ok = false;
    const QString answer = QInputDialog::getText(owner, title.isEmpty() ? ApplicationInfo::Current().title : title,
                                                 prompt, QLineEdit::Normal, text, &ok);
    if (ok)
        text = answer;
    return ok;
}

void QtPromptBox::CloseMessage()
{
    // Rejecting ends the exec in ShowMessage without a button, which then answers as closed
    // without one.
    if (mOpenMessage)
        mOpenMessage->reject();
}

// Each line goes through QCoreApplication::translate with the context "QtPromptBox", so the
// window's translation can replace these Japanese source texts. The manual line points on Windows
// at a file beside the program, elsewhere at manual pages; the Qt line names one version when run
// time and build time agree, else both.
QString QtPromptBox::AboutText(const ApplicationInfo &info)
{
    // The Qt found at run time can be newer than the one built against; a report of a fault needs both.
    const QString qt = QString::fromLatin1(qVersion());
    const QString builtWith = QStringLiteral(QT_VERSION_STR);
    // The Help menu opens the manual; on Windows it is a folder beside the program.
#ifdef Q_OS_WIN
    // The first page in the window's language: window.md in English, window.ja.md in Japanese.
    const QString firstPage = Translation::Current() == QLatin1String(Translation::kEnglish)
                                  ? QStringLiteral("/manual/window.md")
                                  : QStringLiteral("/manual/window.ja.md");
    // The folder and page are joined with "/" and then turned into backslashes on Windows.
    const QString manual = QCoreApplication::translate("QtPromptBox", "ヘルプ → 説明書 (F1)、%1")
                               .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + firstPage));
#else
    const QString manual = QCoreApplication::translate("QtPromptBox", "ヘルプ → 説明書 (F1)、%1")
                               .arg(QStringLiteral("man kestrune, man kestrune-report"));
#endif
    // The three values go into one arg call, so a title that itself contains "%2" is not
    // substituted again.
    return QCoreApplication::translate("QtPromptBox", "%1\n%2\nバージョン %3")
               .arg(info.title, info.comments, info.VersionText()) +
           u'\n' +
           (qt == builtWith
                ? QCoreApplication::translate("QtPromptBox", "Qt %1").arg(qt)
                : QCoreApplication::translate("QtPromptBox", "Qt %1 (ビルド時は Qt %2)").arg(qt, builtWith)) +
           QStringLiteral("\n\n") + QCoreApplication::translate("QtPromptBox", "ライセンス: MIT ライセンス") + u'\n' +
           QStringLiteral("Copyright (c) 2026 The Kestrune developers") + u'\n' +
           (NoticesPath().isEmpty()
                ? QCoreApplication::translate("QtPromptBox",
                                              "使っているライブラリのライセンス: THIRD-PARTY-NOTICES が見つかりません")
                : QCoreApplication::translate(
                      "QtPromptBox", "使っているライブラリのライセンス: 「ライブラリのライセンス...」で表示します (%1)")
                      .arg(QDir::toNativeSeparators(NoticesPath()))) +
           u'\n' + QCoreApplication::translate("QtPromptBox", "説明書: %1").arg(manual);
}

// The candidates are tried in order and the first that is a regular file wins; cleanPath folds the
// "/../" of the third into a plain path. Each call looks on disk again: AboutText and ShowAbout
// each call it.
QString QtPromptBox::NoticesPath()
{
    const QString folder = QCoreApplication::applicationDirPath();
    // Beside the program (on Windows with ".txt", which Notepad opens), where the Debian package
    // puts it, or, for a program run from its build tree, where the build wrote it.
    QStringList candidates = {folder + QStringLiteral("/THIRD-PARTY-NOTICES"),
                              folder + QStringLiteral("/THIRD-PARTY-NOTICES.txt"),
                              folder + QStringLiteral("/../share/doc/kestrune/THIRD-PARTY-NOTICES")};
#ifdef KESTRUNE_BUILD_NOTICES
    // A path defined at build time, tried only after the three others.
    candidates.append(QStringLiteral(KESTRUNE_BUILD_NOTICES));
#endif
    for (const QString &path : candidates) {
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    return QString();
}

bool QtPromptBox::OpenInBrowser(const QUrl &page)
{
    // Qt's own result: false when no handler could open the URL.
    return QDesktopServices::openUrl(page);
}

void QtPromptBox::ShowAbout(QWidget *owner, const ApplicationInfo &info)
{
    QMessageBox box(QMessageBox::NoIcon,
                    QCoreApplication::translate("QtPromptBox", "%1 のバージョン情報").arg(info.title), AboutText(info),
                    QMessageBox::Ok, owner);
    // The application's window icon, drawn at 64 by 64, stands in for the message icon.
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    const QString notices = NoticesPath();
    // The notices button is added only when a notices file was found, so a null pointer below
    // means there was none to offer. Pressing it closes the box like any other button, and the
    // notices are shown afterwards.
    QPushButton *showNotices =
        notices.isEmpty() ? nullptr
                          : box.addButton(QCoreApplication::translate("QtPromptBox", "ライブラリのライセンス..."),
                                          QMessageBox::ActionRole);
    box.exec();
    if (!showNotices || box.clickedButton() != showNotices)
        return;
    // The notices, read only, in a window of their own.
    QFile file(notices);
    // A file that was found but cannot be read is reported with Qt's error text in an exclamation
    // box with OK.
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(owner, file.errorString(), kOk | kIconExclamation);
        return;
    }
    // The layout, text and buttons are owned by the dialog on the stack and go with it. Unwrapped
    // lines in a fixed-width font keep the column layout of the notices, read as UTF-8.
    QDialog dialog(owner);
    dialog.setWindowTitle(QCoreApplication::translate("QtPromptBox", "ライブラリのライセンス"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QPlainTextEdit(&dialog);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(QString::fromUtf8(file.readAll()));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // Close is the box's only button; it rejects, which ends exec.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(760, 560);
    dialog.exec();
}

// Pairs of description and patterns; a trailing description without patterns is dropped.
// "VBプロジェクト(*.vbp)|*.vbp" keeps its own parentheses because they list the same patterns, giving
// "VBプロジェクト(*.vbp)". "すべて|*.*" has none and becomes "すべて (*.*)". A pattern list "*.vbp;*.vbg"
// becomes "*.vbp *.vbg", Qt's blank-separated form.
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
        // Inside the last parentheses, split at ";" or blanks, so "(*.vbp;*.vbg)" and "(*.vbp
        // *.vbg)" both compare equal to the patterns.
        if (open >= 0 && description.endsWith(u')'))
            shown = description.sliced(open + 1, description.size() - open - 2)
                        .split(QRegularExpression(QStringLiteral("[; ]+")), Qt::SkipEmptyParts);
        // With no description, the patterns alone become the filter.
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
    // Only kFileMustExist restricts the dialog to existing files; without it any name can be
    // typed, in either mode.
    dialog.setFileMode((request.flags & FileDialogRequest::kFileMustExist) ? QFileDialog::ExistingFile
                                                                           : QFileDialog::AnyFile);
    // A save dialog asks before overwriting only when the caller asked for that.
    if (save && !(request.flags & FileDialogRequest::kOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtFiltersFromVbFilter(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An index out of range, negative included, selects the first filter through value's
        // default.
        dialog.selectNameFilter(filters.value(request.filterIndex, filters.constFirst()));
    }
    if (!request.initDir.isEmpty())
        dialog.setDirectory(request.initDir);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // An empty suffix adds nothing to a typed name.
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Both writes to request come after this point, so a cancelled dialog leaves the request as it
    // was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.fileName = dialog.selectedFiles().constFirst();
    // indexOf gives -1 when the chosen filter's text is not in the list; max turns that into 0.
    request.filterIndex = std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
    return true;
}
