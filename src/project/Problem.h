#pragma once

#include <QList>
#include <QString>

// Something in the input that the load could not use as it stands. The load goes on; callers
// decide how to show these ("file:line: message").
struct Problem {
    QString file; // the file the problem is in, as the user knows it
    int line = 0; // 1-based line, or 0 when the problem is not tied to a line
    QString message;
    // A note rather than a problem: what the load did that the user may want to know (the
    // encoding a file was judged to be in), counted and shown apart.
    bool note = false;

    QString ToString() const;
};

using ProblemList = QList<Problem>;
