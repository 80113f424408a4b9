#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// Finds which of many names occur in a text, in one pass over the text (an Aho-Corasick
// automaton over UTF-16 code units). Matching is exact and case-sensitive and counts a name inside
// a longer word, as a plain substring search does.
class NameAutomaton final {
public:
    NameAutomaton();

    // Adds a name and returns its number; a name added again keeps its first number. The empty
    // name gets a number too but is never reported: every text contains it.
    int AddName(QStringView name);
    int NameCount() const { return mNameCount; }
    // Prepares the automaton after the last AddName.
    void Build();

    // Calls found(name number) once for each distinct name that occurs in text, in the order of
    // first occurrence (by where the occurrence ends).
    template <typename Found>
    void FindNames(QStringView text, Found &&found);
    // Whether the last FindNames reported the name.
    bool WasFound(int name) const { return mSeen[static_cast<std::size_t>(name)] == mSearch; }

private:
    static constexpr std::int32_t kRoot = 0;
    static constexpr std::int32_t kNone = -1;

    std::int32_t Child(std::int32_t state, std::uint16_t symbol) const;
    std::int32_t AddChild(std::int32_t state, std::uint16_t symbol);
    std::uint16_t SymbolOf(char16_t unit) const { return mSymbolOf[unit]; }

    // Symbols: 1.. for the code units that occur in some name, 0 for all others.
    std::vector<std::uint16_t> mSymbolOf;
    std::uint16_t mSymbolCount = 0;

    // Trie states. While names are added each state keeps its edges in a list; Build packs them
    // into one array, sorted by symbol, with the root's edges as a direct table.
    struct Edge {
        std::uint16_t symbol;
        std::int32_t next;
    };
    std::vector<std::vector<Edge>> mBuildEdges;
    std::vector<std::int32_t> mFirstEdge;  // per state, into mEdges; one past the last state too
    std::vector<Edge> mEdges;
    std::vector<std::int32_t> mRootNext;  // per symbol
    std::vector<std::int32_t> mFail;
    std::vector<std::int32_t> mName;        // the name that ends at the state, or kNone
    std::vector<std::int32_t> mOutputLink;  // the nearest shorter suffix state where a name ends
    int mNameCount = 0;
    std::int32_t mEmptyName = kNone;
    std::vector<std::uint32_t> mSeen;  // per name: the search that last reported it
    std::uint32_t mSearch = 0;
    bool mBuilt = false;
};

inline std::int32_t NameAutomaton::Child(std::int32_t state, std::uint16_t symbol) const
{
    if (state == kRoot)
        return mRootNext[symbol];
    const Edge *begin = mEdges.data() + mFirstEdge[state];
    const Edge *end = mEdges.data() + mFirstEdge[state + 1];
    if (end - begin <= 8) {
        for (const Edge *e = begin; e != end; ++e) {
            if (e->symbol == symbol)
                return e->next;
        }
        return kNone;
    }
    while (begin < end) {
        const Edge *mid = begin + (end - begin) / 2;
        if (mid->symbol < symbol)
            begin = mid + 1;
        else if (mid->symbol > symbol)
            end = mid;
        else
            return mid->next;
    }
    return kNone;
}

template <typename Found>
void NameAutomaton::FindNames(QStringView text, Found &&found)
{
    Q_ASSERT(mBuilt);
    if (++mSearch == 0) {
        std::fill(mSeen.begin(), mSeen.end(), 0u);
        mSearch = 1;
    }
    std::int32_t state = kRoot;
    for (const QChar ch : text) {
        const std::uint16_t symbol = SymbolOf(ch.unicode());
        if (symbol == 0) {
            state = kRoot;  // no name holds this code unit
            continue;
        }
        std::int32_t next = Child(state, symbol);
        while (next == kNone) {
            state = mFail[state];
            next = Child(state, symbol);
        }
        state = next;
        // Report the names ending here. A name seen before in this text had its shorter suffix
        // names reported with it, so the walk stops there.
        for (std::int32_t at = mName[state] != kNone ? state : mOutputLink[state]; at != kNone;
             at = mOutputLink[at]) {
            const std::int32_t name = mName[at];
            if (mSeen[name] == mSearch)
                break;
            mSeen[name] = mSearch;
            found(name);
        }
    }
}
