#pragma once

#include <QString>
#include <cstdint>

// The 26 images of the project tree, in the order of the image list; the name of each is the key
// by which the tree, the procedure list and the reports address it, and it also tells a node's kind.
enum class ImageKey : std::uint8_t {
    Project,
    Form,
    Module,
    Class,
    UserControl,
    Designer,
    UserDocument,
    Info,
    Object,
    Reference,
    PropertyPage,
    Const,
    Enum,
    Type,
    Sub,
    Function,
    Declare,
    Dim,
    Property,
    Public,
    Private,
    InfoItem,
    Event,
    File,
    Folder2,
    Folder1,
    None = 255,
};

inline constexpr int kImageKeyCount = 26;

// "PROJECT", "FORM", ... ; empty for None.
QString ImageKeyName(ImageKey key);
// The image of an upper-case key word; None when there is no such image.
ImageKey ImageKeyFromName(QStringView name);
