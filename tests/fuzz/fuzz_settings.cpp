// The input is a settings file as a user or a damaged disk may leave it; every setting must read
// as a value of its type.

#include "FuzzSupport.h"
#include "base/SettingsStore.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    WriteFuzzFile("Kestrune.ini", QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    const SettingsStore store(QDir(FuzzFolder()).filePath("Kestrune.ini"));
    for (const char *key : {"OpenPath", "SavePath"})
        store.ReadString(key, "x");
    for (const char *key : {"Const", "Api", "Type", "Enum", "Dim", "Call", "Rev"})
        store.ReadBool(key, true);
    for (const char *key : {"Color0", "Color1", "Color2", "Color3"})
        store.ReadColour(key, 0x00C00000u);
    store.ReadStringList("Recent");
    return 0;
}
