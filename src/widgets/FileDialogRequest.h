#pragma once

#include <QString>

// The open and save dialog as its callers set it up before showing it: a filter in the
// "description|pattern|description|pattern" form, Windows dialog flags, the folder it starts in and
// the proposed file name. After a confirmed dialog, fileName holds the chosen file's full path.
struct FileDialogRequest {
    enum Flag : int {
        kOverwritePrompt = 0x2,
        kHideReadOnly = 0x4,
        kPathMustExist = 0x800,
        kFileMustExist = 0x1000,
    };

    QString filter;
    // The pair of the filter shown first, from 0; after a confirmed dialog, the pair the user chose
    // (where the pairs differ in more than their patterns: a report's encoding).
    int filterIndex = 0;
    int flags = 0;
    // Added to a file name typed without an extension (the save dialog's "report" becomes
    // "report.htm"); empty: nothing is added.
    QString defaultSuffix;
    QString initDir;
    QString fileName;
};
