#pragma once

#include "load/LoadedProject.h"

#include <QString>

// One whole load: the project file is read line by line, every member file is scanned for
// declarations right after its node is added, the expansion pass grows the call or caller trees,
// and at the end every node is ticked and the procedure bodies are dropped. When the path fails the
// checks or the file cannot be read, the result is not loaded and holds one problem saying why.
LoadedProject LoadProject(const QString &path, const LoadOptions &options);

// Why a path cannot be loaded, or an empty string when it can: empty path, no such file, another
// extension than "vbp" or "vbg" (any letter case).
QString CheckLoadPath(const QString &path);
