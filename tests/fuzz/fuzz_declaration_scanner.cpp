// The input is one member's source; its first byte picks the member kind and the view switches.

#include "analysis/DeclarationScanner.h"
#include "base/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char *kinds[] = {"MODULE", "FORM", "CLASS", "USERCONTROL"};
    ViewSwitches switches;
    switches.Const = data[0] & 4;
    switches.Api = data[0] & 8;
    switches.Type = data[0] & 16;
    switches.Enum = data[0] & 32;
    switches.Dim = data[0] & 64;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    ProjectTree tree;
    ProcedureList procedures;
    ProblemList problems;
    const NodeIndex root = tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
    const NodeIndex member = tree.Add(root, "m", "m.bas(m)", ImageKey::Module);
    ScanDeclarations({tree, procedures, problems, switches}, member, kinds[data[0] & 3],
                     std::make_shared<const SourceText>(TextCodec::Decode(bytes, "windows-31j")), "m.bas");
    for (const ProcedureItem &item : procedures.Items()) {
        if (item.node != kNoNode && tree.Key(item.node) != item.key)
            __builtin_trap();
    }
    return 0;
}
