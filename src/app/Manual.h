#pragma once

#include <QString>

// The user's manual: the window's document (window.md, with its pictures) rendered to an HTML page
// that the browser opens from the Help menu.
namespace Manual {

// The folder that holds window.md and its pictures: "manual" beside the program (Windows, a copy
// of the build), where the Debian package installs it, or the source tree's docs/ for a build
// tree. Empty when none holds it.
QString Folder();

// Renders from/window.md into into/kestrune-manual.html, its pictures and links resolved against
// from; returns the page's path, or an empty string when window.md cannot be read or the page
// cannot be written.
QString Render(const QString &from, const QString &into);

} // namespace Manual
