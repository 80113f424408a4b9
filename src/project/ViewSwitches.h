#pragma once

// The seven view switches of the View menu, as one value. The first five decide which
// declarations the scanner records; Call and Rev decide which trees the expansion pass grows.
struct ViewSwitches {
    bool Const = true;
    bool Api = true;
    bool Type = true;
    bool Enum = true;
    bool Dim = true;
    bool Call = true;
    bool Rev = false;

    enum class TreeMode { None = 0, Call = 1, Rev = 2 };
    // Rev wins when both are on.
    TreeMode Mode() const { return Rev ? TreeMode::Rev : (Call ? TreeMode::Call : TreeMode::None); }

    bool operator==(const ViewSwitches &) const = default;
};
