#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>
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
    template <typename Found> void FindNames(QStringView text, Found &&found)
    {
        BeginSearch();
        FindNamesIn(text, found);
    }
    // A search over a text that comes in pieces (the lines of a body): after BeginSearch, each
    // FindNamesIn reports the names of its piece that no earlier piece of the search had. No name
    // is found across two pieces, as none would be across a line end.
    void BeginSearch();
    template <typename Found> void FindNamesIn(QStringView piece, Found &&found)
    {
        FindNamesIn(piece, found, [](int) {});
    }
    // The same, and afterBlank(name number) besides for each occurrence of a name that stands
    // right after a blank in the piece (a name found so twice is reported twice).
    template <typename Found, typename AfterBlank>
    void FindNamesIn(QStringView piece, Found &&found, AfterBlank &&afterBlank);
    // Whether the last FindNames reported the name.
    bool WasFound(int name) const { return mSeen[static_cast<std::size_t>(name)] == mSearch; }

private:
    static constexpr std::int32_t kRoot = 0;
    static constexpr std::int32_t kNone = -1;
    // Symbols: 1.. for the code units that occur in some name, 0 for all others.
    using Symbol = std::uint32_t;

    std::int32_t Child(std::int32_t state, Symbol symbol) const;
    // The state after reading ch in state.
    std::int32_t Step(std::int32_t state, QChar ch) const;
    // The state where the longest name ending in state ends, or kNone.
    std::int32_t FirstNameAt(std::int32_t state) const;
    std::int32_t AddChild(std::int32_t state, Symbol symbol);
    std::int32_t NewState(Symbol symbol, std::int32_t nextSibling);

    std::vector<Symbol> mSymbolOf; // per code unit
    Symbol mSymbolCount = 0;

    // Trie states. While names are added each state keeps its edges in a list; Build packs them
    // into one array sorted by symbol, with the root's edges as a direct table. What one step
    // needs of a state sits together, and a state with a single edge (most of them: the tails
    // of names) holds that edge itself.
    struct Edge {
        Symbol symbol;
        std::int32_t next;
    };
    std::span<const Edge> EdgesOf(std::int32_t state) const;
    struct State {
        std::int32_t fail = kRoot;
        std::int32_t name = kNone;       // the name that ends here
        std::int32_t outputLink = kNone; // the nearest shorter suffix state where a name ends
        std::int32_t firstEdge = 0;      // into mEdges
        std::int32_t edgeCount = 0;
        std::int32_t onlyNext = kNone; // the edge of a state with exactly one
        Symbol onlySymbol = 0;
    };
    // While names are added: each state's children as a list, the root's by symbol.
    struct BuildLinks {
        std::int32_t firstChild = kNone;
        std::int32_t nextSibling = kNone;
        Symbol symbol = 0; // of the edge into the state
    };
    std::vector<BuildLinks> mBuildLinks;
    std::vector<std::int32_t> mBuildRootChild; // per symbol
    std::vector<State> mStates;
    std::vector<Edge> mEdges;
    std::vector<std::int32_t> mRootNext;   // per symbol
    std::vector<std::uint32_t> mSeen;      // per name: the search that last reported it
    std::vector<std::int32_t> mNameLength; // per name, in code units
    std::uint32_t mSearch = 0;
    bool mBuilt = false;
    int mNameCount = 0;
    std::int32_t mEmptyName = kNone;
};

inline std::int32_t NameAutomaton::Child(std::int32_t state, Symbol symbol) const
{
    if (state == kRoot)
        return mRootNext[symbol];
    const State &s = mStates[static_cast<std::size_t>(state)];
    if (s.edgeCount <= 1)
        return s.onlySymbol == symbol ? s.onlyNext : kNone;
    const Edge *begin = mEdges.data() + s.firstEdge;
    const Edge *end = begin + s.edgeCount;
    if (s.edgeCount <= 8) {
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

inline void NameAutomaton::BeginSearch()
{
    Q_ASSERT(mBuilt);
    if (++mSearch == 0) {
        std::fill(mSeen.begin(), mSeen.end(), 0u);
        mSearch = 1;
    }
}

inline std::int32_t NameAutomaton::Step(std::int32_t state, QChar ch) const
{
    const Symbol symbol = mSymbolOf[ch.unicode()];
    if (symbol == 0)
        return kRoot; // no name holds this code unit
    std::int32_t next = Child(state, symbol);
    while (next == kNone) {
        state = mStates[static_cast<std::size_t>(state)].fail;
        next = Child(state, symbol);
    }
    return next;
}

inline std::int32_t NameAutomaton::FirstNameAt(std::int32_t state) const
{
    const State &reached = mStates[static_cast<std::size_t>(state)];
    return reached.name != kNone ? state : reached.outputLink;
}

template <typename Found, typename AfterBlank>
void NameAutomaton::FindNamesIn(QStringView piece, Found &&found, AfterBlank &&afterBlank)
{
    // Of the names that end at one place, each shorter one is a suffix of a longer one, so only the
    // longest can stand right after a blank, unless a name holds a blank itself.
    const bool blankInNames = mSymbolOf[u' '] != 0;
    std::int32_t state = kRoot;
    for (qsizetype end = 1; end <= piece.size(); ++end) {
        state = Step(state, piece[end - 1]);
        const std::int32_t longest = FirstNameAt(state);
        for (std::int32_t at = longest; at != kNone;
             at = blankInNames ? mStates[static_cast<std::size_t>(at)].outputLink : kNone) {
            const std::int32_t name = mStates[static_cast<std::size_t>(at)].name;
            const qsizetype start = end - mNameLength[static_cast<std::size_t>(name)];
            if (start > 0 && piece[start - 1] == u' ')
                afterBlank(static_cast<int>(name));
        }
        // Report the names ending here. A name seen before in this text had its shorter suffix
        // names reported with it, so the walk stops there.
        for (std::int32_t at = longest; at != kNone;) {
            const State &s = mStates[static_cast<std::size_t>(at)];
            auto &seen = mSeen[static_cast<std::size_t>(s.name)];
            if (seen == mSearch)
                break;
            seen = mSearch;
            found(static_cast<int>(s.name));
            at = s.outputLink;
        }
    }
}
