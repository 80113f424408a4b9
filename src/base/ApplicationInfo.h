#pragma once

#include <QString>

// What the program says about itself: its name, its one-line description (the window caption
// before a project is loaded) and its version.
struct ApplicationInfo {
    QString title;
    QString comments;
    int major = 0;
    int minor = 0;
    int revision = 0;

    static ApplicationInfo Current();
    // "MAJOR.MINOR.REVISION"
    QString VersionText() const;
};
