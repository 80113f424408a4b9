#pragma once

#include <QLatin1StringView>
#include <QString>

// The keys of the folders every project's node holds.
inline constexpr QLatin1StringView kInfoKey("Info");
inline constexpr QLatin1StringView kObjectKey("Object");
inline constexpr QLatin1StringView kReferenceKey("Reference");
inline constexpr QLatin1StringView kFileKey("File");

// The key of a member of that name (without a group's prefix): the name itself, or, for a name that
// is the key of one of the project's folders or settings ("File", "Info", "TYPE"), the name in
// brackets ("[File]"), which no other node's key can be: every member listed loads and can be named.
QString MemberKeyOf(const QString &name);

// The name a member key stands for, as code names the member: the key without the brackets
// MemberKeyOf put round it. A declaration's key ("[File].Open") gives its member's name and its
// own ("File.Open").
QString MemberNameOfKey(const QString &key);
