#pragma once

#include <QString>
#include <QStringView>

// The start of a text for a problem record (a line, a path, a name): at most 80 characters and
// "…", so that a huge line or path still gives a short record that says where to look.
QString Excerpt(QStringView text);
