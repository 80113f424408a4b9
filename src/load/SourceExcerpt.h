#pragma once

#include "load/LoadedProject.h"

#include <QString>
#include <QStringList>

// The source lines of one node, read from its member file as it is now:
// - a member: the whole file;
// - a Sub, Function or Property: from its declaration line to the line that ends it;
// - another declaration: the lines around it;
// - a call or caller node: the source of the procedure it stands for.
struct SourceExcerpt {
    // How many lines around a declaration that is no procedure are shown, either side.
    static constexpr int kContextLines = 5;

    QString path; // the member file
    QStringList lines;
    int firstLine = 1;  // the number of lines.first()
    int markedLine = 0; // the declaration's line; 0 for a member
    // "読込後に変更されています", or why the file cannot be read now ("ファイルがありません",
    // "通常のファイルではありません", "大きすぎます (N バイト)", "ファイルを開けません (reason)");
    // empty when the file is as loaded.
    QString note;

    // Empty (no path) for a node that was not read from a member file (the project, a folder,
    // a property, a reference). A member whose file the load could not read has its path and why
    // it cannot be read now (or its lines, when it can be now).
    static SourceExcerpt Of(const LoadedProject &project, NodeIndex node);
};
