#pragma once

#include <QString>

#include <functional>
#include <vector>

// The nodes the user went to by jumps and by clicks in the procedure list, to go back and forth
// between them as in a web browser. Going back or forth itself adds nothing; going somewhere new
// from the middle of the history drops the steps ahead. Nodes are held by key, with the line the
// source was read at, so that the history outlives the tree it was made in.
class BrowseHistory final {
public:
    struct Place {
        QString key;
        int line = 0; // the first line of the source in sight; 0: where the node's source begins
    };

    void Clear();
    // The user went from one node to another (from.key may be empty).
    void Go(const Place &from, const Place &to);
    bool CanGoBack() const { return mAt > 0; }
    bool CanGoForward() const { return mAt + 1 < static_cast<int>(mPlaces.size()); }
    // The place to show, having noted where the user stands now (here) in the entry left; an empty
    // key when there is no step that way.
    Place Back(const Place &here);
    Place Forward(const Place &here);
    // Drops the entries whose key has no node any more (after a reload), and an entry that would
    // then follow its like.
    void Keep(const std::function<bool(const QString &key)> &exists);

private:
    Place Step(int by, const Place &here);

    std::vector<Place> mPlaces;
    int mAt = -1; // the entry shown now
};
