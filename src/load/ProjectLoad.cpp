#include "load/ProjectLoad.h"

#include "analysis/DeclarationScanner.h"
#include "analysis/MemberFacts.h"
#include "project/ProjectReader.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

LoadedProject LoadProject(const QString &rawPath, const LoadOptions &options)
{
    LoadedProject project;
    project.switches = options.switches;
    const QString path = ProjectReader::RemoveQuotes(rawPath);
    project.path = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();

    const QString refusal = ProjectReader::CheckProjectPath(path);
    if (!refusal.isEmpty()) {
        project.problems.append({path, 0, refusal});
        return project;
    }
    QStringList lines;
    if (!ProjectReader::ReadProjectFile(project.path, path, options.encoding, lines, project.problems))
        return project;
    project.loaded = true;
    project.sourceFiles.append(project.path);
    if (options.projectFileRead)
        options.projectFileRead();

    ProjectReadHooks hooks;
    hooks.encoding = options.encoding;
    hooks.stop = options.stop;
    hooks.progress = options.progress;
    project.sources.encoding = options.encoding;
    const QDir projectFolder = QFileInfo(project.path).absoluteDir();
    std::vector<MemberFacts> members; // what the cross reference needs besides the bodies
    hooks.onMember = [&](const MemberSource &member) {
        project.sources.members.insert(member.node, MemberFile::AsItIsNow(member.path));
        ScanDeclarations({project.tree, project.procedures, project.problems, options.switches, &project.sources.lines},
                         member.node, member.kind, member.source, member.path);
        MemberFacts &facts = members.emplace_back(ReadMemberFacts(*member.source));
        facts.key = project.tree.Key(member.node);
        facts.kind = member.kind;
        facts.file = projectFolder.relativeFilePath(member.path);
    };
    project.cancelled = !ProjectReader::ReadProjectLines(project.path, lines,
                                                         {project.tree, project.problems, project.sourceFiles}, hooks);
    if (!project.cancelled) {
        // One index of the bodies serves the trees and the cross reference.
        CallIndex index(project.tree, project.procedures);
        ExpansionTarget target{project.tree, project.procedures, project.problems, project.path};
        target.index = &index;
        const ExpansionOptions expansion{options.switches.Mode(), options.maxNodes, options.stop, options.progress,
                                         options.depthLimit};
        const bool finished =
            options.expandPass ? options.expandPass(target, expansion) : ExpandCallTrees(target, expansion);
        // Every procedure has been read, so the cross reference is whole even when the trees are not.
        project.xref =
            CrossReference::Build(index, project.procedures, members, UnusedProcedures::ReadProjectType(lines));
        project.cancelled = !finished;
        project.cutAtNodes = target.cut ? options.maxNodes : 0;
    }

    // Closing steps, also after a stop: every node ticked, no body text left.
    project.tree.SetAllChecked(true);
    project.tree.ClearNodeTags();
    return project;
}
