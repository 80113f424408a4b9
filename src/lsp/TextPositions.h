#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringView>

// Where an editor's position falls in a text. Editors count lines as the sources split them (at CR
// LF, CR or LF, as SourceText does) and characters in UTF-16 code units, which is what a QString
// holds: a character beyond the basic plane counts two, a half-width kana one.

// The index in text of the line and character; a character beyond its line's end is the line's
// end, a line beyond the last the text's end.
qsizetype OffsetOf(QStringView text, int line, int character);

// Applies one change of textDocument/didChange: a range replaced by text, or the whole text when
// the change has no range. False when the change is no change of either kind.
bool ApplyChange(QString &text, const QJsonObject &change);

// The local file a "file:" URI names (percent-encoding decoded, "/C:/..." as "C:/..."); empty for
// any other URI.
QString PathOfUri(const QString &uri);
// The "file:" URI of a local path, percent-encoded.
QString UriOfPath(const QString &path);
