#include "analysis/CodeCallReading.h"

#include "analysis/CallReading.h"
#include "analysis/ProcedureList.h"

CallRelation ReadCallsAsCode(const CallReadingInput &input)
{
    CallRelation::Builder relation(input.procedures.Count());
    return relation.Finish();
}
