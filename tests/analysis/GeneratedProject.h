#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

// A small VB6 project made from a seed, full of what makes call trees tricky: mutual recursion,
// the same public name in several members, private procedures called across members, qualified
// calls, names that are prefixes of other names, calls after "(" or "Me.", calls in another letter
// case, in strings and in comments, names with "@" or Japanese letters, bodies without calls and
// empty bodies. The same seed gives the same project.
struct GeneratedProject {
    QString projectFile;                  // the project file's name
    QList<QPair<QString, QString>> files; // relative path and text, the project file first

    static GeneratedProject Generate(std::uint32_t seed);
};
