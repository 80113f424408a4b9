#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// How the projects of a group call one another. Within a project, calls are found as in a project
// alone; a procedure of project A calls a procedure P of project B only when A references B, B is
// a component (OleDll, OleExe, Control) and P can be called from outside B (it is not declared
// Private in a class-like member), and then only by P's bare name.
struct GroupCalls {
    // Per project: the length of the prefix that begins its keys (the key a body names is the rest).
    std::vector<int> keyPrefixLength;
    // Per project, the projects it may call into, in the group's order: a list, not a table of
    // every pair, so that a group of thousands of projects costs what its references cost.
    std::vector<std::vector<std::int32_t>> references;
    // Per procedure-list item: whether a client of its project can call it.
    std::vector<std::uint8_t> callableFromOutside;

    // Whether project from references project to and may call into it.
    bool References(int from, int to) const
    {
        const auto &list = references[static_cast<std::size_t>(from)];
        return std::binary_search(list.begin(), list.end(), static_cast<std::int32_t>(to));
    }
    // Whether a body of project from may call procedure-list item callee of project to.
    bool MayCallAcross(int from, int to, int callee) const
    {
        return callableFromOutside[static_cast<std::size_t>(callee)] && References(from, to);
    }
};
