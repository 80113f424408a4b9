/*
 * Builds ApplicationInfo from Version.h's constants and joins the three version numbers into one
 * dotted text.
 */
#include "base/ApplicationInfo.h"

#include "Version.h"

ApplicationInfo ApplicationInfo::Current()
{
    return {QStringLiteral("Kestrune"), QString::fromUtf8(kestrune::kDescription), kestrune::kVersionMajor,
            kestrune::kVersionMinor, kestrune::kVersionRevision};
}

QString ApplicationInfo::VersionText() const
{
    // Major 2, minor 0 and revision 5 give "2.0.5".
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}
