/*
 * Turns the project's unused declaration nodes into rows shaped like the procedure list's, keeping
 * their order. For each node it takes the parent member's key, cuts the member prefix off the node
 * key to get the name, and derives the scope from the declaration's first word and its image. It
 * also walks up to the tree root to find which loaded project holds the node. Rows are unique by
 * key: the first node with a given key keeps its row.
 */
#include "load/UnusedDeclarationRows.h"

#include "project/ImageKey.h"

#include <QSet>

namespace {

// The scope a declaration has: its scope word, else what Visual Basic gives one without it (a
// constant is private, a Type, Enum or Declare public).
QString ScopeOf(const QString &text, ImageKey image)
{
    // Only the first space-separated word counts. "Public Const A = 1" gives PUBLIC, "Const A = 1"
    // with a Const image gives PRIVATE, and "Type Point" with a Type image falls through to
    // PUBLIC.
    const QString word = text.section(u' ', 0, 0).toUpper();
    if (word == QLatin1String("PUBLIC") || word == QLatin1String("GLOBAL"))
        return QStringLiteral("PUBLIC");
    if (word == QLatin1String("PRIVATE") || word == QLatin1String("DIM") || image == ImageKey::Const ||
        image == ImageKey::Private || image == ImageKey::Dim)
        return QStringLiteral("PRIVATE");
    return QStringLiteral("PUBLIC");
}

} // namespace

std::vector<ProcedureItem> UnusedDeclarationRows(const LoadedProject &project)
{
    const ProjectTree &tree = project.tree;
    std::vector<ProcedureItem> rows;
    rows.reserve(project.unusedDeclarations.size());
    // One row per key, as in the procedure list.
    QSet<QString> keys;
    for (const NodeIndex node : project.unusedDeclarations) {
        const NodeIndex member = tree.Parent(node);
        ProcedureItem item;
        item.key = tree.Key(node);
        item.member = tree.Key(member);
        // With member "Module1" and key "Module1.Total" the name is "Total"; a key without that
        // prefix is used whole.
        item.name = item.key.startsWith(item.member + u'.') ? item.key.mid(item.member.size() + 1) : item.key;
        item.line = tree.Text(node);
        item.scope = ScopeOf(item.line, tree.Image(node));
        item.kind = ImageKeyName(tree.Image(node));
        item.lineNumber = project.sources.lines.Of(node);
        item.node = node;
        // If no project root matches, item.project keeps its default; if several match, the last
        // index wins.
        NodeIndex root = member;
        while (tree.IsValid(tree.Parent(root)))
            root = tree.Parent(root);
        for (std::size_t part = 0; part < project.projects.size(); ++part) {
            if (project.projects[part].root == root)
                item.project = static_cast<int>(part);
        }
        // A later node whose key is already in the set is dropped.
        if (!keys.contains(item.key)) {
            keys.insert(item.key);
            rows.push_back(std::move(item));
        }
    }
    return rows;
}
