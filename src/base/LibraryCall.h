#pragma once

#include <QLibrary>

// Takes a function of a library that is loaded when first needed (QLibrary) into a pointer of its
// own type; false when the library has no function of that name.
template <typename Function> bool ResolveCall(QLibrary &library, const char *name, Function &into)
{
    into = reinterpret_cast<Function>(library.resolve(name));
    return into != nullptr;
}
