#pragma once

#include <QString>

#include <optional>

// Whether a shared library whose file name starts with prefix (such as "libgvc.so") is loaded into
// this process; nothing where the system does not say (only Linux does, in /proc/self/maps).
std::optional<bool> IsLibraryLoaded(const QString &prefix);
