#pragma once

#include "project/ViewSwitches.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct ReportSource;

// What both reports print about the project and the run, as texts, gathered once per save.
struct ReportFacts {
    QString fileName;  // the project file's name
    QString folder;    // its folder, without a trailing separator
    QString modified;  // its last-modified time (ModifiedTimeText); empty when it cannot be read
    QString shown;     // the declaration switches that are on (ShownSwitchesText)
    QString kind;      // the kind of the grown trees (TreeKindText)
    QString writtenAt; // the time of writing (WrittenAtText)
    QString version;   // major.minor.revision of this program
    // What the reader must know about the tree: calls read as code, a stopped load, call trees cut
    // by the budget. One line each, written right after the header; none for a whole load read by
    // the text rule.
    QStringList notes;

    // The facts of the project file at projectPath (by default the source's).
    static ReportFacts Gather(const ReportSource &source, const QString &projectPath = QString());

    // The general date form of Japanese Windows: "yyyy/MM/dd H:mm:ss", the date alone at exactly
    // midnight.
    static QString ModifiedTimeText(const QDateTime &time);
    // "yyyy/MM/dd HH:mm".
    static QString WrittenAtText(const QDateTime &time);
    // The names of the switches that are on among Const, Api, Type, Enum and Dim, in that order,
    // each followed by a blank.
    static QString ShownSwitchesText(const ViewSwitches &switches);
    // "逆引" when Rev is on, else "呼出" when Call is on, else nothing.
    static QString TreeKindText(const ViewSwitches &switches);
    // SOURCE_DATE_EPOCH (seconds since 1970, shown in UTC) when it is set and valid, else the local
    // time now.
    static QDateTime CurrentTime();
    // What is wrong with SOURCE_DATE_EPOCH; empty when it is unset or valid.
    static QString CheckSourceDateEpoch();
};
