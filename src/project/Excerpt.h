#pragma once

#include <QString>
#include <QStringView>

// The start of a text for a problem record (a line, a path, a name): at most 80 characters and
// "…", so that a huge line or path still gives a short record that says where to look.
QString Excerpt(QStringView text);

// A path for a problem record, at most 80 characters as Excerpt, cut in its folder instead of at
// its end: "C:\long\fol…\name.bas". The file's own name stays whole (or its end, when
// the name alone is longer).
QString PathExcerpt(QStringView path);
