#include "load/ProjectLoad.h"

#include "analysis/Assessment.h"
#include "analysis/CallReading.h"
#include "analysis/CodeCallReading.h"
#include "analysis/DeclarationScanner.h"
#include "analysis/MemberFacts.h"
#include "base/MemberPathResolver.h"
#include "base/PathTools.h"
#include "project/Excerpt.h"
#include "project/GroupFile.h"
#include "project/MemberKey.h"
#include "project/ProjectReader.h"
#include "vb/CodeModel.h"
#include "vb/Conditions.h"
#include "vb/Metrics.h"

#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <future>
#include <unordered_map>
#include <vector>

namespace {

// A project file of the load, read and found to be text, before its lines are read.
struct ProjectFile {
    QString path; // absolute
    QStringList lines;
    bool startup = false;
};

// The prefix of every key of a group's project: its file's base name and ":", with "(2)", "(3)",
// ... after the name of a later project whose file has the same base name.
struct KeyPrefixes {
    QSet<QString> taken;          // case-folded
    QHash<QString, int> nextFree; // per case-folded base name: the number to try first
};

QString KeyPrefixFor(const QString &path, KeyPrefixes &prefixes)
{
    const QString base = PathTools::GetBaseName(path);
    const QString folded = base.toCaseFolded();
    QString prefix = base;
    if (prefixes.taken.contains(folded)) {
        // The numbers below the one kept were taken when it was kept, and stay taken: a group of
        // thousands of App.vbp tries each number once.
        int &n = prefixes.nextFree[folded];
        n = std::max(n, 2);
        do
            prefix = QStringLiteral("%1(%2)").arg(base).arg(n++);
        while (prefixes.taken.contains(prefix.toCaseFolded()));
    }
    prefixes.taken.insert(prefix.toCaseFolded());
    return prefix + u':';
}

// Reads the project files named by the group file; a project that cannot be read is a problem
// naming the group's line, and the others are read all the same.
std::vector<ProjectFile> ReadGroupProjects(LoadedProject &project, const QString &givenPath, const LoadOptions &options,
                                           ReadFiles *record)
{
    std::vector<ProjectFile> files;
    std::vector<GroupFile::Entry> entries;
    if (!GroupFile::Read(project.path, givenPath, options.encoding, entries, project.problems))
        return files;
    QSet<QString> seen;
    for (const GroupFile::Entry &entry : entries) {
        const QString path = QFileInfo(entry.path).absoluteFilePath();
        QString refusal = ProjectReader::CheckProjectPath(path);
        if (refusal.isEmpty() && seen.contains(PathTools::ComparisonKey(path)))
            refusal = QCoreApplication::translate("ProjectLoad", "プロジェクトが二度指定されています: %1")
                          .arg(Excerpt(QDir::toNativeSeparators(entry.writtenPath)));
        if (!refusal.isEmpty()) {
            project.problems.append({project.path, entry.lineNumber, refusal});
            continue;
        }
        ProblemList problems;
        QStringList lines;
        if (!ProjectReader::ReadProjectFile(path, path, options.encoding, lines, problems, options.reuse.get(),
                                            record)) {
            for (const Problem &problem : problems)
                project.problems.append({project.path, entry.lineNumber, problem.message});
            continue;
        }
        project.problems.append(problems);
        seen.insert(PathTools::ComparisonKey(path));
        files.push_back({path, std::move(lines), entry.startup});
    }
    return files;
}

// The project files of a load: the project itself, or the projects of a group that can be read.
// Empty, with a problem saying why, when there is nothing to load.
std::vector<ProjectFile> ReadProjectFiles(LoadedProject &project, const QString &givenPath, const LoadOptions &options,
                                          ReadFiles *record)
{
    if (const QString refusal = CheckLoadPath(givenPath); !refusal.isEmpty()) {
        project.problems.append({givenPath, 0, refusal});
        return {};
    }
    if (GroupFile::IsGroupPath(givenPath)) {
        project.group = true;
        return ReadGroupProjects(project, givenPath, options, record);
    }
    std::vector<ProjectFile> files(1);
    files[0].path = project.path;
    if (!ProjectReader::ReadProjectFile(project.path, givenPath, options.encoding, files[0].lines, project.problems,
                                        options.reuse.get(), record))
        files.clear();
    return files;
}

// A project of a group that references another of the group ("Reference=*\A" or, for a control
// project, "Object=*\A" with the other's project file) and may call into it when that one is a
// component.
GroupCalls WorkOutGroupCalls(const LoadedProject &project, const std::vector<ProjectFile> &files,
                             const std::vector<MemberFacts> &members)
{
    GroupCalls calls;
    const std::size_t count = project.projects.size();
    calls.references.resize(count);
    QHash<QString, std::size_t> projectOfFile;
    // Each distinct path is looked up on disk once, however many lines name it.
    QHash<QString, QString> canonicalOf;
    const auto canonical = [&](const QString &path) {
        auto found = canonicalOf.find(path);
        if (found == canonicalOf.end())
            found = canonicalOf.insert(path, QFileInfo(path).canonicalFilePath());
        return found.value();
    };
    for (std::size_t p = 0; p < count; ++p) {
        calls.keyPrefixLength.push_back(static_cast<int>(project.projects[p].keyPrefix.size()));
        projectOfFile.insert(QFileInfo(project.projects[p].path).canonicalFilePath(), p);
    }
    for (std::size_t p = 0; p < count; ++p) {
        MemberPathResolver resolver(PathTools::GetFolder(files[p].path));
        for (const QString &line : files[p].lines) {
            const QString written = ProjectReader::ReferencedProject(line);
            if (written.isEmpty())
                continue;
            const QString other = canonical(resolver.Resolve(written));
            if (const auto found = projectOfFile.constFind(other);
                found != projectOfFile.cend() && found.value() != p && project.projects[found.value()].component)
                calls.references[p].push_back(static_cast<std::int32_t>(found.value()));
        }
        auto &list = calls.references[p];
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    QHash<QString, const MemberFacts *> memberOfKey;
    for (const MemberFacts &member : members)
        memberOfKey.insert(member.key, &member);
    for (const ProcedureItem &item : project.procedures.Items()) {
        const MemberFacts *member = memberOfKey.value(item.member);
        calls.callableFromOutside.push_back(member && UnusedProcedures::IsCallableFromOutside(member->kind, item.line));
    }
    return calls;
}

void ReadReferencesOf(LoadedProject &project, const CallReadingInput &input, const std::vector<MemberFacts> &members);
// references: the reading of references running beside, waited for before the trees grow.
void ReadCallsAndExpand(LoadedProject &project, const CallReadingInput &input, const LoadOptions &options,
                        const QString &projectType, std::future<void> &references);
void Measure(LoadedProject &project, const CallReadingInput &input, const CodeMetrics &metrics,
             const std::vector<ProjectFile> &files, const std::vector<QString> &projectNames);

} // namespace

QString CheckLoadPath(const QString &path)
{
    // A group file missing is said in the words of a project file missing.
    if (GroupFile::IsGroupPath(path) && QFileInfo(path).isFile())
        return QString();
    return ProjectReader::CheckProjectPath(path);
}

LoadedProject LoadProject(const QString &rawPath, const LoadOptions &options)
{
    LoadedProject project;
    project.switches = options.switches;
    const QString path = ProjectReader::RemoveQuotes(rawPath);
    project.path = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();

    // What this load reads, kept for a later load when asked.
    std::shared_ptr<ReadFiles> record;
    if (options.keepFiles) {
        record = std::make_shared<ReadFiles>();
        record->encoding = options.encoding;
        project.files = record;
    }
    std::vector<ProjectFile> files = ReadProjectFiles(project, path, options, record.get());
    if (files.empty())
        return project;
    project.loaded = true;
    project.sourceFiles.append(project.path);
    if (options.projectFileRead)
        options.projectFileRead();

    project.sources.encoding = options.encoding;
    const QDir loadFolder = QFileInfo(project.path).absoluteDir();
    std::vector<MemberFacts> members; // what the cross reference needs besides the bodies
    // A load whose trees have no call nodes reads calls only when asked to.
    const bool readCalls = options.readCalls || options.switches.Mode() != ViewSwitches::TreeMode::None;
    const bool readMembers = readCalls || options.readReferences || options.measure;
    // Under the code reading the tree's declarations are the code model's, so every member is
    // walked as code even when nothing reads its calls.
    const bool readAsCode = options.switches.calls == CallReading::Code;
    CodeModelBuilder codeModel;
    CodeMetrics metrics; // what the model's walk counts, when measuring
    if (options.measure)
        codeModel.CountMetrics(metrics);
    std::shared_ptr<MemberReadings> readings;
    if (options.keepReadings) {
        readings = std::make_shared<MemberReadings>();
        codeModel.KeepReadings();
    }
    const MemberReadings *earlier = options.reuseReadings.get();
    if (earlier)
        codeModel.ReuseReadings(earlier->code);
    std::int64_t linesBefore = 0;
    std::int64_t allLines = 0;
    for (const ProjectFile &file : files)
        allLines += file.lines.size();
    KeyPrefixes prefixes;
    // Each project's conditional arguments, which decide which branches of #If its code compiles.
    std::vector<CompileConstants> conditionalArguments;
    for (const ProjectFile &file : files)
        conditionalArguments.push_back(CompileConstants::FromArguments(
            UnusedProcedures::ReadProjectValue(file.lines, QLatin1StringView("CondComp"))));

    for (std::size_t p = 0; p < files.size() && !project.cancelled; ++p) {
        const ProjectFile &file = files[p];
        ProjectPart &part = project.projects.emplace_back();
        part.path = file.path;
        part.keyPrefix = project.group ? KeyPrefixFor(file.path, prefixes) : QString();
        part.root = project.tree.Count();
        part.startup = file.startup;
        const QString projectType = UnusedProcedures::ReadProjectType(file.lines);
        part.component = UnusedProcedures::IsComponentType(projectType);
        if (project.group)
            project.sourceFiles.append(file.path);

        ProjectReadHooks hooks;
        hooks.encoding = options.encoding;
        hooks.reuse = options.reuse.get();
        hooks.record = record.get();
        // A load that reads no bodies after the scan lets each member's text go after it.
        hooks.keepSources = readMembers || readAsCode || record;
        hooks.keyPrefix = part.keyPrefix;
        hooks.stop = options.stop;
        // Progress runs over the lines of every project of the load.
        if (options.progress) {
            hooks.progress = [&options, linesBefore, allLines](const LoadProgress &progress) {
                LoadProgress whole = progress;
                whole.index += linesBefore;
                whole.count = allLines;
                options.progress(whole);
            };
        }
        const int procedureCountBefore = project.procedures.Count();
        const auto projectIndex = static_cast<int>(p);
        hooks.onUnreadMember = [&](NodeIndex member, const QString &path, const Problem &problem) {
            project.sources.unread.insert(member, {path, problem});
        };
        hooks.onMember = [&](const MemberSource &member) {
            // The file as it was read, which the source pane later compares with the file as it is.
            project.sources.members.insert(member.node, {member.path, member.modified, member.size, member.readAs});
            const ScanTarget scan{project.tree,
                                  project.procedures,
                                  project.problems,
                                  options.switches,
                                  &project.sources.lines,
                                  readMembers,
                                  options.listProcedures || readMembers};
            if (readMembers || readAsCode) {
                const QString key = project.tree.Key(member.node);
                codeModel.AddMember({MemberNameOfKey(key.mid(part.keyPrefix.size())), projectIndex,
                                     MemberKindOf(member.kind), member.source.get(), &conditionalArguments[p]});
            }
            if (readAsCode)
                ScanDeclarations(scan, member.node, member.kind, *member.source, codeModel.LastMember(), member.path);
            else
                ScanDeclarations(scan, member.node, member.kind, member.source, member.path);
            if (!readMembers)
                return;
            const QString key = project.tree.Key(member.node);
            const MemberFacts *read = nullptr;
            if (earlier) {
                const auto found = earlier->facts.constFind(key);
                if (found != earlier->facts.cend() && found->source &&
                    (found->source == member.source || found->source->Text() == member.source->Text()))
                    read = &found.value();
            }
            MemberFacts &facts = members.emplace_back(read ? *read : ReadMemberFacts(*member.source));
            facts.source = member.source;
            facts.key = key;
            facts.kind = member.kind;
            facts.file = loadFolder.relativeFilePath(member.path);
            facts.project = projectIndex;
            facts.projectType = projectType;
            if (readings)
                readings->facts.insert(key, facts);
        };
        project.cancelled = !ProjectReader::ReadProjectLines(
            file.path, file.lines, {project.tree, project.problems, project.sourceFiles}, hooks);
        for (int i = procedureCountBefore; i < project.procedures.Count(); ++i)
            project.procedures.At(i).project = projectIndex;
        linesBefore += file.lines.size();
    }

    if (!project.cancelled && readMembers) {
        const GroupCalls groupCalls = project.group ? WorkOutGroupCalls(project, files, members) : GroupCalls();
        std::vector<QString> projectNames;
        for (const ProjectFile &file : files)
            projectNames.push_back(UnusedProcedures::ReadProjectValue(file.lines, QLatin1StringView("Name")));
        std::vector<CodeProjectInput> codeProjects(files.size());
        for (std::size_t p = 0; p < files.size(); ++p) {
            codeProjects[p].name = projectNames[p];
            if (project.group)
                codeProjects[p].uses = groupCalls.references[p];
        }
        const auto model = std::make_shared<const CodeModel>(codeModel.Finish(codeProjects));
        if (options.keepCodeModel)
            project.code = model;
        if (readings) {
            readings->code = codeModel.KeptReadings();
            project.readings = std::move(readings);
        }
        // Which list item each declaration is, worked out once for the calls, the references and
        // whoever keeps the model.
        project.codeListIndex = ListIndexOfDeclarations(*model, project.procedures, MemberKeysOf(members));
        const CallReadingInput input{project.tree, project.procedures,   members, project.group ? &groupCalls : nullptr,
                                     model.get(),  project.codeListIndex};
        // References and calls are worked out from the one model and change nothing they share, so
        // with both asked for the references are worked out beside the calls, until the trees grow.
        std::future<void> references;
        if (options.readReferences && readCalls)
            references = std::async(std::launch::async, [&] { ReadReferencesOf(project, input, members); });
        else if (options.readReferences)
            ReadReferencesOf(project, input, members);
        if (readCalls)
            ReadCallsAndExpand(project, input, options, UnusedProcedures::ReadProjectType(files.front().lines),
                               references);
        if (options.measure && !project.cancelled)
            Measure(project, input, metrics, files, projectNames);
        if (!project.code)
            project.codeListIndex = {};
    }

    // Closing steps, also after a stop: every node ticked, no body text left.
    project.tree.SetAllChecked(true);
    project.tree.ClearNodeTags();
    return project;
}

namespace {

void ReadReferencesOf(LoadedProject &project, const CallReadingInput &input, const std::vector<MemberFacts> &members)
{
    project.references = ReadReferences(input);
    // The Public declarations of a component's classes serve clients this load cannot see.
    std::vector<NodeIndex> exposed;
    for (const MemberFacts &member : members) {
        if (UnusedProcedures::IsComponentType(member.projectType) && UnusedProcedures::IsClassLike(member.kind))
            exposed.push_back(project.tree.Find(member.key));
    }
    // A declaration the line rule finds in a branch of #If never compiled is no declaration of the
    // code: neither used nor unused.
    std::vector<NodeIndex> ignored;
    for (std::size_t m = 0; m < members.size(); ++m) {
        const std::span<const LineRange> dead = input.model->DeadLinesOf(static_cast<std::int32_t>(m));
        const NodeIndex memberNode = dead.empty() ? kNoNode : project.tree.Find(members[m].key);
        if (memberNode == kNoNode)
            continue;
        for (const NodeIndex child : project.tree.Children(memberNode)) {
            const qsizetype line = project.sources.lines.Of(child) - 1;
            if (std::any_of(dead.begin(), dead.end(),
                            [&](const LineRange &range) { return line >= range.first && line < range.end; }))
                ignored.push_back(child);
        }
    }
    std::sort(ignored.begin(), ignored.end());
    UnusedDeclarationList unused = UnusedDeclarations(project.tree, project.references, exposed, ignored);
    project.unusedDeclarations = std::move(unused.unused);
    project.reviewDeclarations = std::move(unused.review);
}

void Measure(LoadedProject &project, const CallReadingInput &input, const CodeMetrics &metrics,
             const std::vector<ProjectFile> &files, const std::vector<QString> &projectNames)
{
    // A listed procedure is its member's procedure whose statement begins on the item's line, under
    // either reading: keyed by member and line, not by names, which a text-read list need not share
    // with the model.
    const auto at = [](std::int32_t member, std::int32_t line) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(member)) << 32 | static_cast<std::uint32_t>(line);
    };
    QHash<QString, std::int32_t> memberOfKey;
    for (std::size_t m = 0; m < input.members.size(); ++m)
        memberOfKey.insert(input.members[m].key, static_cast<std::int32_t>(m));
    std::unordered_map<std::uint64_t, std::int32_t> itemAt;
    QString memberKey; // the items of a member stand together: its key is looked up once
    std::int32_t member = -1;
    for (int p = 0; p < project.procedures.Count(); ++p) {
        const ProcedureItem &item = project.procedures.At(p);
        if (p == 0 || item.member != memberKey) {
            memberKey = item.member;
            member = memberOfKey.value(memberKey, -1);
        }
        if (member >= 0)
            itemAt.emplace(at(member, item.lineNumber), p);
    }
    std::vector<std::int32_t> listIndex(input.model->Declarations().size(), -1);
    project.metrics.assign(static_cast<std::size_t>(project.procedures.Count()), {});
    std::vector<std::int32_t> unplaced;
    for (const auto &[declaration, figures] : metrics.procedures) {
        const Declaration &d = input.model->DeclarationAt(declaration);
        const auto found = itemAt.find(at(d.member, d.startLine + 1));
        if (found == itemAt.end()) {
            unplaced.push_back(declaration);
            continue;
        }
        listIndex[static_cast<std::size_t>(declaration)] = found->second;
        project.metrics[static_cast<std::size_t>(found->second)] = figures;
    }
    // A procedure with a header per branch of an #If is measured from its last header, which is
    // no item's line: it is the item of its name.
    for (const std::int32_t declaration : unplaced) {
        const std::int32_t item = declaration < static_cast<std::int32_t>(input.listIndex.size())
                                      ? input.listIndex[static_cast<std::size_t>(declaration)]
                                      : -1;
        if (item < 0 || project.metrics[static_cast<std::size_t>(item)].Measured())
            continue;
        listIndex[static_cast<std::size_t>(declaration)] = item;
        project.metrics[static_cast<std::size_t>(item)] = *metrics.Of(declaration);
    }
    std::vector<AssessedProject> projects;
    for (std::size_t p = 0; p < files.size(); ++p) {
        const QString name = projectNames[p].isEmpty() ? PathTools::GetBaseName(files[p].path) : projectNames[p];
        const NodeIndex root = p < project.projects.size() ? project.projects[p].root : kNoNode;
        projects.push_back({name, files[p].path, root == kNoNode ? QString() : project.tree.Key(root), files[p].lines});
    }
    project.assessment = std::make_shared<const Assessment>(
        Assess({project.tree, project.procedures, project.xref, input.members, *input.model, metrics, listIndex,
                project.metrics, project.unusedDeclarations, project.sources.lines, projects,
                QFileInfo(project.path).absolutePath()}));
}

