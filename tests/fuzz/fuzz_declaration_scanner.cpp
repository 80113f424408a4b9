// The input is one member's source; its first byte picks the member kind and the view switches.
// Besides not crashing, every procedure's body must run exactly up to the first line that ends it
// (as EndsProcedure reads one line), and a scan that walks the text without a table of its lines
// must find the same declarations and problems.

#include "analysis/DeclarationScanner.h"
#include "base/TextCodec.h"
#include "base/VbText.h"

namespace {

struct Scanned {
    ProjectTree tree;
    ProcedureList procedures;
    ProblemList problems;
    NodeIndex member = kNoNode;
};

void Scan(Scanned &scanned, const ViewSwitches &switches, const char *kind,
          const std::shared_ptr<const SourceText> &source, bool keepBodies)
{
    const NodeIndex root = scanned.tree.Add(kNoNode, "p.vbp", "p.vbp", ImageKey::Project);
    scanned.member = scanned.tree.Add(root, "m", "m.bas(m)", ImageKey::Module);
    ScanDeclarations({scanned.tree, scanned.procedures, scanned.problems, switches, nullptr, keepBodies},
                     scanned.member, kind, source, "m.bas");
}

// The ending of a listed procedure, from the word after its scope word (or its first word).
QLatin1StringView EndingOf(const ProcedureItem &item)
{
    const FirstWords words = CutFirstWords(TrimSpaces(item.line));
    const QString first = words.Value(0).toString().toUpper();
    const bool scoped =
        first == QLatin1String("PRIVATE") || first == QLatin1String("PUBLIC") || first == QLatin1String("FRIEND");
    const QString word = words.Value(scoped ? 1 : 0).toString().toUpper();
    return word == QLatin1String("SUB") ? QLatin1StringView("end sub") : QLatin1StringView("end function");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char *kinds[] = {"MODULE", "FORM", "CLASS", "USERCONTROL"};
    const char *kind = kinds[data[0] & 3];
    ViewSwitches switches;
    switches.Const = data[0] & 4;
    switches.Api = data[0] & 8;
    switches.Type = data[0] & 16;
    switches.Enum = data[0] & 32;
    switches.Dim = data[0] & 64;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const QString text = TextCodec::Decode(bytes, "windows-31j");
    const auto source = std::make_shared<const SourceText>(text);

    Scanned scanned;
    Scan(scanned, switches, kind, source, true);
    for (const ProcedureItem &item : scanned.procedures.Items()) {
        if (item.node == kNoNode)
            continue;
        if (scanned.tree.Key(item.node) != item.key)
            __builtin_trap();
        // The body: the lines after the declaration up to the line that ends it, or to the end.
        const QLatin1StringView ending = EndingOf(item);
        const ProcedureBody body = scanned.tree.Body(item.node);
        const qsizetype first = item.lineNumber;
        const qsizetype end = body.IsEmpty() ? first : body.EndLine();
        if (!body.IsEmpty() && body.FirstLine() != first)
            __builtin_trap();
        for (qsizetype line = first; line < end; ++line) {
            if (EndsProcedure(source->Line(line), ending))
                __builtin_trap();
        }
        if (end < source->LineCount() && !EndsProcedure(source->Line(end), ending))
            __builtin_trap();
    }

    // The same text walked once, as a declarations-only load reads it.
    if (data[0] & 128) {
        Scanned once;
        Scan(once, switches, kind, std::make_shared<const SourceText>(text, SourceText::LineTable::Left), false);
        if (once.tree.Count() != scanned.tree.Count() || once.problems.size() != scanned.problems.size() ||
            once.procedures.Count() != scanned.procedures.Count())
            __builtin_trap();
        for (NodeIndex node = 0; node < scanned.tree.Count(); ++node) {
            if (once.tree.Key(node) != scanned.tree.Key(node) || once.tree.Text(node) != scanned.tree.Text(node))
                __builtin_trap();
        }
    }
    return 0;
}
