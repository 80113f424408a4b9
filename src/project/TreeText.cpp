#include "project/TreeText.h"

#include "base/CharScan.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

void VisitInDisplayOrder(const ProjectTree &tree, const std::function<void(NodeIndex)> &visit)
{
    if (tree.Count() == 0)
        return;
    std::vector<NodeIndex> stack;
    const ChildRange roots = tree.Roots();
    for (std::size_t i = roots.size(); i-- > 0;)
        stack.push_back(roots[i]);
    while (!stack.empty()) {
        const NodeIndex node = stack.back();
        stack.pop_back();
        visit(node);
        const ChildRange children = tree.Children(node);
        for (std::size_t i = children.size(); i-- > 0;)
            stack.push_back(children[i]);
    }
}

void WriteTreeLines(const ProjectTree &tree, const std::function<void(QStringView)> &write)
{
    if (tree.Count() == 0)
        return;
    std::array<QString, kImageKeyCount + 1> imageNames;
    for (int i = 0; i < kImageKeyCount; ++i)
        imageNames[static_cast<std::size_t>(i)] = ImageKeyName(static_cast<ImageKey>(i));

    // A call node's key is its parent's key, "@" and its target's key: the key of the node being
    // written stays in one buffer, and a child's key is made by cutting the buffer back to its
    // parent's key and appending. Each stack entry remembers the length of its parent's key and
    // which plain key the buffer started from then; should another node that is no call node
    // have been written since (it cannot be in a loaded tree), the key is made afresh.
    struct Entry {
        NodeIndex node;
        std::size_t parentKeyLength;
        std::uint32_t generation;
    };
    std::uint32_t generation = 0;
    std::vector<Entry> stack;
    const ChildRange roots = tree.Roots();
    for (std::size_t i = roots.size(); i-- > 0;)
        stack.push_back({roots[i], 0, 0});
    std::u16string key;
    const auto appendToKey = [&key](QStringView part) {
        key.append(part.utf16(), static_cast<std::size_t>(part.size()));
    };
    PieceWriter out(write);
    while (!stack.empty()) {
        const Entry entry = stack.back();
        stack.pop_back();
        const NodeIndex node = entry.node;
        if (!tree.IsCallNode(node)) {
            ++generation;
            key.clear();
            appendToKey(tree.OwnKey(node));
        } else if (entry.generation == generation) {
            key.resize(entry.parentKeyLength);
            key += u'@';
            appendToKey(tree.OwnKey(node));
        } else {
            QString whole;
            tree.AppendKey(node, whole);
            key.clear();
            appendToKey(whole);
        }
        out.AppendNumber(tree.Level(node));
        out.Append(u'\t');
        out.Append(QStringView(key.data(), static_cast<qsizetype>(key.size())));
        out.Append(u'\t');
        tree.ForEachTextPiece(node, [&out](QStringView piece) { out.Append(piece); });
        out.Append(u'\t');
        const auto image = static_cast<std::size_t>(tree.Image(node));
        out.Append(imageNames[std::min<std::size_t>(image, kImageKeyCount)]);
        out.EndLine();
        const ChildRange children = tree.Children(node);
        for (std::size_t i = children.size(); i-- > 0;)
            stack.push_back({children[i], key.size(), generation});
    }
    out.Flush();
}

QString FormatTreeLines(const ProjectTree &tree)
{
    QString text;
    WriteTreeLines(tree, [&text](QStringView piece) { text += piece; });
    return text;
}

QString FormatTreeLine(const ProjectTree &tree, NodeIndex node)
{
    return QString::number(tree.Level(node)) + u'\t' + tree.Key(node) + u'\t' + tree.Text(node) + u'\t' +
           ImageKeyName(tree.Image(node)) + u'\n';
}

