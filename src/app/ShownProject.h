#pragma once

#include "load/LoadedProject.h"

#include <QString>

#include <memory>

// The project the window shows, which its parts read when they act. The window alone changes it
// and tells each part when it does.
struct ShownProject {
    std::unique_ptr<LoadedProject> project = std::make_unique<LoadedProject>();
    // The project's path while one is loaded (the caption shows it); empty before the first load.
    QString path;

    bool IsLoaded() const { return !path.isEmpty(); }
    const LoadedProject &operator*() const { return *project; }
    const LoadedProject *operator->() const { return project.get(); }
};
