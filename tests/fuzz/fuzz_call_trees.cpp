// Every part of the input is one member's source; the first byte picks call or caller trees and the
// reading of calls (text or code). The members are read into the code model and scanned (under the
// code reading from the model's declarations), their calls and the references of their declarations
// worked out, and the expansion pass grows the trees under a small node budget.

#include "FuzzSupport.h"
#include "analysis/CallReading.h"
#include "analysis/CallTrees.h"
#include "analysis/CodeCallReading.h"
#include "analysis/CrossReference.h"
#include "analysis/DeclarationScanner.h"
#include "analysis/MemberFacts.h"
#include "base/TextCodec.h"
#include "load/LoadedProject.h"
#include "vb/CodeModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    LoadedProject project;
    project.loaded = true;
    project.path = "p.vbp";
    LoadOptions options;
    options.switches.Call = data[0] & 1;
    options.switches.Rev = data[0] & 2;
    options.switches.calls = (data[0] & 4) ? CallReading::Code : CallReading::Text;
    options.maxNodes = 5000;

    ProjectTree &tree = project.tree;
    const NodeIndex root = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
    const QList<QByteArray> files = SplitIntoFiles(data + 1, size - 1);
    std::vector<MemberFacts> members;
    CodeModelBuilder model;
    for (qsizetype i = 0; i < files.size() && i < 8; ++i) {
        const QString name = QStringLiteral("m%1").arg(i);
        // Standard modules, classes and forms in turn: the code reading treats each differently.
        const char *kinds[] = {"MODULE", "CLASS", "FORM"};
        const QString kind = QString::fromLatin1(kinds[i % 3]);
        const NodeIndex member = tree.Add(root, name, name + ".bas(" + name + ")", ImageKey::Module);
        const auto source = std::make_shared<const SourceText>(TextCodec::Decode(files.at(i), "windows-31j"));
        model.AddMember({name, 0, MemberKindOf(kind), source.get()});
        const ScanTarget scan{tree, project.procedures, project.problems, options.switches, &project.sources.lines};
        if (options.switches.calls == CallReading::Code)
            ScanDeclarations(scan, member, kind, *source, model.LastMember(), name);
        else
            ScanDeclarations(scan, member, kind, source, name);
        MemberFacts &facts = members.emplace_back(ReadMemberFacts(*source));
        facts.key = name;
        facts.kind = kind;
        facts.source = source;
    }
    const CodeModel code = model.Finish(std::vector<CodeProjectInput>(1));
    const CallReadingInput input{tree, project.procedures, members, nullptr, &code};
    project.references = ReadReferences(input);
    project.unusedDeclarations = UnusedDeclarations(tree, project.references, {}).unused;
    for (const NodeIndex node : project.unusedDeclarations) {
        if (!project.references.Of(node).empty())
            __builtin_trap();
    }
    ReadCallsResult calls = ReadCalls(options.switches.calls, input);
    project.xref = CrossReference::Build(std::move(calls.relation), project.procedures, members, "Exe");
    ExpansionTarget target{tree, project.procedures, project.problems, project.path};
    target.relation = &project.xref.Relation();
    target.textIndex = calls.textIndex.get();
    ExpandCallTrees(target, {options.switches.Mode(), options.maxNodes, nullptr, {}, kCallDepthLimit});
    if (tree.Count() > options.maxNodes && tree.Count() > root + 1 + 8 + project.procedures.Count() * 100)
        __builtin_trap();
    return 0;
}
