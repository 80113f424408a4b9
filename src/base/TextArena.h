#pragma once

#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

// Texts kept side by side in blocks that never move, each handed out as a view that stays valid as
// long as the arena or a copy of it: the keys and texts of a hundred thousand declarations cost a
// few dozen allocations rather than two each. A copy shares the blocks written so far and writes
// what it keeps after that into blocks of its own, so neither ever writes where the other reads.
class TextArena final {
public:
    TextArena() = default;
    TextArena(const TextArena &other) : mBlocks(other.mBlocks) {}
    TextArena &operator=(const TextArena &other)
    {
        if (this != &other) {
            mBlocks = other.mBlocks;
            mFree = nullptr;
            mRoom = 0;
        }
        return *this;
    }
    TextArena(TextArena &&other) noexcept
        : mBlocks(std::move(other.mBlocks)), mFree(std::exchange(other.mFree, nullptr)),
          mRoom(std::exchange(other.mRoom, 0))
    {
    }
    TextArena &operator=(TextArena &&other) noexcept
    {
        mBlocks = std::move(other.mBlocks);
        mFree = std::exchange(other.mFree, nullptr);
        mRoom = std::exchange(other.mRoom, 0);
        return *this;
    }

    // A copy of the text in the arena.
    QStringView Keep(QStringView text) { return Keep(text, QStringView()); }
    // A copy of the two texts side by side, the second right after the first: a view of both.
    QStringView Keep(QStringView first, QStringView second);
    void Clear();

private:
    std::vector<std::shared_ptr<char16_t[]>> mBlocks;
    char16_t *mFree = nullptr; // where the next text goes in the last block
    qsizetype mRoom = 0;       // and how much of that block is left
};
