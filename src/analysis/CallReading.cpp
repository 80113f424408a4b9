#include "analysis/CallReading.h"

#include "analysis/CallIndex.h"
#include "analysis/CodeCallReading.h"
#include "analysis/ProcedureList.h"

CallRelation ReadCalls(CallReading reading, const CallReadingInput &input, ViewSwitches::TreeMode treeMode)
{
    return reading == CallReading::Code ? ReadCallsAsCode(input) : ReadCallsAsText(input, treeMode);
}

CallRelation ReadCallsAsText(const CallReadingInput &input, ViewSwitches::TreeMode treeMode)
{
    const ProcedureList &procedures = input.procedures;
    const int count = procedures.Count();
    CallIndex index(input.tree, procedures, input.group);
    CallRelation::Builder relation(count);
    for (int p = 0; p < count; ++p)
        index.ForEachCaller(p, [&](int caller, bool) { relation.AddCall(caller, p); });
    // A property's body calls by the callers' test too.
    for (const MemberFacts &member : input.members) {
        for (const PropertyBody &property : member.properties) {
            if (!property.body.isEmpty())
                index.ForEachCalleeOf(property.body, property.name, member.key, member.project,
                                      [&](int p) { relation.AddCallFromOther(p); });
        }
    }

    if (treeMode != ViewSwitches::TreeMode::None) {
        const auto direction =
            treeMode == ViewSwitches::TreeMode::Rev ? CallIndex::Direction::Callers : CallIndex::Direction::Callees;
        std::vector<std::int32_t> itemOfNode(static_cast<std::size_t>(input.tree.Count()), -1);
        for (int p = 0; p < count; ++p) {
            if (input.tree.IsValid(procedures.At(p).node))
                itemOfNode[static_cast<std::size_t>(procedures.At(p).node)] = p;
        }
        std::vector<CallLink> links;
        for (int p = 0; p < count; ++p) {
            links.clear();
            const NodeIndex node = procedures.At(p).node;
            if (input.tree.IsValid(node) && !input.tree.IsCallNode(node)) {
                for (const CallIndex::Link &link : index.LinksOf(node, direction))
                    links.push_back({itemOfNode[static_cast<std::size_t>(link.procedure)], link.bare});
            }
            relation.AddTreeLinks(treeMode == ViewSwitches::TreeMode::Rev ? CallRelation::Direction::Callers
                                                                          : CallRelation::Direction::Callees,
                                  links);
        }
    }
    return relation.Finish();
}
