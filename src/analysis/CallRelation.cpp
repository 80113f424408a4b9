#include "analysis/CallRelation.h"

#include "analysis/NameAutomaton.h"
#include "analysis/ProcedureList.h"

#include <algorithm>

namespace {

struct Callee {
    std::int32_t name = 0;   // equal numbers for equal names
    std::int32_t member = 0; // equal numbers for equal members
    bool isPrivate = false;
};

} // namespace

CallRelation::CallRelation(const ProcedureList &procedures, std::span<const QString *const> bodies,
                           std::span<const OtherCaller> otherCallers)
{
    const auto count = static_cast<std::size_t>(procedures.Count());
    Q_ASSERT(bodies.size() == count);

    // Every key and every name in one automaton; per pattern, the procedures that have it as key
    // (entry 2p) or as name (entry 2p + 1), in one array. The automaton also numbers the names:
    // a name added again gets its first number.
    NameAutomaton automaton;
    std::vector<Callee> callees(count);
    std::vector<std::int32_t> keyPattern(count);
    std::vector<std::int32_t> namePattern(count);
    std::vector<std::int32_t> everyBodyHoldsName; // procedures whose name part is empty
    std::int32_t member = -1;
    for (std::size_t p = 0; p < count; ++p) {
        const ProcedureItem &item = procedures.At(static_cast<int>(p));
        // The scanner lists each member's procedures together, so a member is a run of the list.
        if (p == 0 || item.member != procedures.At(static_cast<int>(p) - 1).member)
            ++member;
        keyPattern[p] = automaton.AddName(item.key);
        const QStringView nameInKey = QStringView(item.key).sliced(item.key.indexOf(u'.') + 1);
        namePattern[p] = automaton.AddName(nameInKey);
        if (nameInKey.isEmpty())
            everyBodyHoldsName.push_back(static_cast<std::int32_t>(p)); // never reported by the automaton
        // The listed name is the name part of the key unless the member key holds a ".".
        const std::int32_t name = nameInKey == item.name ? namePattern[p] : automaton.AddName(item.name);
        callees[p] = {name, member, item.scope == QLatin1StringView("PRIVATE")};
    }
    automaton.Build();
    std::vector<std::int32_t> entryStart(static_cast<std::size_t>(automaton.NameCount()) + 1, 0);
    for (std::size_t p = 0; p < count; ++p) {
        ++entryStart[static_cast<std::size_t>(keyPattern[p]) + 1];
        if (namePattern[p] != keyPattern[p])
            ++entryStart[static_cast<std::size_t>(namePattern[p]) + 1];
    }
    for (std::size_t i = 1; i < entryStart.size(); ++i)
        entryStart[i] += entryStart[i - 1];
    std::vector<std::int32_t> entries(static_cast<std::size_t>(entryStart.back()));
    {
        std::vector<std::int32_t> fill(entryStart.begin(), entryStart.end() - 1);
        for (std::size_t p = 0; p < count; ++p) {
            const auto entry = static_cast<std::int32_t>(2 * p);
            entries[static_cast<std::size_t>(fill[static_cast<std::size_t>(keyPattern[p])]++)] = entry;
            if (namePattern[p] != keyPattern[p])
                entries[static_cast<std::size_t>(fill[static_cast<std::size_t>(namePattern[p])]++)] = entry + 1;
        }
    }

    // Calls every procedure that the body calls, once each (stamp: the number of the last body that
    // reached it). byName tells whether the caller may call a procedure by its bare name.
    std::vector<std::int32_t> stamp(count, 0);
    std::int32_t bodyNumber = 0;
    const auto findCallees = [&](const QString &body, std::int32_t self, auto &&byName, auto &&calls) {
        ++bodyNumber;
        const auto consider = [&](std::int32_t entry) {
            const std::int32_t p = entry >> 1;
            const auto at = static_cast<std::size_t>(p);
            if (p == self || stamp[at] == bodyNumber)
                return;
            if ((entry & 1) == 0 || byName(p)) {
                stamp[at] = bodyNumber;
                calls(p);
            }
        };
        automaton.FindNames(body, [&](int pattern) {
            const auto at = static_cast<std::size_t>(pattern);
            for (std::int32_t e = entryStart[at]; e < entryStart[at + 1]; ++e)
                consider(entries[static_cast<std::size_t>(e)]);
        });
        for (const std::int32_t p : everyBodyHoldsName)
            consider(2 * p + 1);
    };

    mCalleeStart.assign(1, 0);
    mCalleeStart.reserve(count + 1);
    std::vector<std::int32_t> callerCount(count, 0);
    for (std::size_t q = 0; q < count; ++q) {
        const auto begin = static_cast<std::ptrdiff_t>(mCallees.size());
        if (bodies[q] && !bodies[q]->isEmpty()) {
            const Callee &caller = callees[q];
            const auto byName = [&](std::int32_t p) {
                const Callee &callee = callees[static_cast<std::size_t>(p)];
                return caller.name != callee.name && (caller.member == callee.member || !callee.isPrivate);
            };
            findCallees(*bodies[q], static_cast<std::int32_t>(q), byName, [&](std::int32_t p) {
                mCallees.push_back(p);
                ++callerCount[static_cast<std::size_t>(p)];
            });
            std::sort(mCallees.begin() + begin, mCallees.end());
        }
        mCalleeStart.push_back(static_cast<std::int32_t>(mCallees.size()));
    }

    // The callers: the same pairs, turned round; taking the callers in list order keeps each list
    // in list order.
    mCallerStart.assign(count + 1, 0);
    for (std::size_t p = 0; p < count; ++p)
        mCallerStart[p + 1] = mCallerStart[p] + callerCount[p];
    mCallers.resize(mCallees.size());
    std::vector<std::int32_t> fill(mCallerStart.begin(), mCallerStart.end() - 1);
    for (std::size_t q = 0; q < count; ++q) {
        for (std::int32_t c = mCalleeStart[q]; c < mCalleeStart[q + 1]; ++c) {
            const auto p = static_cast<std::size_t>(mCallees[static_cast<std::size_t>(c)]);
            mCallers[static_cast<std::size_t>(fill[p]++)] = static_cast<std::int32_t>(q);
        }
    }

    mCalledByOther.assign(count, 0);
    for (const OtherCaller &other : otherCallers) {
        if (!other.body || other.body->isEmpty())
            continue;
        const auto byName = [&](std::int32_t p) {
            const ProcedureItem &callee = procedures.At(p);
            return other.name != callee.name &&
                   (other.member == callee.member || !callees[static_cast<std::size_t>(p)].isPrivate);
        };
        findCallees(*other.body, -1, byName, [&](std::int32_t p) { mCalledByOther[static_cast<std::size_t>(p)] = 1; });
    }
}
