#include "base/TextArena.h"

#include <cstring>

namespace {

// Characters in a block: a few pages, so that a small project's tree costs little.
constexpr qsizetype kBlockSize = 16 * 1024;

} // namespace

QStringView TextArena::Keep(QStringView first, QStringView second)
{
    const qsizetype n = first.size() + second.size();
    if (n == 0)
        return QStringView(u"", 0);
    char16_t *at = nullptr;
    if (n <= mRoom) {
        at = mFree;
        mFree += n;
        mRoom -= n;
    } else if (n > kBlockSize / 4) {
        // A long text gets a block of its own, and the last block keeps its room.
        mBlocks.emplace_back(new char16_t[static_cast<std::size_t>(n)]);
        at = mBlocks.back().get();
    } else {
        mBlocks.emplace_back(new char16_t[kBlockSize]);
        at = mBlocks.back().get();
        mFree = at + n;
        mRoom = kBlockSize - n;
    }
    // An empty view may have no characters at all to copy from.
    if (!first.isEmpty())
        std::memcpy(at, first.utf16(), static_cast<std::size_t>(first.size()) * sizeof(char16_t));
    if (!second.isEmpty())
        std::memcpy(at + first.size(), second.utf16(), static_cast<std::size_t>(second.size()) * sizeof(char16_t));
    return QStringView(at, n);
}

void TextArena::Clear()
{
    mBlocks.clear();
    mFree = nullptr;
    mRoom = 0;
}