std::int64_t Utf8Size(QStringView text)
{
    std::int64_t bytes = 0;
    const qsizetype n = text.size();
    const char16_t *data = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        // Most text is runs of ASCII, a byte a character.
        const qsizetype ascii = CharScan::FindNonAscii(data, i, n);
        bytes += ascii - i;
        i = ascii;
        if (i == n)
            break;
        const char16_t c = data[i];
        if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(data[i + 1])) {
            bytes += 4;
            ++i;
        } else if (QChar::isSurrogate(c)) {
            bytes += 1; // written as "?"
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

namespace {

int DecimalDigits(int number)
{
    int digits = number < 0 ? 2 : 1; // the sign
    for (number = number < 0 ? -(number / 10) : number / 10; number > 0; number /= 10)
        ++digits;
    return digits;
}

// The size of the lines WriteTreeLines writes, each text measured by measure: its bytes in UTF-8,
// or a bound of them.
template <typename Measure>
std::int64_t LinesSize(const ProjectTree &tree, const std::function<bool(NodeIndex)> &chosen, const Measure &measure)
{
    if (tree.Count() == 0)
        return 0;
    std::array<std::int64_t, kImageKeyCount + 1> imageBytes{};
    for (int i = 0; i < kImageKeyCount; ++i)
        imageBytes[static_cast<std::size_t>(i)] = measure(ImageKeyName(static_cast<ImageKey>(i)));

    // A call node's key and text are its target's key and text (with or without the member), so
    // they are measured once per target; targets are procedure nodes, made before the call nodes.
    struct Measured {
        std::int64_t key = -1;
        std::int64_t text[2] = {-1, -1};
    };
    std::vector<Measured> targets;
    const auto textBytes = [&tree, &measure](NodeIndex node) {
        std::int64_t bytes = 0;
        tree.ForEachTextPiece(node, [&bytes, &measure](QStringView piece) { bytes += measure(piece); });
        return bytes;
    };

    struct Entry {
        NodeIndex node;
        std::int64_t parentKeyBytes;
    };
    std::vector<Entry> stack;
    const ChildRange roots = tree.Roots();
    for (std::size_t i = roots.size(); i-- > 0;)
        stack.push_back({roots[i], 0});
    std::int64_t total = 0;
    while (!stack.empty()) {
        const Entry entry = stack.back();
        stack.pop_back();
        const NodeIndex node = entry.node;
        std::int64_t keyBytes = 0;
        std::int64_t lineTextBytes = 0;
        const bool wanted = !chosen || chosen(node);
        if (!tree.IsCallNode(node)) {
            keyBytes = measure(tree.OwnKey(node));
            if (wanted)
                lineTextBytes = textBytes(node);
        } else {
            const auto target = static_cast<std::size_t>(tree.Target(node));
            if (target >= targets.size())
                targets.resize(target + 1);
            Measured &measured = targets[target];
            if (measured.key < 0)
                measured.key = measure(tree.OwnKey(node));
            keyBytes = entry.parentKeyBytes + 1 + measured.key;
            if (wanted) {
                std::int64_t &text = measured.text[tree.ShowsMember(node) ? 1 : 0];
                if (text < 0)
                    text = textBytes(node);
                lineTextBytes = text;
            }
        }
        if (wanted) {
            const auto image = std::min<std::size_t>(static_cast<std::size_t>(tree.Image(node)), kImageKeyCount);
            // level TAB key TAB text TAB image LF
            total += DecimalDigits(tree.Level(node)) + 1 + keyBytes + 1 + lineTextBytes + 1 + imageBytes[image] + 1;
        }
        const ChildRange children = tree.Children(node);
        for (std::size_t i = children.size(); i-- > 0;)
            stack.push_back({children[i], keyBytes});
    }
    return total;
}

} // namespace

std::int64_t TreeLinesSize(const ProjectTree &tree, const std::function<bool(NodeIndex)> &chosen)
{
    return LinesSize(tree, chosen, [](QStringView text) { return Utf8Size(text); });
}

std::int64_t TreeLinesMostSize(const ProjectTree &tree)
{
    // No UTF-16 unit takes more than three bytes of UTF-8 (a surrogate pair, two units, takes four).
    return LinesSize(tree, {}, [](QStringView text) { return 3 * static_cast<std::int64_t>(text.size()); });
}
