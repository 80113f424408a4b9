#pragma once

#include "project/Problem.h"

#include <QDialog>

class QListWidget;

// The problems that the last load met (a missing member file, a malformed line, a duplicate name,
// a call tree cut by the node budget), one "name:line: message  [folder]" a line with the file's
// own name first and its folder, relative to the project's, last (its full path in the line's
// tooltip), in a window of its own that stays open beside the main window without blocking it,
// and across loads.
class frmProblems final : public QDialog {
    Q_OBJECT

public:
    explicit frmProblems(QWidget *parent = nullptr);

    // Shows the problems of the project whose folder is given.
    void SetProblems(const ProblemList &problems, const QString &projectFolder);
    // The lines shown, in order.
    QStringList Lines() const;
    // The full form of each line, as its tooltip shows it.
    QStringList ToolTips() const;

signals:
    // The user has clicked a problem (or pressed Enter on it): its number in the list set.
    void ProblemChosen(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();

    QListWidget *lstProblems = nullptr;
};
