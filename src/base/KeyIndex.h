#pragma once

#include <QHashFunctions>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <vector>

// An index from keys to the numbers of the entries that hold them (a tree's nodes, a list's
// items): the keys stay in the entries, and the index keeps only each key's hash and its entry's
// number. Open addressing over a power-of-two table at most half full; growing moves the hashes and
// never reads a key again, which in a load of tens of thousands of declarations lie all over
// memory. Entries are never removed one by one.
class KeyIndex final {
public:
    static constexpr std::int32_t kNone = -1;

    // The entry with the key, or kNone; keyOf(entry) is an entry's key.
    template <typename KeyOf> std::int32_t Find(QStringView key, const KeyOf &keyOf) const
    {
        return mSlots.empty() ? kNone : mSlots[SlotOf(key, HashOf(key), keyOf)].entry;
    }

    // Files entry under its key unless an entry has that key already: true when filed.
    template <typename KeyOf> bool Insert(QStringView key, std::int32_t entry, const KeyOf &keyOf)
    {
        if (2 * (static_cast<std::size_t>(mCount) + 1) > mSlots.size())
            Grow();
        const std::uint32_t hash = HashOf(key);
        Slot &slot = mSlots[SlotOf(key, hash, keyOf)];
        if (slot.entry != kNone)
            return false;
        slot = {hash, entry};
        ++mCount;
        return true;
    }

    void Clear()
    {
        mSlots.clear();
        mCount = 0;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::int32_t entry = kNone;
    };

    // Seeded as Qt's own hashes are.
    static std::uint32_t HashOf(QStringView key)
    {
        return static_cast<std::uint32_t>(qHash(key, QHashSeed::globalSeed()));
    }

    // The slot that holds the key, or the empty one where it would go.
    template <typename KeyOf> std::size_t SlotOf(QStringView key, std::uint32_t hash, const KeyOf &keyOf) const
    {
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot &slot = mSlots[at];
            if (slot.entry == kNone || (slot.hash == hash && keyOf(slot.entry) == key))
                return at;
        }
    }

    void Grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(64, mSlots.size() * 2));
        old.swap(mSlots);
        const std::size_t mask = mSlots.size() - 1;
        for (const Slot &slot : old) {
            if (slot.entry == kNone)
                continue;
            std::size_t at = slot.hash & mask;
            while (mSlots[at].entry != kNone)
                at = (at + 1) & mask;
            mSlots[at] = slot;
        }
    }

    std::vector<Slot> mSlots;
    std::int32_t mCount = 0;
};
