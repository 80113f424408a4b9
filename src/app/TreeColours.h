#pragma once

#include "colour/ColourValues.h"

#include <optional>
#include <vector>

// The colours the tree's nodes show, kept as layers instead of being written into every node: the
// page colours, which every node takes, and the colours of single levels laid over them. Colouring
// a tree of a million nodes is then a few assignments, and a node's colours are looked up when it
// is drawn. A node shows exactly what writing the colours into each node in the same order would
// have left there: the page colours replace every level's colour of the same kind, a level's
// colours replace the page colours for the nodes of that level.
class TreeColours final {
public:
    // Every node shows its own colours again (a new tree).
    void Clear();
    // The background of every node.
    void SetBack(WinColour back);
    // The text colour of every node.
    void SetFore(WinColour text);
    // Both colours of every node of one level (the number of "!" in its full path).
    void SetLevel(int level, WinColour text, WinColour back);

    // The colours of a node of that level, or none when no layer has given it one (the node then
    // shows its own).
    std::optional<WinColour> Fore(int level) const { return Pick(mLevelFore, mFore, level); }
    std::optional<WinColour> Back(int level) const { return Pick(mLevelBack, mBack, level); }

private:
    using Layer = std::vector<std::optional<WinColour>>;

    static std::optional<WinColour> Pick(const Layer &levels, const std::optional<WinColour> &page, int level);

    std::optional<WinColour> mFore;
    std::optional<WinColour> mBack;
    Layer mLevelFore;
    Layer mLevelBack;
};
