#pragma once

#include <QString>

// The text of the info item that a project-file setting becomes, or an empty string when the
// setting is not shown. The name is compared without regard to letter case; the value arrives
// with its double quotes removed and trimmed.
QString FormatProjectProperty(const QString &name, const QString &value);
// Whether a key is one an info item of a setting may have (the setting's name in upper case:
// "TYPE", "TITLE", ...).
bool IsProjectPropertyKey(QStringView key);

// Reads the number at the start of a text the way VB's Val does: blanks are skipped, reading stops
// at the first character that cannot continue the number, and a text without one reads as 0.
double ReadLeadingNumber(const QString &text);
