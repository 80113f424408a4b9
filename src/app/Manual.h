#pragma once

#include <QString>

// The user's manual: the window's document (window.md) and the documents it links to that lie
// beside it, rendered to HTML pages that the browser opens from the Help menu.
namespace Manual {

// The folder that holds window.md and the manual's other pages and pictures: "manual" beside the
// program (Windows, a copy of the build), where the Debian package installs it, or the source
// tree's docs/ for a build tree. Empty when none holds it.
QString Folder();

// Renders from/window.md, and every page of from it leads to by its links, into into/manual/ as
// NAME.html: each page titled and opening with links to all, a link to a page rendered points to
// its HTML page (and to the heading it names), a link to a page that is not there is left as text,
// and pictures are found in from. Returns the
// path of window.html, or an empty string when window.md cannot be read or a page cannot be
// written.
QString Render(const QString &from, const QString &into);

} // namespace Manual
