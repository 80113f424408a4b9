/*
 * Keeps colours as layers: page colours for every node and per-level colours over them. Setting a
 * page colour clears that kind's level layer, and a lookup takes a set level entry before the page
 * colour.
 */
#include "app/TreeColours.h"

void TreeColours::Clear()
{
    mFore.reset();
    mBack.reset();
    mLevelFore.clear();
    mLevelBack.clear();
}

void TreeColours::SetBack(WinColour back)
{
    mBack = back;
    mLevelBack.clear();
}

void TreeColours::SetFore(WinColour text)
{
    mFore = text;
    mLevelFore.clear();
}

void TreeColours::SetLevel(int level, WinColour text, WinColour back)
{
    if (level < 0)
        return; // no node has such a level
    // For level 2 both layers grow to at least three entries; new entries stay empty, so their
    // levels fall back to the page colours.
    const auto size = static_cast<std::size_t>(level) + 1;
    if (mLevelFore.size() < size)
        mLevelFore.resize(size);
    if (mLevelBack.size() < size)
        mLevelBack.resize(size);
    mLevelFore[static_cast<std::size_t>(level)] = text;
    mLevelBack[static_cast<std::size_t>(level)] = back;
}

std::optional<WinColour> TreeColours::Pick(const Layer &levels, const std::optional<WinColour> &page, int level)
{
    const auto at = static_cast<std::size_t>(level);
    // A negative level, a level past the layer's end, or an empty entry falls through to the page
    // colour, which may itself be empty.
    if (level >= 0 && at < levels.size() && levels[at])
        return levels[at];
    return page;
}
