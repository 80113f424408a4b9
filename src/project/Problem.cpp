/*
 * Formats "file:line: message", leaving out the line when it is 0.
 */
#include "project/Problem.h"

QString Problem::ToString() const
{
    if (line > 0)
        return QStringLiteral("%1:%2: %3").arg(file, QString::number(line), message);
    return QStringLiteral("%1: %2").arg(file, message);
}
