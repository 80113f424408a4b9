#include "app/BrowseHistory.h"

#include <algorithm>

void BrowseHistory::Clear()
{
    mPlaces.clear();
    mAt = -1;
}

void BrowseHistory::Go(const Place &from, const Place &to)
{
    mPlaces.resize(static_cast<std::size_t>(mAt + 1));
    // Where the user came from is a step to go back to, unless it is where the history stands; then
    // it keeps the line the user was reading.
    if (!from.key.isEmpty()) {
        if (mPlaces.empty() || mPlaces.back().key != from.key)
            mPlaces.push_back(from);
        else
            mPlaces.back().line = from.line;
    }
    if (mPlaces.empty() || mPlaces.back().key != to.key)
        mPlaces.push_back(to);
    mAt = static_cast<int>(mPlaces.size()) - 1;
}

BrowseHistory::Place BrowseHistory::Step(int by, const Place &here)
{
    const int to = mAt + by;
    if (to < 0 || to >= static_cast<int>(mPlaces.size()))
        return {};
    if (mAt >= 0 && mPlaces[static_cast<std::size_t>(mAt)].key == here.key)
        mPlaces[static_cast<std::size_t>(mAt)].line = here.line;
    mAt = to;
    return mPlaces[static_cast<std::size_t>(mAt)];
}

BrowseHistory::Place BrowseHistory::Back(const Place &here)
{
    return Step(-1, here);
}

BrowseHistory::Place BrowseHistory::Forward(const Place &here)
{
    return Step(1, here);
}

void BrowseHistory::Keep(const std::function<bool(const QString &key)> &exists)
{
    std::vector<Place> kept;
    int at = -1;
    for (int i = 0; i < static_cast<int>(mPlaces.size()); ++i) {
        const Place &place = mPlaces[static_cast<std::size_t>(i)];
        const bool alike = !kept.empty() && kept.back().key == place.key;
        if (!alike && exists(place.key))
            kept.push_back(place);
        // The entry shown now, or the nearest kept before it.
        if (i == mAt)
            at = static_cast<int>(kept.size()) - 1;
    }
    mPlaces = std::move(kept);
    mAt = mPlaces.empty() ? -1 : std::max(at, 0);
}
