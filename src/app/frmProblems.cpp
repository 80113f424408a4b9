#include "app/frmProblems.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

// The file as the user knows it from the project: relative to its folder when it is inside it.
QString ShownFile(const QString &file, const QString &projectFolder)
{
    if (projectFolder.isEmpty() || file.isEmpty())
        return QDir::toNativeSeparators(file);
    const QString relative = QDir(projectFolder).relativeFilePath(file);
    return QDir::toNativeSeparators(relative.startsWith(QLatin1String("../")) ? file : relative);
}

// A path split into its folder (with its last separator; empty when none) and its own name.
std::pair<QString, QString> FolderAndName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QDir::separator());
    return {path.left(slash + 1), path.mid(slash + 1)};
}

// The problem with the files' own names first and their folders at the end of the line: the
// problem's file and a full path that ends its message (a member file that cannot be read). A line too
// long for the window is cut in the folders, never in a name.
QString ShownLine(const Problem &problem, const QString &projectFolder)
{
    QStringList folders;
    Problem shown = problem;
    const auto [folder, name] = FolderAndName(ShownFile(problem.file, projectFolder));
    shown.file = name;
    if (!folder.isEmpty())
        folders.append(folder);
    const qsizetype colon = problem.message.lastIndexOf(QLatin1String(": "));
    const QString tail = colon < 0 ? QString() : problem.message.mid(colon + 2);
    if (QDir::isAbsolutePath(QDir::fromNativeSeparators(tail))) {
        const auto [tailFolder, tailName] = FolderAndName(ShownFile(QDir::fromNativeSeparators(tail), projectFolder));
        if (!tailName.isEmpty()) {
            shown.message = problem.message.left(colon + 2) + tailName;
            if (!tailFolder.isEmpty() && !folders.contains(tailFolder))
                folders.append(tailFolder);
        }
    }
    return folders.isEmpty() ? shown.ToString()
                             : shown.ToString() + QStringLiteral("  [%1]").arg(folders.join(QLatin1String("; ")));
}

} // namespace

frmProblems::frmProblems(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProblems"));
    Retranslate();
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    lstProblems = new QListWidget(this);
    lstProblems->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstProblems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A long line wraps at the window's edge rather than running out of sight; each keeps the
    // height of its own lines, laid out again when the window is resized.
    lstProblems->setWordWrap(true);
    // A path has no place to wrap: what does not fit is cut at the end, in the folder.
    lstProblems->setTextElideMode(Qt::ElideRight);
    lstProblems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstProblems->setResizeMode(QListView::Adjust);
    layout->addWidget(lstProblems);
    connect(lstProblems, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { emit ProblemChosen(lstProblems->row(item)); });
    connect(lstProblems, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { emit ProblemChosen(lstProblems->row(item)); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(640, 300);
}

void frmProblems::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void frmProblems::Retranslate()
{
    setWindowTitle(tr("読込で見つかった問題"));
}

void frmProblems::SetProblems(const ProblemList &problems, const QString &projectFolder)
{
    lstProblems->clear();
    // A note (the encoding a file was judged to be in) is marked apart from the problems.
    const QIcon problemIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon noteIcon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    for (const Problem &problem : problems) {
        auto *item =
            new QListWidgetItem(problem.note ? noteIcon : problemIcon, ShownLine(problem, projectFolder), lstProblems);
        item->setToolTip(problem.ToString());
    }
}

QStringList frmProblems::Lines() const
{
    QStringList lines;
    for (int row = 0; row < lstProblems->count(); ++row)
        lines.append(lstProblems->item(row)->text());
    return lines;
}

QStringList frmProblems::ToolTips() const
{
    QStringList tips;
    for (int row = 0; row < lstProblems->count(); ++row)
        tips.append(lstProblems->item(row)->toolTip());
    return tips;
}
