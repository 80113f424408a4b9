#pragma once

#include <QString>

#include <cstdint>

// The shape of a synthetic VB6 project for the benchmarks.
struct SyntheticProjectSize {
    int procedures = 2000;
    int proceduresPerMember = 25;
    int linesPerProcedure = 25; // declaration and end line included
    int callPercent = 10;       // share of body lines that call another procedure
    std::uint32_t seed = 1;
};

struct SyntheticProject {
    QString path;           // the project file
    std::int64_t lines = 0; // lines of all member files
};

// Writes a project of that size into folder, in code page 932 with CR LF: modules, classes and
// forms whose procedures call each other by bare and by qualified name, with Japanese comments
// and strings. The same size gives the same files.
SyntheticProject WriteSyntheticProject(const QString &folder, const SyntheticProjectSize &size);