void ReadCallsAndExpand(LoadedProject &project, const CallReadingInput &input, const LoadOptions &options,
                        const QString &projectType, std::future<void> &references)
{
    // One reading of the bodies serves the trees and the cross reference. Every procedure has been
    // read, so the cross reference is whole even when the trees are not.
    {
        ReadCallsResult calls = ReadCalls(options.switches.calls, input);
        project.xref = CrossReference::Build(std::move(calls.relation), project.procedures, input.members, projectType);
        if (options.growTreesOnDemand && options.switches.Mode() != ViewSwitches::TreeMode::None) {
            // The links are worked out while the bodies the text rule tests are still there.
            CallTreeLinks links =
                ReadCallTreeLinks(project.tree, project.procedures, options.switches.Mode(), options.depthLimit,
                                  &project.xref.Relation(), calls.textIndex.get());
            const bool finished = links.Complete([&](NodeIndex done, NodeIndex count) {
                if (options.progress)
                    options.progress({LoadProgress::Phase::Expanding, done + 1, count, &project.tree, done});
                return !options.StopRequested();
            });
            project.cancelled = !finished;
            if (finished)
                project.callTrees = std::make_shared<const CallTreeLinks>(std::move(links));
            if (references.valid())
                references.get();
            return;
        }
        if (references.valid())
            references.get();
        ExpansionTarget target{project.tree, project.procedures, project.problems, project.path};
        target.relation = &project.xref.Relation();
        target.textIndex = calls.textIndex.get();
        const ExpansionOptions expansion{options.switches.Mode(), options.maxNodes, options.stop, options.progress,
                                         options.depthLimit};
        const bool finished =
            options.expandPass ? options.expandPass(target, expansion) : ExpandCallTrees(target, expansion);
        project.cancelled = !finished;
        project.cutAtNodes = target.cut ? options.maxNodes : 0;
    }
}

} // namespace
