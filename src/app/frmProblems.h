#pragma once

#include "project/Problem.h"

#include <QDialog>

class QPlainTextEdit;

// The problems that the last load met (a missing member file, a malformed line, a duplicate name,
// a call tree cut by the node budget), one "file:line: message" a line, in a window of its own
// that stays open beside the main window without blocking it.
class frmProblems final : public QDialog {
    Q_OBJECT

public:
    explicit frmProblems(QWidget *parent = nullptr);

    void SetProblems(const ProblemList &problems);
    // The lines shown, in order.
    QStringList Lines() const;

private:
    QPlainTextEdit *txtProblems = nullptr;
};
