/*
 * Maps ImageKey values to their upper-case names and back through one table indexed by the enum's
 * value, so the table must keep the enum's order.
 */
#include "project/ImageKey.h"

#include <array>

namespace {

constexpr std::array<const char16_t *, kImageKeyCount> kNames = {
    u"PROJECT",  u"FORM",     u"MODULE",    u"CLASS",        u"USERCONTROL", u"DESIGNER", u"USERDOCUMENT",
    u"INFO",     u"OBJECT",   u"REFERENCE", u"PROPERTYPAGE", u"CONST",       u"ENUM",     u"TYPE",
    u"SUB",      u"FUNCTION", u"DECLARE",   u"DIM",          u"PROPERTY",    u"PUBLIC",   u"PRIVATE",
    u"INFOITEM", u"EVENT",    u"FILE",      u"FOLDER2",      u"FOLDER1",
};

} // namespace

QString ImageKeyName(ImageKey key)
{
    const auto index = static_cast<std::size_t>(key);
    // None (255) lies past the table and gives an empty string.
    return index < kNames.size() ? QString::fromUtf16(kNames[index]) : QString();
}

ImageKey ImageKeyFromName(QStringView name)
{
    // A linear, case-sensitive search: "form" gives None.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (name == QStringView(kNames[i]))
            return static_cast<ImageKey>(i);
    }
    return ImageKey::None;
}
