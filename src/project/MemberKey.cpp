/*
 * Puts brackets round member names that clash with folder or setting keys, and takes them off
 * again.
 */
#include "project/MemberKey.h"

#include "project/ProjectProperties.h"

QString MemberKeyOf(const QString &name)
{
    for (const QLatin1StringView folder : {kInfoKey, kObjectKey, kReferenceKey, kFileKey}) {
        if (name == folder)
            return u'[' + name + u']';
    }
    return IsProjectPropertyKey(name) ? u'[' + name + u']' : name;
}

QString MemberNameOfKey(const QString &key)
{
    if (!key.startsWith(u'['))
        return key;
    const qsizetype close = key.indexOf(u']');
    // "[File].Open" gives "File.Open", while "[a]b" stays as it is.
    if (close < 0 || (close + 1 < key.size() && key[close + 1] != u'.'))
        return key;
    return key.mid(1, close - 1) + key.mid(close + 1);
}
