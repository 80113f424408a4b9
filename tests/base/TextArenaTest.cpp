// The arena that keeps the tree's keys and texts: what it hands out (one text, or two side by
// side) stays as it was written however much is kept after it, by the arena or by copies of it,
// and after moves.

#include "base/TextArena.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A text of that many characters, different for every seed.
QString TextOf(int size, int seed)
{
    QString text(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        text[i] = QChar(static_cast<char16_t>(u'a' + (seed + i) % 26 + (i % 7 == 0 ? 0x3000 : 0)));
    return text;
}

struct Kept {
    QStringView view;
    QString expected;
};

void ExpectUnchanged(const std::vector<Kept> &kept, const char *when)
{
    for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i].view.toString(), kept[i].expected) << when << ": text " << i;
}

} // namespace

TEST(TextArena, KeptTextsStayAsWrittenAcrossBlocksCopiesAndMoves)
{
    // Sizes by kind: empty, short, exactly and just over a quarter block (kept on their own), and
    // larger than a whole block.
    const int sizes[] = {0, 1, 37, 4095, 4096, 4097, 20000, 16384, 3};
    TextArena arena;
    std::vector<Kept> kept;
    for (int round = 0; round < 40; ++round) {
        const int size = sizes[round % std::size(sizes)];
        const QString text = TextOf(size, round);
        if (round % 2 == 0) {
            kept.push_back({arena.Keep(text), text});
            continue;
        }
        // Two texts kept side by side read as one: split at the start, in the middle, at the end.
        const int cut = round % 3 == 0 ? 0 : round % 3 == 1 ? size / 2 : size;
        kept.push_back({arena.Keep(QStringView(text).first(cut), QStringView(text).sliced(cut)), text});
    }
    ExpectUnchanged(kept, "kept");

    // A copy and the original each keep more: neither writes over what the other handed out.
    std::optional<TextArena> copy(arena);
    std::vector<Kept> keptByCopy = kept;
    for (int round = 0; round < 40; ++round) {
        const QString mine = TextOf(sizes[round % std::size(sizes)], 100 + round);
        const QString theirs = TextOf(sizes[(round + 3) % std::size(sizes)], 200 + round);
        kept.push_back({arena.Keep(mine), mine});
        keptByCopy.push_back({copy->Keep(theirs), theirs});
    }
    ExpectUnchanged(kept, "original after both kept more");
    ExpectUnchanged(keptByCopy, "copy after both kept more");

    // The original gone, the copy's texts (some in blocks they shared) remain.
    arena.Clear();
    ExpectUnchanged(keptByCopy, "copy after the original was cleared");

    // Moved, and both the moved-from arena and the new one keep more: no text is written over.
    TextArena moved(std::move(*copy));
    const QString byMovedFrom = TextOf(100, 7);
    const Kept movedFromKept{copy->Keep(byMovedFrom), byMovedFrom};
    const QString after = TextOf(50, 9);
    keptByCopy.push_back({moved.Keep(after), after});
    keptByCopy.push_back(movedFromKept);
    ExpectUnchanged(keptByCopy, "after the move");
}
