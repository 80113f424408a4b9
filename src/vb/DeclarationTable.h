#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

// Declarations under 64-bit keys (where they are declared and their name's number): for each key
// a chain of entries in one array, in the order they were entered, found through an open-addressed
// table of keys. A hash map of vectors cost about a hundred bytes a declaration; a project of a
// million constants enters two million.
class DeclarationTable final {
    struct Entry {
        std::int32_t declaration;
        std::int32_t next; // the key's next entry, or -1
    };

public:
    // The declarations entered under one key, in order.
    class Chain final {
    public:
        class Iterator final {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = std::int32_t;
            using difference_type = std::ptrdiff_t;
            using pointer = const std::int32_t *;
            using reference = std::int32_t;
            Iterator() = default;
            Iterator(const std::vector<Entry> *entries, std::int32_t at) : mEntries(entries), mAt(at) {}
            std::int32_t operator*() const { return (*mEntries)[static_cast<std::size_t>(mAt)].declaration; }
            Iterator &operator++()
            {
                mAt = (*mEntries)[static_cast<std::size_t>(mAt)].next;
                return *this;
            }
            Iterator operator++(int)
            {
                Iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const Iterator &other) const { return mAt == other.mAt; }

        private:
            const std::vector<Entry> *mEntries = nullptr;
            std::int32_t mAt = -1;
        };
        Chain(const std::vector<Entry> &entries, std::int32_t head) : mEntries(&entries), mHead(head) {}
        Iterator begin() const { return {mEntries, mHead}; }
        Iterator end() const { return {mEntries, -1}; }
        std::int32_t front() const { return *begin(); }

    private:
        const std::vector<Entry> *mEntries;
        std::int32_t mHead;
    };

    void Enter(std::uint64_t key, std::int32_t declaration)
    {
        if ((mUsed + 1) * 2 > mSlots.size())
            Grow();
        Slot &slot = mSlots[SlotOf(key)];
        const auto entry = static_cast<std::int32_t>(mEntries.size());
        mEntries.push_back({declaration, -1});
        if (slot.head < 0) {
            slot.key = key;
            slot.head = entry;
            ++mUsed;
        } else {
            mEntries[static_cast<std::size_t>(slot.tail)].next = entry;
        }
        slot.tail = entry;
    }

    std::optional<Chain> Find(std::uint64_t key) const
    {
        if (mSlots.empty())
            return std::nullopt;
        const Slot &slot = mSlots[SlotOf(key)];
        if (slot.head < 0)
            return std::nullopt;
        return Chain(mEntries, slot.head);
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::int32_t head = -1;
        std::int32_t tail = -1;
    };

    static std::uint64_t Mix(std::uint64_t key)
    {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return key;
    }

    // The slot that holds the key, or the empty one where it would go.
    std::size_t SlotOf(std::uint64_t key) const
    {
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t at = Mix(key) & mask;; at = (at + 1) & mask) {
            if (mSlots[at].head < 0 || mSlots[at].key == key)
                return at;
        }
    }

    void Grow()
    {
        std::vector<Slot> old = std::move(mSlots);
        mSlots.assign(std::max<std::size_t>(64, old.size() * 2), Slot());
        for (const Slot &slot : old) {
            if (slot.head >= 0)
                mSlots[SlotOf(slot.key)] = slot;
        }
    }

    std::vector<Entry> mEntries;
    std::vector<Slot> mSlots;
    std::size_t mUsed = 0; // keys
};
