// Every part of the input is one module's source; the first byte picks call or caller trees. The
// modules are scanned and the expansion pass grows the trees under a small node budget.

#include "FuzzSupport.h"
#include "analysis/CallTrees.h"
#include "analysis/DeclarationScanner.h"
#include "base/TextCodec.h"
#include "load/LoadedProject.h"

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
    options.maxNodes = 5000;

    ProjectTree &tree = project.tree;
    const NodeIndex root = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
    const QList<QByteArray> files = SplitIntoFiles(data + 1, size - 1);
    for (qsizetype i = 0; i < files.size() && i < 8; ++i) {
        const QString name = QStringLiteral("m%1").arg(i);
        const NodeIndex member = tree.Add(root, name, name + ".bas(" + name + ")", ImageKey::Module);
        ScanDeclarations({tree, project.procedures, project.problems, options.switches}, member, "MODULE",
                         std::make_shared<const SourceText>(TextCodec::Decode(files.at(i), "windows-31j")), name);
    }
    ExpansionTarget target{tree, project.procedures, project.problems, project.path};
    ExpandCallTrees(target, {options.switches.Mode(), options.maxNodes, nullptr, {}, kCallDepthLimit});
    if (tree.Count() > options.maxNodes && tree.Count() > root + 1 + 8 + project.procedures.Count() * 100)
        __builtin_trap();
    return 0;
}
