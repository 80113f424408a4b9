/*
 * Turns one analysis of loaded projects into an Assessment: sizes per project and per member, the
 * most complex and largest procedures, the control types on forms, the components and references
 * named in project files, the Declares grouped by library, where chosen constructs occur, and the
 * unused procedures and declarations. Assess builds a short-lived Assessor whose Run fills the
 * result in a fixed order of passes, each reading the member facts, the metrics, the code model or
 * the cross reference from the same AssessmentInput. ReadUses records which listed procedures
 * reach each Declare, and ReadDeclares then attaches those caller lists to its rows.
 * ReadComponentLine parses one Object= or Reference= line of a project file and is also usable on
 * its own.
 */
#include "analysis/Assessment.h"

#include "analysis/CrossReference.h"
#include "analysis/MemberFacts.h"
#include "analysis/ProcedureList.h"
#include "base/PathTools.h"
#include "base/SourceText.h"
#include "project/NodeLines.h"
#include "vb/CodeModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Indexed by the numeric value of AssessedConstruct, both here and by the construct numbers Run
// assigns, so the entries must stay in the enum's order. The texts are only marked for translation
// under the context "Assessment"; the array holds the untranslated source texts.
const char *const kConstructNames[kAssessedConstructCount] = {
    QT_TRANSLATE_NOOP("Assessment", "GoSub/Return"),
    QT_TRANSLATE_NOOP("Assessment", "GoTo"),
    QT_TRANSLATE_NOOP("Assessment", "On Error Resume Next"),
    QT_TRANSLATE_NOOP("Assessment", "On Error GoTo"),
    QT_TRANSLATE_NOOP("Assessment", "型のない変数"),
    QT_TRANSLATE_NOOP("Assessment", "Variant の変数"),
    QT_TRANSLATE_NOOP("Assessment", "As Object"),
    QT_TRANSLATE_NOOP("Assessment", "CreateObject"),
    QT_TRANSLATE_NOOP("Assessment", "フォームの既定のインスタンス"),
    QT_TRANSLATE_NOOP("Assessment", "DefInt などの型の既定"),
    QT_TRANSLATE_NOOP("Assessment", "Option Base 1"),
    QT_TRANSLATE_NOOP("Assessment", "固定長文字列 (String * n)"),
    QT_TRANSLATE_NOOP("Assessment", "VarPtr/StrPtr/ObjPtr/AddressOf"),
    QT_TRANSLATE_NOOP("Assessment", "CopyMemory などの Declare"),
    QT_TRANSLATE_NOOP("Assessment", "DDE (LinkMode, LinkTopic, ...)"),
    QT_TRANSLATE_NOOP("Assessment", "Data コントロール"),
    QT_TRANSLATE_NOOP("Assessment", "DAO/RDO の参照"),
    QT_TRANSLATE_NOOP("Assessment", "Printer オブジェクト"),
};

// Maps a construct counted by the metrics pass to its assessed row. Untyped and Variant variables,
// As Object, default instances, CopyMemory Declares and DAO/RDO references are not counted there;
// other passes in this file add them directly.
AssessedConstruct FromCounted(Construct construct)
{
    switch (construct) {
    case Construct::GoSub:
        return AssessedConstruct::GoSub;
    case Construct::GoTo:
        return AssessedConstruct::GoTo;
    case Construct::OnErrorResumeNext:
        return AssessedConstruct::OnErrorResumeNext;
    case Construct::OnErrorGoTo:
        return AssessedConstruct::OnErrorGoTo;
    case Construct::DefType:
        return AssessedConstruct::DefType;
    case Construct::OptionBase1:
        return AssessedConstruct::OptionBase1;
    case Construct::FixedString:
        return AssessedConstruct::FixedString;
    case Construct::Pointer:
        return AssessedConstruct::Pointer;
    case Construct::CreateObject:
        return AssessedConstruct::CreateObject;
    case Construct::Dde:
        return AssessedConstruct::Dde;
    case Construct::DataControl:
        return AssessedConstruct::DataControl;
    case Construct::Printer:
        return AssessedConstruct::Printer;
    }
    // Reached only by a Construct value the switch does not name; such a value lands under GoTo.
    return AssessedConstruct::GoTo;
}

