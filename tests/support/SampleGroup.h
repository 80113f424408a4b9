#pragma once

#include "support/TempProject.h"

// A project group written into a temporary folder: an EXE (App), the DLL it references (Lib), the
// control project it uses (Ctl), a DLL it does not reference (Other), and a fourth listed project
// that is missing (Gone). App's Main calls into each of the others by bare name; only the calls
// into Lib and Ctl's procedures that clients can call are calls. App and Lib each have a module
// named Common, so their keys would clash without the projects' prefixes.
// Returns the group file's path relative to the folder.
QString WriteSampleGroup(TempProject &folder);
