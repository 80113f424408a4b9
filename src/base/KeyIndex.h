#pragma once

#include <QHashFunctions>
#include <QStringView>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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

    // Four characters at a time, mixed by a multiplication, and the whole mixed once more at the
    // end so that the low bits that pick a slot depend on every character. Keys are short names,
    // hashed several times each in a load, where a general-purpose hash cost more than the rest of
    // the look-up. Seeded once per process, as Qt's own hashes are, so that no project file can
    // choose keys that all land together.
    static std::uint32_t HashOf(QStringView key)
    {
        static const std::uint64_t kSeed = QHashSeed::globalSeed() | 1;
        constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
        const char16_t *chars = key.utf16();
        const auto n = static_cast<std::size_t>(key.size());
        std::uint64_t h = kSeed ^ (n * kMultiplier);
        std::size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            std::uint64_t four;
            std::memcpy(&four, chars + i, sizeof four);
            h = (std::rotl(h, 23) ^ four) * kMultiplier;
        }
        if (i < n) {
            std::uint64_t rest = 0;
            std::memcpy(&rest, chars + i, (n - i) * sizeof(char16_t));
            h = (std::rotl(h, 23) ^ rest) * kMultiplier;
        }
        h ^= h >> 32;
        h *= kMultiplier;
        return static_cast<std::uint32_t>(h >> 32);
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
