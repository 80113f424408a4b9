/*
 * Fills a ReportSource from what the load left; colours, encoding, stop, progress and clock keep
 * their defaults. The tree and links pointers point into project, so it must outlive the source.
 */
#include "report/ReportSource.h"

#include "load/LoadedProject.h"

ReportSource ReportSourceOf(const LoadedProject &project)
{
    ReportSource source;
    source.tree = &project.tree;
    source.projectPath = project.path;
    source.switches = project.switches;
    source.stopped = project.cancelled;
    source.cutAtNodes = project.cutAtNodes;
    source.links = project.callTrees.get();
    source.protectedFiles = project.sourceFiles;
    // Only a group lists its parts; a project alone leaves groupProjects empty.
    if (project.group) {
        for (const ProjectPart &part : project.projects)
            source.groupProjects.push_back({part.root, part.path});
    }
    return source;
}
