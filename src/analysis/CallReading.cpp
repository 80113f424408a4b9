/*
 * Works out who calls whom for one load, either by the code reading or by the text rule; for the
 * text rule a CallIndex is built over the bodies and returned with the relation.
 */
#include "analysis/CallReading.h"

#include "analysis/CallIndex.h"
#include "analysis/CodeCallReading.h"
#include "analysis/ProcedureList.h"

ReadCallsResult ReadCalls(CallReading reading, const CallReadingInput &input)
{
    ReadCallsResult result;
    if (reading == CallReading::Code) {
        result.relation = ReadCallsAsCode(input);
    } else {
        // Kept in the result because call and caller trees are grown from it later.
        result.textIndex = std::make_unique<CallIndex>(input.tree, input.procedures, input.group);
        result.relation = ReadCallsAsText(*result.textIndex, input);
    }
    return result;
}

CallRelation ReadCallsAsText(CallIndex &index, const CallReadingInput &input)
{
    const int count = input.procedures.Count();
    CallRelation::Builder relation(count);
    index.AddCallsTo(relation);
    // A property's body calls by the callers' test too.
    for (const MemberFacts &member : input.members) {
        for (const PropertyBody &property : member.properties) {
            // Empty property bodies are skipped without a search.
            if (!property.body.isEmpty())
                index.ForEachCalleeOf(property.body, property.name, member.key, member.project,
                                      [&](int p) { relation.AddCallFromOther(p); });
        }
    }
    return relation.Finish();
}
