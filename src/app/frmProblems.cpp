#include "app/frmProblems.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

frmProblems::frmProblems(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProblems"));
    setWindowTitle(QStringLiteral("読込で見つかった問題"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    txtProblems = new QPlainTextEdit(this);
    txtProblems->setReadOnly(true);
    txtProblems->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtProblems->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(txtProblems);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(640, 300);
}

void frmProblems::SetProblems(const ProblemList &problems)
{
    QStringList lines;
    lines.reserve(problems.size());
    for (const Problem &problem : problems)
        lines.append(problem.ToString());
    txtProblems->setPlainText(lines.join(u'\n'));
}

QStringList frmProblems::Lines() const
{
    const QString text = txtProblems->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}
