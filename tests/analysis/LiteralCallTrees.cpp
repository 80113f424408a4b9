/*
 * Expands call trees the simple way, by plain substring search in stored bodies, and gives a
 * helper that reports the first node where two trees differ. LiteralPass is handed to
 * RunExpansionPass with its two build methods. Each method adds call nodes through Add, which
 * stops once the tree holds maxNodes nodes and remembers that it stopped.
 */
#include "LiteralCallTrees.h"

#include "analysis/CallTrees.h"

namespace {

class LiteralPass final {
public:
    LiteralPass(ExpansionTarget &target, const ExpansionOptions &options)
        : mTree(target.tree), mProcedures(target.procedures), mMaxNodes(options.maxNodes)
    {
    }

    // Only a target with a body is scanned. A listed procedure whose full key occurs in the body
    // becomes a qualified call. Otherwise, a procedure with a different name becomes a bare call
    // if a blank followed by its name occurs in the body, but only if it is in the target's member
    // or is not PRIVATE.
    void BuildCallTree(NodeIndex p)
    {
        const NodeIndex t = mTree.Target(p);
        const QString body = mTree.Tag(t);
        if (body.isEmpty())
            return;
        const QString targetKey = mTree.Key(t);
        // For the key "modA.Calc" this gives "Calc". A key without a dot is kept whole, because
        // indexOf returns -1 and mid(0) is the whole string.
        const QString targetName = targetKey.mid(targetKey.indexOf(u'.') + 1);
        const QString targetMember = mTree.Key(mTree.Parent(t));
        for (const ProcedureItem &li : mProcedures.Items()) {
            const NodeIndex n = mTree.Find(li.key);
            // Listed procedures that have no tree node are skipped.
            if (n == kNoNode)
                continue;
            if (body.contains(li.key))
                Add(p, n, false);
            else if (targetName != li.name && (targetMember == li.member || li.scope != QLatin1String("PRIVATE")) &&
                     body.contains(u' ' + li.name))
                Add(p, n, true);
        }
    }

    // The reverse search: every other listed procedure whose body holds the target's key, or its
    // bare name, becomes a caller. Unlike BuildCallTree, the bare name needs no blank before it.
    // The target itself must have a body and be in the list.
    void BuildCallerTree(NodeIndex p)
    {
        const NodeIndex t = mTree.Target(p);
        if (mTree.Tag(t).isEmpty())
            return;
        const QString targetKey = mTree.Key(t);
        const int l0Index = mProcedures.IndexOf(targetKey);
        if (l0Index < 0)
            return;
        const ProcedureItem &l0 = mProcedures.At(l0Index);
        const QString targetName = targetKey.mid(targetKey.indexOf(u'.') + 1);
        for (const ProcedureItem &li : mProcedures.Items()) {
            if (li.key == l0.key)
                continue;
            const NodeIndex n = mTree.Find(li.key);
            if (n == kNoNode)
                continue;
            const QString body = mTree.Tag(n);
            if (body.contains(targetKey))
                Add(p, n, false);
            else if (li.name != l0.name && (li.member == l0.member || l0.scope != QLatin1String("PRIVATE")) &&
                     body.contains(targetName))
                Add(p, n, true);
        }
    }

    bool WasCut() const { return mCut; }

private:
    void Add(NodeIndex parent, NodeIndex procedure, bool bare)
    {
        // The limit is checked before adding, so the tree never grows past maxNodes through this
        // pass.
        if (mTree.Count() >= mMaxNodes) {
            mCut = true;
            return;
        }
        mTree.AddCallNode(parent, procedure, bare);
    }

    ProjectTree &mTree;
    const ProcedureList &mProcedures;
    std::int64_t mMaxNodes;
    bool mCut = false;
};

} // namespace

bool ExpandCallTreesLiterally(ExpansionTarget &target, const ExpansionOptions &options)
{
    LiteralPass pass(target, options);
    return RunExpansionPass(target, options, pass);
}

// Walks both trees index by index and describes the first node whose parent, image, level, depth,
// key or text differ. Returns an empty string when the trees match.
QString DescribeTreeDifference(const ProjectTree &expected, const ProjectTree &actual)
{
    const auto describe = [](const ProjectTree &tree, NodeIndex i) {
        return QStringLiteral("#%1 parent %2 key %3 text %4 image %5 level %6 depth %7")
            .arg(i)
            .arg(tree.Parent(i))
            .arg(tree.Key(i), tree.Text(i), ImageKeyName(tree.Image(i)))
            .arg(tree.Level(i))
            .arg(tree.Depth(i));
    };
    const NodeIndex count = std::min(expected.Count(), actual.Count());
    for (NodeIndex i = 0; i < count; ++i) {
        const bool same = expected.Parent(i) == actual.Parent(i) && expected.Image(i) == actual.Image(i) &&
                          expected.Level(i) == actual.Level(i) && expected.Depth(i) == actual.Depth(i) &&
                          expected.Key(i) == actual.Key(i) && expected.Text(i) == actual.Text(i);
        if (!same)
            return QStringLiteral("expected %1\n  actual %2").arg(describe(expected, i), describe(actual, i));
    }
    // A difference in node count is reported only after every shared index has matched.
    if (expected.Count() != actual.Count())
        return QStringLiteral("expected %1 nodes, actual %2").arg(expected.Count()).arg(actual.Count());
    return QString();
}
