#pragma once

#include "project/ViewSwitches.h"

#include <array>

// The seven view switches as the window shows and keeps them: the switch, its key (in the settings
// and on its panel), the command that turns it over, and the panel's text.
struct SwitchInfo {
    bool ViewSwitches::*member;
    const char *key;
    const char *command;
    const char *panelText;
};

inline const std::array<SwitchInfo, 7> kSwitchTable = {{
    {&ViewSwitches::Const, "Const", "actConst", "定数"},
    {&ViewSwitches::Api, "Api", "actApi", "API"},
    {&ViewSwitches::Type, "Type", "actType", "型"},
    {&ViewSwitches::Enum, "Enum", "actEnum", "列挙"},
    {&ViewSwitches::Dim, "Dim", "actDim", "変数"},
    {&ViewSwitches::Call, "Call", "actCall", "呼出"},
    {&ViewSwitches::Rev, "Rev", "actRev", "逆引"},
}};
