#include "app/frmProblems.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The file as the user knows it from the project: relative to its folder when it is inside it.
QString ShownFile(const QString &file, const QString &projectFolder)
{
    if (projectFolder.isEmpty() || file.isEmpty())
        return QDir::toNativeSeparators(file);
    const QString relative = QDir(projectFolder).relativeFilePath(file);
    return QDir::toNativeSeparators(relative.startsWith(QLatin1String("../")) ? file : relative);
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
    lstProblems->setTextElideMode(Qt::ElideNone);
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
    for (const Problem &problem : problems) {
        Problem shown = problem;
        shown.file = ShownFile(problem.file, projectFolder);
        auto *item = new QListWidgetItem(shown.ToString(), lstProblems);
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
