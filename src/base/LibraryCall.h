#pragma once

#include <QLibrary>
#include <QString>

#include <utility>

// Takes a function of a library that is loaded when first needed (QLibrary) into a pointer of its
// own type; false when the library has no function of that name.
template <typename Function> bool ResolveCall(QLibrary &library, const char *name, Function &into)
{
    into = reinterpret_cast<Function>(library.resolve(name));
    return into != nullptr;
}

// Loads a library that most runs never need, and takes each of its functions given as
// {"name", &pointer} into its pointer: the one way the libraries loaded later are loaded. Returns
// why it failed (the library is missing, or lacks a function), empty when every call was found.
// The library stays loaded for good: a library is never unloaded when its QLibrary goes.
template <typename... Functions>
QString LoadLibraryCalls(const QString &libraryName, std::pair<const char *, Functions *>... calls)
{
    QLibrary library(libraryName);
    if (!library.load())
        return library.errorString();
    const bool all = (ResolveCall(library, calls.first, *calls.second) && ...);
    return all ? QString() : library.errorString();
}
