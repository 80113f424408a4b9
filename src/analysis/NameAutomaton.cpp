/*
 * Builds the automaton in two phases. AddName grows a trie whose children are sibling lists plus a
 * root table by symbol; Build then packs each state's edges into one sorted array, fills the
 * direct root table and computes failure and output links breadth first. Build drops the
 * build-time lists, so AddName must not follow it, and the header's search methods read only the
 * packed edges, the links and mSeen.
 */
#include "analysis/NameAutomaton.h"

#include <algorithm>

// One symbol slot per UTF-16 code unit, each 0 until a name uses that unit; state 0 is the root.
NameAutomaton::NameAutomaton() : mSymbolOf(0x10000, 0)
{
    mStates.emplace_back();
    mBuildLinks.emplace_back();
    mBuildRootChild.push_back(kNone); // symbol 0 stands for no code unit of a name
}

std::int32_t NameAutomaton::AddChild(std::int32_t state, Symbol symbol)
{
    if (state == kRoot) {
        if (mBuildRootChild[symbol] == kNone)
            mBuildRootChild[symbol] = NewState(symbol, kNone);
        return mBuildRootChild[symbol];
    }
    for (std::int32_t child = mBuildLinks[static_cast<std::size_t>(state)].firstChild; child != kNone;
         child = mBuildLinks[static_cast<std::size_t>(child)].nextSibling) {
        if (mBuildLinks[static_cast<std::size_t>(child)].symbol == symbol)
            return child;
    }
    // New children go to the head of the sibling list, so the lists run in reverse order of
    // addition; Build sorts them.
    const std::int32_t child = NewState(symbol, mBuildLinks[static_cast<std::size_t>(state)].firstChild);
    mBuildLinks[static_cast<std::size_t>(state)].firstChild = child;
    return child;
}

std::int32_t NameAutomaton::NewState(Symbol symbol, std::int32_t nextSibling)
{
    const auto state = static_cast<std::int32_t>(mStates.size());
    mStates.emplace_back();
    mBuildLinks.push_back({kNone, nextSibling, symbol});
    return state;
}

int NameAutomaton::AddName(QStringView name)
{
    Q_ASSERT(!mBuilt);
    std::int32_t state = kRoot;
    for (const QChar ch : name) {
        // A code unit gets the next symbol the first time any name uses it, and the root table
        // gets a slot for that symbol.
        Symbol &symbol = mSymbolOf[ch.unicode()];
        if (symbol == 0) {
            symbol = ++mSymbolCount;
            mBuildRootChild.push_back(kNone);
        }
        state = AddChild(state, symbol);
    }
    if (state == kRoot) {
        // The empty name has no state of its own.
        if (mEmptyName == kNone) {
            mEmptyName = mNameCount++;
            mNameLength.push_back(0);
        }
        return mEmptyName;
    }
    // Reaching the same final state again means the same name, so the name keeps its first number.
    std::int32_t &number = mStates[static_cast<std::size_t>(state)].name;
    if (number == kNone) {
        number = mNameCount++;
        mNameLength.push_back(static_cast<std::int32_t>(name.size()));
    }
    return number;
}

void NameAutomaton::Build()
{
    Q_ASSERT(!mBuilt);
    const std::size_t states = mStates.size();
    mEdges.clear();
    mEdges.reserve(states);
    std::vector<Edge> edges;
    for (std::size_t s = 0; s < states; ++s) {
        edges.clear();
        if (s == kRoot) {
            for (std::size_t symbol = 1; symbol < mBuildRootChild.size(); ++symbol) {
                if (mBuildRootChild[symbol] != kNone)
                    edges.push_back({static_cast<Symbol>(symbol), mBuildRootChild[symbol]});
            }
        } else {
            for (std::int32_t child = mBuildLinks[s].firstChild; child != kNone;
                 child = mBuildLinks[static_cast<std::size_t>(child)].nextSibling)
                edges.push_back({mBuildLinks[static_cast<std::size_t>(child)].symbol, child});
            std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.symbol < b.symbol; });
        }
        State &state = mStates[s];
        state.firstEdge = static_cast<std::int32_t>(mEdges.size());
        state.edgeCount = static_cast<std::int32_t>(edges.size());
        // A lone edge is copied into the state for Child's fast path. States with no edges keep
        // onlySymbol 0, which no searched symbol equals.
        if (edges.size() == 1) {
            state.onlySymbol = edges.front().symbol;
            state.onlyNext = edges.front().next;
        }
        mEdges.insert(mEdges.end(), edges.begin(), edges.end());
    }
    // Symbols with no root edge lead back to the root, so every fail walk ends at the root rather
    // than at kNone.
    mRootNext.assign(static_cast<std::size_t>(mSymbolCount) + 1, kRoot);
    for (const Edge &e : EdgesOf(kRoot))
        mRootNext[e.symbol] = e.next;
    mBuildLinks = {};
    mBuildRootChild = {};

    // Failure and output links, breadth first so that every shorter suffix is done before it is
    // needed.
    std::vector<std::int32_t> queue;
    queue.reserve(states);
    for (const Edge &e : EdgesOf(kRoot))
        queue.push_back(e.next);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::int32_t state = queue[head];
        for (const Edge &edge : EdgesOf(state)) {
            // Example: with the names "he" and "she", "sh" fails to "h", whose child on 'e' is
            // "he". So "she" fails to "he", and because "he" ends a name, it also gets "he" as its
            // output link.
            std::int32_t fallback = mStates[static_cast<std::size_t>(state)].fail;
            std::int32_t target = Child(fallback, edge.symbol);
            while (target == kNone) {
                fallback = mStates[static_cast<std::size_t>(fallback)].fail;
                target = Child(fallback, edge.symbol);
            }
            State &next = mStates[static_cast<std::size_t>(edge.next)];
            const State &suffix = mStates[static_cast<std::size_t>(target)];
            next.fail = target;
            next.outputLink = suffix.name != kNone ? target : suffix.outputLink;
            queue.push_back(edge.next);
        }
    }
    // Each name's entry in mSeen starts at 0, so nothing counts as seen before the first
    // BeginSearch raises mSearch to 1.
    mSeen.assign(static_cast<std::size_t>(mNameCount), 0u);
    mBuilt = true;
}

std::span<const NameAutomaton::Edge> NameAutomaton::EdgesOf(std::int32_t state) const
{
    const State &s = mStates[static_cast<std::size_t>(state)];
    return {mEdges.data() + s.firstEdge, static_cast<std::size_t>(s.edgeCount)};
}
