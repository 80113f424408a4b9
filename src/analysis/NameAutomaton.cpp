#include "analysis/NameAutomaton.h"

#include <algorithm>

NameAutomaton::NameAutomaton() : mSymbolOf(0x10000, 0)
{
    mBuildEdges.emplace_back();
    mName.push_back(kNone);
}

std::int32_t NameAutomaton::AddChild(std::int32_t state, std::uint16_t symbol)
{
    for (const Edge &e : mBuildEdges[static_cast<std::size_t>(state)]) {
        if (e.symbol == symbol)
            return e.next;
    }
    const auto next = static_cast<std::int32_t>(mBuildEdges.size());
    mBuildEdges[static_cast<std::size_t>(state)].push_back({symbol, next});
    mBuildEdges.emplace_back();
    mName.push_back(kNone);
    return next;
}

int NameAutomaton::AddName(QStringView name)
{
    Q_ASSERT(!mBuilt);
    std::int32_t state = kRoot;
    for (const QChar ch : name) {
        std::uint16_t &symbol = mSymbolOf[ch.unicode()];
        if (symbol == 0)
            symbol = ++mSymbolCount;
        state = AddChild(state, symbol);
    }
    if (state == kRoot) {
        // The empty name has no state of its own.
        if (mEmptyName == kNone)
            mEmptyName = mNameCount++;
        return mEmptyName;
    }
    auto &number = mName[static_cast<std::size_t>(state)];
    if (number == kNone)
        number = mNameCount++;
    return number;
}

void NameAutomaton::Build()
{
    Q_ASSERT(!mBuilt);
    const std::size_t states = mBuildEdges.size();
    mFirstEdge.assign(states + 1, 0);
    mEdges.clear();
    for (std::size_t s = 0; s < states; ++s) {
        auto &edges = mBuildEdges[s];
        std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.symbol < b.symbol; });
        mFirstEdge[s] = static_cast<std::int32_t>(mEdges.size());
        mEdges.insert(mEdges.end(), edges.begin(), edges.end());
    }
    mFirstEdge[states] = static_cast<std::int32_t>(mEdges.size());
    mRootNext.assign(static_cast<std::size_t>(mSymbolCount) + 1, kRoot);
    for (const Edge &e : mBuildEdges[0])
        mRootNext[e.symbol] = e.next;
    mBuildEdges.clear();
    mBuildEdges.shrink_to_fit();

    // Failure and output links, breadth first so that every shorter suffix is done before it is
    // needed.
    mFail.assign(states, kRoot);
    mOutputLink.assign(states, kNone);
    std::vector<std::int32_t> queue;
    queue.reserve(states);
    for (std::int32_t e = mFirstEdge[0]; e < mFirstEdge[1]; ++e)
        queue.push_back(mEdges[static_cast<std::size_t>(e)].next);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::int32_t state = queue[head];
        for (std::int32_t e = mFirstEdge[state]; e < mFirstEdge[state + 1]; ++e) {
            const Edge edge = mEdges[static_cast<std::size_t>(e)];
            std::int32_t fallback = mFail[state];
            std::int32_t target = Child(fallback, edge.symbol);
            while (target == kNone) {
                fallback = mFail[fallback];
                target = Child(fallback, edge.symbol);
            }
            mFail[edge.next] = target;
            mOutputLink[edge.next] = mName[target] != kNone ? target : mOutputLink[target];
            queue.push_back(edge.next);
        }
    }
    mSeen.assign(static_cast<std::size_t>(mNameCount), 0u);
    mBuilt = true;
}
