#pragma once

#include "project/ViewSwitches.h"

#include <QtGlobal>

#include <array>

// The seven view switches as the window shows and keeps them: the switch, its key (in the settings
// and on its panel), the command that turns it over, and the panel's text.
struct SwitchInfo {
    bool ViewSwitches::*member;
    const char *key;
    const char *command;
    const char *panelText; // translated in the context "ViewPanel"
};

inline const std::array<SwitchInfo, 7> kSwitchTable = {{
    {&ViewSwitches::Const, "Const", "actConst", QT_TRANSLATE_NOOP("ViewPanel", "定数")},
    {&ViewSwitches::Api, "Api", "actApi", QT_TRANSLATE_NOOP("ViewPanel", "API")},
    {&ViewSwitches::Type, "Type", "actType", QT_TRANSLATE_NOOP("ViewPanel", "型")},
    {&ViewSwitches::Enum, "Enum", "actEnum", QT_TRANSLATE_NOOP("ViewPanel", "列挙")},
    {&ViewSwitches::Dim, "Dim", "actDim", QT_TRANSLATE_NOOP("ViewPanel", "変数")},
    {&ViewSwitches::Call, "Call", "actCall", QT_TRANSLATE_NOOP("ViewPanel", "呼出")},
    {&ViewSwitches::Rev, "Rev", "actRev", QT_TRANSLATE_NOOP("ViewPanel", "逆引")},
}};
