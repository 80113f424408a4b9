#pragma once

#include "vb/CodeModel.h"
#include "vb/DeclarationTable.h"
#include "vb/MemberReading.h"

#include <optional>
#include <span>
#include <vector>

// The members' readings joined, before the names their code uses are resolved: what the builder
// makes of them (vb/CodeModel.cpp) and the resolver reads (vb/NameResolution.cpp). Everything is
// numbered for the load: declarations, raw uses and names.

struct JoinedMember {
    QString name;
    std::int32_t project = 0;
    MemberKind kind = MemberKind::Other;
    const SourceText *source = nullptr;
    std::int32_t declaration = 0; // its own declaration (kind Member)
};

struct JoinedCode {
    std::vector<JoinedMember> members;
    CodeModel model; // its names, declarations, unnamed calls and readings so far
    DeclarationTable tables;
    std::vector<RawUse> raw;
    std::vector<ReDimType> reDims;
    std::vector<DispatchId> dispatchIds;
    std::vector<ValueHandedOver> handedOver;

    void Enter(Table table, std::int32_t scope, std::int32_t name, std::int32_t declaration)
    {
        tables.Enter(TableKey(table, scope, name), declaration);
    }
    std::optional<DeclarationTable::Chain> Find(Table table, std::int32_t scope, std::int32_t name) const
    {
        return tables.Find(TableKey(table, scope, name));
    }
};

// Resolves every raw use of the joined members into the model's uses.
CodeModel ResolveNames(JoinedCode &joined, std::span<const CodeProjectInput> projects);
