// The call relation: calls of sets of namesakes give the same callers, callees, counts and reach as
// the same calls given one by one.

#include "analysis/CallRelation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>
#include <vector>

namespace {

// Procedures are numbered 0 to count - 1. Set calls and setsCalledByOther give a set by its index
// in sets, not by the number the builder returns.
struct Case {
    const char *name;
    int count;
    std::vector<std::pair<int, int>> calls;    // caller, callee
    std::vector<std::vector<int>> sets;        // ascending
    std::vector<std::pair<int, int>> setCalls; // caller, set
    std::vector<int> setsCalledByOther;
};

// The relation a case describes, every call of a set given as the calls of its procedures.
std::set<std::pair<int, int>> CallsOneByOne(const Case &c)
{
    // The std::set drops repeated pairs and self-calls are skipped, so {2, 1} given twice counts
    // once and {3, 3} not at all. A set called by one of its own members gives that member no call
    // of itself: 1 calling {0, 1, 2} gives 1→0 and 1→2.
    std::set<std::pair<int, int>> calls;
    for (const auto &[caller, callee] : c.calls) {
        if (caller != callee)
            calls.emplace(caller, callee);
    }
    for (const auto &[caller, set] : c.setCalls) {
        for (const int callee : c.sets[static_cast<std::size_t>(set)]) {
            if (caller != callee)
                calls.emplace(caller, callee);
        }
    }
    return calls;
}

// Sets are added first, and numbers maps each case index to the number AddSet returns, which the
// set calls then use.
CallRelation Build(const Case &c)
{
    CallRelation::Builder builder(c.count);
    std::vector<std::int32_t> numbers;
    for (const auto &set : c.sets)
        numbers.push_back(builder.AddSet(std::vector<std::int32_t>(set.begin(), set.end())));
    // Sets interleaved with the direct calls, as a reading gives them.
    std::size_t s = 0;
    // Each direct call is followed by one set call while any are left; set calls remaining after
    // the last direct call are added at the end.
    for (const auto &[caller, callee] : c.calls) {
        builder.AddCall(caller, callee);
        if (s < c.setCalls.size()) {
            builder.AddSetCall(c.setCalls[s].first, numbers[static_cast<std::size_t>(c.setCalls[s].second)]);
            ++s;
        }
    }
    for (; s < c.setCalls.size(); ++s)
        builder.AddSetCall(c.setCalls[s].first, numbers[static_cast<std::size_t>(c.setCalls[s].second)]);
    for (const int set : c.setsCalledByOther)
        builder.AddSetCallFromOther(numbers[static_cast<std::size_t>(set)]);
    return builder.Finish();
}

const Case kCases[] = {
    {"direct calls out of order, given twice, and a call of itself",
     4,
     {{2, 1}, {0, 1}, {2, 1}, {3, 3}, {1, 0}},
     {},
     {},
     {}},
    {"one set called from outside it", 5, {}, {{1, 2, 3}}, {{0, 0}, {4, 0}}, {}},
    {"a set called by one of its own procedures", 4, {}, {{0, 1, 2}}, {{1, 0}, {3, 0}}, {}},
    {"a direct call that a set's call gives too", 4, {{0, 2}, {3, 2}, {0, 3}}, {{1, 2}}, {{0, 0}}, {}},
    {"a set of one and an empty set", 3, {}, {{2}, {}}, {{0, 0}, {1, 1}, {2, 0}}, {}},
    {"one procedure in two sets with callers apart", 6, {{5, 0}}, {{0, 1}, {0, 2}}, {{3, 0}, {4, 1}, {5, 1}}, {}},
    {"sets called from a property", 5, {{0, 4}}, {{1, 2}, {3}}, {}, {0, 1}},
};

class CallRelationCase : public testing::TestWithParam<Case> {};

TEST_P(CallRelationCase, GivesWhatTheCallsOneByOneGive)
{
    const Case &c = GetParam();
    const CallRelation relation = Build(c);
    const std::set<std::pair<int, int>> calls = CallsOneByOne(c);
    ASSERT_EQ(relation.Count(), c.count);
    for (int p = 0; p < c.count; ++p) {
        std::vector<int> callers;
        std::vector<int> callees;
        // Pairs in the std::set are ordered by caller and then callee, so callees come out
        // ascending already and only callers need sorting.
        for (const auto &[caller, callee] : calls) {
            if (callee == p)
                callers.push_back(caller);
            if (caller == p)
                callees.push_back(callee);
        }
        std::sort(callers.begin(), callers.end());
        std::vector<int> gotCallers;
        std::vector<int> gotCallees;
        relation.ForEachCaller(p, [&](int q) { gotCallers.push_back(q); });
        relation.ForEachCallee(p, [&](int q) { gotCallees.push_back(q); });
        EXPECT_EQ(gotCallers, callers) << "callers of " << p;
        EXPECT_EQ(gotCallees, callees) << "callees of " << p;
        // The counts must equal the number of distinct neighbours, with no repeats and no
        // self-calls.
        EXPECT_EQ(relation.CallerCount(p), static_cast<int>(callers.size())) << p;
        EXPECT_EQ(relation.CalleeCount(p), static_cast<int>(callees.size())) << p;

        // A walk from p reaches what the calls one by one reach.
        std::set<int> reached{p};
        // Breadth-first search over the expected pairs; p counts as reached even when it does not
        // call itself.
        std::vector<int> queue{p};
        for (std::size_t head = 0; head < queue.size(); ++head) {
            for (const auto &[caller, callee] : calls) {
                if (caller == queue[head] && reached.insert(callee).second)
                    queue.push_back(callee);
            }
        }
        std::set<int> walked{p};
        std::vector<int> walkQueue{p};
        // The same search, driven by the relation's Walk; only the reached sets are compared, so
        // the order of the visits does not matter.
        CallRelation::Walk walk(relation);
        for (std::size_t head = 0; head < walkQueue.size(); ++head) {
            walk.ForEachCallee(walkQueue[static_cast<std::size_t>(head)], [&](int callee) {
                if (walked.insert(callee).second)
                    walkQueue.push_back(callee);
            });
        }
        EXPECT_EQ(walked, reached) << "reached from " << p;
    }
    // For example, the last case calls sets {1, 2} and {3} from outside, so only 1, 2 and 3 should
    // report IsCalledByOther.
    std::set<int> calledByOther;
    for (const int set : c.setsCalledByOther)
        calledByOther.insert(c.sets[static_cast<std::size_t>(set)].begin(),
                             c.sets[static_cast<std::size_t>(set)].end());
    for (int p = 0; p < c.count; ++p)
        EXPECT_EQ(relation.IsCalledByOther(p), calledByOther.contains(p)) << p;
}

// gtest names allow only letters, digits and underscores, so every other character becomes '_': "a
// set of one and an empty set" becomes a_set_of_one_and_an_empty_set.
INSTANTIATE_TEST_SUITE_P(Cases, CallRelationCase, testing::ValuesIn(kCases), [](const auto &info) {
    std::string name;
    for (const char *c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

} // namespace
