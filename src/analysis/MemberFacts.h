#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class SourceText;

// The body of one Property Get, Let or Set: the lines after its declaration up to the line that
// ends it, comments cut off, each ended by CR LF (as procedure bodies are kept).
struct PropertyBody {
    QString name; // the property's name, without the accessor
    QString body;
    // Where it stands in its member's source: its declaration line and the line that ends it (or
    // the line count when none does), counted from 0.
    qsizetype headerLine = 0;
    qsizetype endLine = 0;
};

// What the search for unused procedures needs to know of one member besides its procedures: the
// names its event handlers can begin with, and the bodies of its properties.
struct MemberFacts {
    QString key;  // the member key, as the procedures' member column shows it
    QString kind; // the upper-case kind word of its project-file line: "MODULE", "FORM", ...
    QString file; // the member file as found, relative to the project's folder, with "/"
    // In a group: which project the member belongs to, and that project's Type value (empty: the
    // type the search is given).
    int project = 0;
    QString projectType;
    // Names in the letter case written: controls named by "Begin Lib.Type NAME" lines of the
    // form header (each name once), WithEvents variables, and the names of "Implements" lines.
    QStringList controls;
    QStringList withEventsVariables;
    QStringList implementedNames;
    std::vector<PropertyBody> properties;
    // The member's source as the load read it; the code reading of calls reads it again.
    std::shared_ptr<const SourceText> source;
};

// Reads the facts above from a member's source lines; key, kind and file are left for the caller.
MemberFacts ReadMemberFacts(const SourceText &source);
