#pragma once

// How the bodies are read for calls: "文字列一致" finds a procedure's key or name as text in a
// body; "字句解析" reads the body as code (CodeCallReading.h).
enum class CallReading { Text, Code };

// The seven view switches of the View menu, as one value, and the reading of calls. The first five
// decide which declarations the scanner records; Call and Rev decide which trees the expansion pass
// grows; calls decides how every call relation of the load is found.
struct ViewSwitches {
    bool Const = true;
    bool Api = true;
    bool Type = true;
    bool Enum = true;
    bool Dim = true;
    bool Call = true;
    bool Rev = false;
    CallReading calls = CallReading::Text;

    enum class TreeMode { None = 0, Call = 1, Rev = 2 };
    // Rev wins when both are on.
    TreeMode Mode() const { return Rev ? TreeMode::Rev : (Call ? TreeMode::Call : TreeMode::None); }

    bool operator==(const ViewSwitches &) const = default;
};