// Kinds are compared exactly, so the caller must pass the upper-case member kinds the member facts
// hold.
bool IsFormKind(const QString &kind)
{
    return kind == QLatin1StringView("FORM") || kind == QLatin1StringView("MDIFORM");
}

// A Declare that copies memory by address: CopyMemory, MoveMemory, RtlMoveMemory, RtlCopyMemory, ...
bool CopiesMemory(const DeclaredProcedure &declared)
{
    // Both the Basic name and the alias are checked, because a Declare can give any name to
    // RtlMoveMemory through its Alias, and the test is case-insensitive.
    for (const QString &name : {declared.name, declared.alias}) {
        if (name.contains(QLatin1StringView("CopyMemory"), Qt::CaseInsensitive) ||
            name.contains(QLatin1StringView("MoveMemory"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A library as Declares are grouped by it: "USER32.DLL" and "user32" are one.
QString LibraryKey(const QString &library)
{
    // Lower-casing comes first, so "USER32.DLL" and "User32.dll" both chop to "user32". Only one
    // trailing ".dll" is removed.
    QString key = library.toLower();
    if (key.endsWith(QLatin1StringView(".dll")))
        key.chop(4);
    return key;
}

// Backslashes are turned into slashes first so QFileInfo finds the file name on any platform; a
// path such as "..\DAO350.DLL" yields "dao350.dll", which starts with "dao". The description test
// for "DAO" is case-sensitive so that words which merely contain those letters in lower case do
// not match.
bool NamesDaoOrRdo(const Assessment::Component &component)
{
    const QString file = QFileInfo(QString(component.file).replace(u'\\', u'/')).fileName().toLower();
    return file.startsWith(QLatin1StringView("dao")) || file.startsWith(QLatin1StringView("msrdo")) ||
           component.description.contains(QLatin1StringView("DAO"), Qt::CaseSensitive) ||
           component.description.contains(QLatin1StringView("Remote Data Object"), Qt::CaseInsensitive);
}

// Holds one input and builds one Assessment; Run moves its result out, so each Assessor is meant
// for a single Run.
class Assessor {
public:
    // If two members share a key, QHash::insert keeps the later index.
    explicit Assessor(const AssessmentInput &input) : in(input)
    {
        for (std::size_t m = 0; m < in.members.size(); ++m)
            memberOfKey.insert(in.members[m].key, static_cast<int>(m));
    }

    // Every construct gets a row even when nothing is found, so a row's index always equals its
    // construct's value. ReadUses must run before ReadDeclares, which reads the callers it
    // collects, and ReadConstructs must come after every pass that adds construct places
    // (components, uses, declares), because it sorts all the place lists at its end.
    Assessment Run()
    {
        out.constructs.resize(kAssessedConstructCount);
        for (int c = 0; c < kAssessedConstructCount; ++c)
            out.constructs[static_cast<std::size_t>(c)].construct = static_cast<AssessedConstruct>(c);
        ReadSizes();
        ReadControls();
        ReadComponents();
        ReadUses();
        ReadDeclares();
        ReadConstructs();
        ReadUnused();
        return std::move(out);
    }

private:
    AssessmentPlace PlaceIn(std::int32_t member, std::int32_t line, int procedure = -1) const
    {
        const MemberFacts &facts = in.members[static_cast<std::size_t>(member)];
        return {facts.key, facts.file, line + 1, procedure};
    }

    // The member of a listed procedure: the items of a member stand together, so its key is looked
    // up once, not once per item.
    int MemberOfItem(const ProcedureItem &item)
    {
        // A member that cannot be found leaves the cache at -1, so its key is looked up again for
        // every item rather than being remembered.
        if (mItemMember < 0 || item.member != mItemMemberKey) {
            mItemMemberKey = item.member;
            mItemMember = memberOfKey.value(item.member, -1);
        }
        return mItemMember;
    }

    // Converts a code-model declaration index into the procedure list index; -1 for a negative
    // index, one beyond the table, or a declaration that is not a listed procedure.
    int ListIndex(std::int32_t declaration) const
    {
        return declaration >= 0 && static_cast<std::size_t>(declaration) < in.listIndex.size()
                   ? in.listIndex[static_cast<std::size_t>(declaration)]
                   : -1;
    }

    std::vector<AssessmentPlace> &Places(AssessedConstruct construct)
    {
        return out.constructs[static_cast<std::size_t>(construct)].places;
    }

    void ReadSizes()
    {
        // One size row per project, in input order; a total row may be appended at the end.
        const std::size_t projects = in.projects.size();
        out.sizes.resize(projects);
        for (std::size_t p = 0; p < projects; ++p)
            out.sizes[p].project = in.projects[p].name;
        // Clamps a member's project index into the rows: with three projects, -1 counts under the
        // first and 7 under the last.
        const auto sizeOf = [&](int project) -> Assessment::Size & {
            return out.sizes[std::min(static_cast<std::size_t>(std::max(project, 0)), projects - 1)];
        };
        // A linear search keeps the kinds in the order they are first met, which is how they will
        // be listed.
        const auto addKind = [](Assessment::Size &size, const QString &kind, int count) {
            auto found = std::find_if(size.membersByKind.begin(), size.membersByKind.end(),
                                      [&](const auto &entry) { return entry.first == kind; });
            if (found == size.membersByKind.end())
                size.membersByKind.emplace_back(kind, count);
            else
                found->second += count;
        };
        // out.members is filled in in.members order so member indexes can address it until it is
        // sorted below.
        out.members.resize(in.members.size());
        for (std::size_t m = 0; m < in.members.size(); ++m) {
            const MemberFacts &facts = in.members[m];
            Assessment::MemberSums &sums = out.members[m];
            sums.key = facts.key;
            sums.kind = facts.kind;
            sums.project = facts.project;
            sums.place = PlaceIn(static_cast<std::int32_t>(m), 0);
            // A member without source text counts as zero lines.
            sums.lines = facts.source ? static_cast<int>(facts.source->LineCount()) : 0;
            Assessment::Size &size = sizeOf(facts.project);
            ++size.members;
            addKind(size, facts.kind, 1);
            size.lines += sums.lines;
            if (IsFormKind(facts.kind))
                ++size.forms;
        }
        // The procedures' figures, by their members.
        std::vector<int> measured;
        // Bounded by both the list and the metrics, because the metrics may cover fewer procedures
        // than are listed; procedures that were not measured count toward nothing.
        for (int p = 0; p < in.procedures.Count() && static_cast<std::size_t>(p) < in.procedureMetrics.size(); ++p) {
            const ProcedureMetrics &metrics = in.procedureMetrics[static_cast<std::size_t>(p)];
            if (!metrics.Measured())
                continue;
            measured.push_back(p);
            const int member = MemberOfItem(in.procedures.At(p));
            Assessment::Size &size = sizeOf(in.procedures.At(p).project);
            ++size.procedures;
            size.codeLines += metrics.codeLines;
            size.commentLines += metrics.commentLines;
            if (member >= 0) {
                Assessment::MemberSums &sums = out.members[static_cast<std::size_t>(member)];
                ++sums.procedures;
                sums.codeLines += metrics.codeLines;
                sums.commentLines += metrics.commentLines;
                sums.complexity += metrics.complexity;
                sums.mostComplexity = std::max(sums.mostComplexity, metrics.complexity);
            }
            // For ascending bands this finds the highest band not above the complexity: were the
            // bands {1, 11, 21}, a complexity of 15 stops at band 2 and counts in slot 1, while a
            // complexity of 0 stops at 0 and counts nowhere.
            std::size_t band = std::size(Assessment::kComplexityBands);
            while (band > 0 && metrics.complexity < Assessment::kComplexityBands[band - 1])
                --band;
            out.complexityHistogram.resize(std::size(Assessment::kComplexityBands));
            if (band > 0)
                ++out.complexityHistogram[band - 1];
        }
        // Sized here again so the histogram has one slot per band even when no procedure was
        // measured.
        out.complexityHistogram.resize(std::size(Assessment::kComplexityBands));
        // Copies the measured procedure indexes and orders them by the figure, highest first. The
        // sort is stable, so ties keep list order, and the result is trimmed to kTop.
        const auto top = [&](auto figure) {
            std::vector<int> order = measured;
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return figure(in.procedureMetrics[static_cast<std::size_t>(a)]) >
                       figure(in.procedureMetrics[static_cast<std::size_t>(b)]);
            });
            order.resize(std::min<std::size_t>(order.size(), Assessment::kTop));
            return order;
        };
        out.largest = top([](const ProcedureMetrics &m) { return m.lines; });
        out.mostComplex = top([](const ProcedureMetrics &m) { return m.complexity; });
        // Only top-level declarations (no parent) of the listed kinds count, so locals and the
        // members of a Type or Enum are not counted.
        for (const Declaration &d : in.model.Declarations()) {
            if (d.parent >= 0 || static_cast<std::size_t>(d.member) >= in.members.size())
                continue;
            switch (d.kind) {
            case DeclarationKind::Variable:
            case DeclarationKind::Constant:
            case DeclarationKind::Declare:
            case DeclarationKind::Type:
            case DeclarationKind::Enum:
            case DeclarationKind::Event:
                ++sizeOf(in.members[static_cast<std::size_t>(d.member)].project).declarations;
                break;
            default:
                break;
            }
        }
        for (const DesignedControl &control : in.metrics.controls) {
            if (static_cast<std::size_t>(control.member) < in.members.size())
                ++sizeOf(in.members[static_cast<std::size_t>(control.member)].project).controls;
        }
        // Sorted by line count, largest first, only after the procedure loop, since that loop
        // indexes out.members by member number.
        std::stable_sort(out.members.begin(), out.members.end(),
                         [](const auto &a, const auto &b) { return a.lines > b.lines; });
        // The extra total row is added only when there is more than one project; for a single
        // project it would repeat that project's row.
        if (projects > 1) {
            Assessment::Size total;
            total.project = QStringLiteral("合計");
            for (std::size_t p = 0; p < projects; ++p) {
                const Assessment::Size &size = out.sizes[p];
                for (const auto &[kind, count] : size.membersByKind)
                    addKind(total, kind, count);
                total.members += size.members;
                total.lines += size.lines;
                total.codeLines += size.codeLines;
                total.commentLines += size.commentLines;
                total.procedures += size.procedures;
                total.declarations += size.declarations;
                total.forms += size.forms;
                total.controls += size.controls;
            }
            out.sizes.push_back(std::move(total));
        }
    }

    void ReadControls()
    {
        // Types are grouped case-insensitively; the row keeps the spelling of the first control of
        // that type it meets.
        QHash<QString, int> byType; // case-folded type: its row
        for (const DesignedControl &control : in.metrics.controls) {
            if (static_cast<std::size_t>(control.member) >= in.members.size())
                continue;
            const QString folded = control.type.toCaseFolded();
            auto row = byType.constFind(folded);
            if (row == byType.constEnd()) {
                row = byType.insert(folded, static_cast<int>(out.controls.size()));
                out.controls.push_back({control.type, {}, {}});
            }
            Assessment::ControlType &type = out.controls[static_cast<std::size_t>(*row)];
            const QString &form = in.members[static_cast<std::size_t>(control.member)].key;
            // Each form is listed once per type, while every control adds its own place, so
            // forms.size() can be smaller than places.size().
            if (!type.forms.contains(form))
                type.forms.append(form);
            type.places.push_back(PlaceIn(control.member, control.line));
        }
        // Most-used types first; ties keep the order of first appearance.
        std::stable_sort(out.controls.begin(), out.controls.end(),
                         [](const auto &a, const auto &b) { return a.places.size() > b.places.size(); });
    }

    void ReadComponents()
    {
        // The forms that name each control library, by GUID.
        QHash<QString, QSet<int>> formsOfGuid;
        // GUIDs are upper-cased on both sides, so a project file and a form that spell one GUID in
        // different cases still match.
        for (const auto &[member, guid] : in.metrics.objects)
            formsOfGuid[guid.toUpper()].insert(member);
        const QDir folder(in.folder);
        for (std::size_t p = 0; p < in.projects.size(); ++p) {
            const AssessedProject &project = in.projects[p];
            const QDir projectFolder = QFileInfo(project.path).absoluteDir();
            for (qsizetype l = 0; l < project.lines.size(); ++l) {
                Assessment::Component component;
                if (!ReadComponentLine(project.lines.at(l), component))
                    continue;
                component.project = static_cast<int>(p);
                component.projectName = project.name;
                // Project-file lines count from zero, places from one, so line l is reported as l
                // + 1.
                component.place = {project.key, folder.relativeFilePath(project.path), static_cast<int>(l) + 1, -1};
                const QString file = QString(component.file).replace(u'\\', u'/');
                // A project referenced by its file is resolved against the folder of the project
                // that references it, not against the group folder.
                if (component.projectFile) {
                    // Named as the group names it when the group holds it.
                    const QFileInfo referenced(projectFolder, file);
                    component.found = referenced.isFile();
                    for (const AssessedProject &other : in.projects) {
                        if (PathTools::SamePath(other.path, referenced.absoluteFilePath()))
                            component.description = other.name;
                    }
                    out.components.push_back(std::move(component));
                    continue;
                }
                // A component counts as found either at its written path or by bare file name in
                // the project folder, so a path such as "..\X.OCX" whose folder no longer exists
                // is still found when X.OCX lies beside the project.
                component.found = !file.isEmpty() && (QFileInfo(projectFolder, file).isFile() ||
                                                      QFileInfo(projectFolder, QFileInfo(file).fileName()).isFile());
                // For a control library, uses counts the distinct members that name its GUID; only
                // type-library references are checked for DAO/RDO.
                if (!component.reference)
                    component.uses = static_cast<int>(formsOfGuid.value(component.guid.toUpper()).size());
                else if (NamesDaoOrRdo(component))
                    Places(AssessedConstruct::DaoRdo).push_back(component.place);
                out.components.push_back(std::move(component));
            }
        }
    }

    // One pass over the uses: the procedures that run each Declare, and the forms named as objects
    // (their default instances).
    void ReadUses()
    {
        // Each declaration is classified once so the loop over uses can test a byte instead of
        // looking the declaration up again.
        enum : std::uint8_t { kOther, kDeclare, kForm };
        const auto &declarations = in.model.Declarations();
        std::vector<std::uint8_t> mark(declarations.size(), kOther);
        for (std::size_t d = 0; d < declarations.size(); ++d) {
            const Declaration &declaration = declarations[d];
            if (declaration.kind == DeclarationKind::Declare)
                mark[d] = kDeclare;
            else if (declaration.kind == DeclarationKind::Member &&
                     static_cast<std::size_t>(declaration.member) < in.members.size() &&
                     IsFormKind(in.members[static_cast<std::size_t>(declaration.member)].kind))
                mark[d] = kForm;
        }
        // Uses outside any listed procedure are ignored. Each caller is listed once, in the order
        // it is first met.
        const auto addCaller = [&](std::int32_t declare, const Use &use) {
            const int p = ListIndex(use.scope);
            if (p < 0)
                return;
            QStringList &list = mDeclareCallers[declare];
            if (!list.contains(in.procedures.At(p).key))
                list.append(in.procedures.At(p).key);
        };
        // Uses named "me" are excluded, since they refer to the running instance rather than the
        // form's default instance.
        const std::int32_t me = in.model.Names().Find(u"me");
        for (const Use &use : in.model.Uses()) {
            // Type names, names inside strings and labels neither call a Declare nor name a form
            // as an object.
            if (use.kind == UseKind::Type || use.kind == UseKind::NameString || use.kind == UseKind::Label)
                continue;
            // A use whose target is a set may mean any of several declarations; each Declare among
            // them is given the caller.
            if (use.target.IsSet()) {
                for (const std::int32_t d : in.model.SetMembers(use.target.SetNumber())) {
                    if (mark[static_cast<std::size_t>(d)] == kDeclare)
                        addCaller(d, use);
                }
                continue;
            }
            if (!use.target.IsDeclaration())
                continue;
            const std::uint8_t what = mark[static_cast<std::size_t>(use.target.value)];
            // Only a use whose target is the form's member declaration itself counts; a variable
            // declared of the form's type is a different target.
            if (what == kDeclare) {
                addCaller(use.target.value, use);
            } else if (what == kForm && use.name != me &&
                       (use.kind == UseKind::Qualifier || use.kind == UseKind::Read || use.kind == UseKind::Call) &&
                       static_cast<std::size_t>(use.member) < in.members.size()) {
                // A form named as an object, not through a variable of its type: its default instance.
                Places(AssessedConstruct::DefaultInstance)
                    .push_back(PlaceIn(use.member, use.line, ListIndex(use.scope)));
            }
        }
    }

    void ReadDeclares()
    {
        // Each Declare's declaration in the model, by member and line.
        QHash<std::int64_t, std::int32_t> declarationAt;
        const auto at = [](std::int32_t member, std::int32_t line) {
            return static_cast<std::int64_t>(member) << 32 | static_cast<std::uint32_t>(line);
        };
        const auto &declarations = in.model.Declarations();
        for (std::size_t d = 0; d < declarations.size(); ++d) {
            if (declarations[d].kind == DeclarationKind::Declare)
                declarationAt.insert(at(declarations[d].member, declarations[d].line), static_cast<std::int32_t>(d));
        }
        QHash<QString, int> byLibrary;
        for (const DeclaredProcedure &declared : in.metrics.declares) {
            if (static_cast<std::size_t>(declared.member) >= in.members.size())
                continue;
            const QString key = LibraryKey(declared.library);
            auto row = byLibrary.constFind(key);
            if (row == byLibrary.constEnd()) {
                row = byLibrary.insert(key, static_cast<int>(out.libraries.size()));
                out.libraries.push_back({declared.library, {}});
            }
            // A Declare without a model declaration looks up -1, which addCaller never stores, so
            // its row has an empty caller list.
            const std::int32_t declaration = declarationAt.value(at(declared.member, declared.line), -1);
            const AssessmentPlace place = PlaceIn(declared.member, declared.line);
            out.libraries[static_cast<std::size_t>(*row)].declares.push_back(
                {declared.name, declared.alias, place, mDeclareCallers.value(declaration)});
            if (CopiesMemory(declared))
                Places(AssessedConstruct::CopyMemory).push_back(place);
        }
        // Libraries with the most Declares come first; ties keep the order of first appearance.
        std::stable_sort(out.libraries.begin(), out.libraries.end(),
                         [](const auto &a, const auto &b) { return a.declares.size() > b.declares.size(); });
    }

    void ReadConstructs()
    {
        // A member under a DefInt-style statement types its untyped names by their first letters.
        QSet<std::int32_t> membersWithDefType;
        for (const ConstructPlace &place : in.metrics.constructs) {
            if (place.construct == Construct::DefType)
                membersWithDefType.insert(place.member);
        }
        for (const ConstructPlace &place : in.metrics.constructs) {
            if (static_cast<std::size_t>(place.member) < in.members.size())
                Places(FromCounted(place.construct))
                    .push_back(PlaceIn(place.member, place.line, ListIndex(place.procedure)));
        }
        const FoldedNames &names = in.model.Names();
        const std::int32_t variant = names.Find(u"variant");
        const std::int32_t object = names.Find(u"object");
        const auto &declarations = in.model.Declarations();
        for (const Declaration &d : declarations) {
            if (static_cast<std::size_t>(d.member) >= in.members.size())
                continue;
            const bool variable = d.kind == DeclarationKind::Variable || d.kind == DeclarationKind::Local;
            const int procedure = d.parent >= 0 ? ListIndex(d.parent) : -1;
            // An untyped declaration is reported only when it has neither a type character nor a
            // DefType statement in its member.
            if (variable && d.typeName < 0) {
                // Written with a type character ("s$"): its name as written is longer than its name.
                const bool typeCharacter = d.length > names.Name(d.name).size();
                if (!typeCharacter && !membersWithDefType.contains(d.member))
                    Places(AssessedConstruct::UntypedVariable).push_back(PlaceIn(d.member, d.line, procedure));
            } else if (variable && d.typeName == variant && d.typeLibrary < 0) {
                Places(AssessedConstruct::VariantVariable).push_back(PlaceIn(d.member, d.line, procedure));
            }
            // The typeName ≥ 0 test keeps an untyped declaration from matching when "object" is
            // not among the names and its Find result is negative.
            if (d.typeName >= 0 && d.typeName == object && d.typeLibrary < 0 &&
                (variable || d.kind == DeclarationKind::Parameter || d.kind == DeclarationKind::Function ||
                 d.kind == DeclarationKind::PropertyGet || d.kind == DeclarationKind::Field))
                Places(AssessedConstruct::AsObject).push_back(PlaceIn(d.member, d.line, procedure));
        }
        for (Assessment::ConstructCount &count : out.constructs) {
            // Sorted by node key and then line, stable, so every construct's places read in file
            // order whichever pass added them.
            std::stable_sort(count.places.begin(), count.places.end(), [](const auto &a, const auto &b) {
                return a.nodeKey != b.nodeKey ? a.nodeKey < b.nodeKey : a.line < b.line;
            });
        }
    }

    void ReadUnused()
    {
        for (int p = 0; p < in.procedures.Count(); ++p) {
            // Both directly unused procedures and those that are unused only because their callers
            // are unused are reported; only measured ones are included, since their line count is
            // shown.
            const UseState state = in.xref.State(p);
            if ((state != UseState::Unused && state != UseState::UnusedIndirectly) ||
                static_cast<std::size_t>(p) >= in.procedureMetrics.size())
                continue;
            const ProcedureMetrics &metrics = in.procedureMetrics[static_cast<std::size_t>(p)];
            if (!metrics.Measured())
                continue;
            const ProcedureItem &item = in.procedures.At(p);
            const int member = MemberOfItem(item);
            // The list's line numbers count from one, so one is taken off before PlaceIn adds it
            // back. A member that is not found keeps its key and raw line number but has no file.
            AssessmentPlace place = member >= 0 ? PlaceIn(member, item.lineNumber - 1, p)
                                                : AssessmentPlace{item.member, {}, item.lineNumber, p};
            out.unusedProcedures.push_back({item.key, std::move(place), metrics.lines});
        }
        // A Type or Enum spans lines; any other declaration is one line.
        QHash<std::int64_t, int> spanAt;
        for (const Declaration &d : in.model.Declarations()) {
            if (d.kind == DeclarationKind::Type || d.kind == DeclarationKind::Enum)
                spanAt.insert(static_cast<std::int64_t>(d.member) << 32 | static_cast<std::uint32_t>(d.line + 1),
                              std::max(1, d.endLine - d.startLine + 1));
        }
        for (const NodeIndex node : in.unusedDeclarations) {
            // An unused declaration's member is its parent node in the tree.
            const QString memberKey = in.tree.Key(in.tree.Parent(node));
            const int member = memberOfKey.value(memberKey, -1);
            const int line = in.lines.Of(node);
            AssessmentPlace place = member >= 0 ? PlaceIn(member, line - 1) : AssessmentPlace{memberKey, {}, line, -1};
            const int lines =
                member >= 0
                    ? spanAt.value(static_cast<std::int64_t>(member) << 32 | static_cast<std::uint32_t>(line), 1)
                    : 1;
            out.unusedDeclarations.push_back({in.tree.Key(node), std::move(place), lines});
        }
    }

    const AssessmentInput &in;
    QHash<QString, int> memberOfKey;
    // The cache that MemberOfItem uses: the last member key asked about and the index it resolved
    // to, or -1.
    QString mItemMemberKey;
    int mItemMember = -1;
    // Filled by ReadUses and read by ReadDeclares, keyed by the Declare's index in the model.
    QHash<std::int32_t, QStringList> mDeclareCallers; // by Declare
    Assessment out;
};

} // namespace

const char *AssessedConstructName(AssessedConstruct construct)
{
    // No range check: construct must be one of the kAssessedConstructCount values.
    return kConstructNames[static_cast<std::size_t>(construct)];
}

bool ReadComponentLine(QStringView line, Assessment::Component &component)
{
    // Splits at the first '=', so an '=' inside the value stays in the value.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return false;
    const QStringView word = line.first(equals).trimmed();
    QStringView value = line.sliced(equals + 1).trimmed();
    component.line = line.toString();
    // Reset on every call, so a component reused between lines does not keep the flag from an
    // earlier project line.
    component.projectFile = false;
    const bool object = word.compare(QLatin1StringView("Object"), Qt::CaseInsensitive) == 0;
    // Both Object and Reference can name a project by its file; the "*\A" test is
    // case-insensitive.
    if ((object || word.compare(QLatin1StringView("Reference"), Qt::CaseInsensitive) == 0) &&
        value.startsWith(QLatin1StringView("*\\A"), Qt::CaseInsensitive)) {
        // A project, named by its file: *\A..\Lib\Lib.vbp
        component.reference = !object;
        component.projectFile = true;
        component.guid.clear();
        component.version.clear();
        component.file = value.sliced(3).trimmed().toString();
        // The description is the base name: "*\A..\Lib\Lib.vbp" gives the file "..\Lib\Lib.vbp"
        // and the description "Lib". ReadComponents may later replace it with the group's name for
        // that project.
        component.description = QFileInfo(QString(component.file).replace(u'\\', u'/')).completeBaseName();
        return !component.file.isEmpty();
    }
    if (object) {
        // {GUID}#2.0#0; FILE.OCX
        const qsizetype semicolon = value.indexOf(u';');
        // Without a ';' the whole value is the identifier and the file stays empty.
        const QStringView id = semicolon < 0 ? value : value.first(semicolon);
        // The part before the first '#' is the GUID and the part after it the version, so
        // "{G}#2.0#0; X.OCX" gives "2.0" and the file "X.OCX".
        const QList<QStringView> parts = id.split(u'#');
        component.reference = false;
        component.guid = parts.value(0).trimmed().toString();
        component.version = parts.value(1).toString();
        component.file = semicolon < 0 ? QString() : value.sliced(semicolon + 1).trimmed().toString();
        component.description = component.file;
        return !component.guid.isEmpty();
    }
    if (word.compare(QLatin1StringView("Reference"), Qt::CaseInsensitive) == 0) {
        // *\G{GUID}#2.0#0#PATH#DESCRIPTION
        if (value.startsWith(u'*'))
            value = value.sliced(1);
        if (value.startsWith(QLatin1StringView("\\G"), Qt::CaseInsensitive))
            value = value.sliced(2);
        // Part 2 is skipped; part 3 is the file path and parts from 4 on form the description.
        const QList<QStringView> parts = value.split(u'#');
        component.reference = true;
        component.guid = parts.value(0).toString();
        component.version = parts.value(1).toString();
        component.file = parts.value(3).toString();
        // A description may hold "#" itself.
        QStringList rest;
        for (qsizetype i = 4; i < parts.size(); ++i)
            rest.append(parts.at(i).toString());
        // Rejoining with '#' restores a description that was split: "…#lib.dll#My#Lib" gives
        // "My#Lib".
        component.description = rest.join(u'#');
        return !component.guid.isEmpty();
    }
    // Any other key, such as a Form= or Module= line, is not a component.
    return false;
}

Assessment Assess(const AssessmentInput &input)
{
    // A fresh Assessor for each call, so no cached member or caller list carries over between
    // inputs.
    return Assessor(input).Run();
}
