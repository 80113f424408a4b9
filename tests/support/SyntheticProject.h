#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

// The shape of a large synthetic project.
struct SyntheticProjectSize {
    enum class Style {
        // Modules, classes and forms whose procedures call each other by bare and by qualified
        // name, with Japanese comments and strings (the call-tree and load benchmarks).
        Mixed,
        // Modules of "Proc<n>" procedures of a few lines, each calling none, one or two others by
        // bare name (1.1 on average), so that call trees grow without hitting the budget early
        // (the window benchmark).
        FewCalls,
    };
    Style style = Style::Mixed;
    int procedures = 2000;
    int proceduresPerMember = 25;
    int linesPerProcedure = 25; // Mixed: declaration and end line included
    int callPercent = 10;       // Mixed: share of body lines that call another procedure
    std::uint32_t seed = 1;
};

// Synthetic VB6 projects for the tests and the benchmarks, all from this one generator. The same
// parameters give the same files, byte for byte.
struct SyntheticProject {
    QString projectFile;                  // the project file's name
    QList<QPair<QString, QString>> files; // relative path and text with "\n" line ends, the project file first
    std::int64_t memberLines = 0;         // lines of all member files

    // A small project made from a seed, full of what makes call trees tricky: mutual recursion,
    // the same public name in several members, private procedures called across members, qualified
    // calls, names that are prefixes of other names, calls after "(" or "Me.", calls in another
    // letter case, in strings and in comments, names with "@" or Japanese letters, bodies without
    // calls and empty bodies.
    static SyntheticProject Tricky(std::uint32_t seed);
    // A group of a library and a program using it, wired as VB wires less common calls: a global
    // class's members named alone, an object's default member by an index or its value, For Each
    // over an object, an interface and its implementations, the library's Enum in the program;
    // the seed chooses which lines each procedure holds. projectFile is the group file.
    static SyntheticProject Wired(std::uint32_t seed);
    // A large project of that size and style.
    static SyntheticProject Large(const SyntheticProjectSize &size);

    // Writes every file below folder (created when missing) in code page 932 with CR LF, as VB6
    // writes them; returns the project file's path.
    QString WriteTo(const QString &folder) const;
};
