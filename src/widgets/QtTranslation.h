#pragma once

#include <QString>

// Qt's own texts (the file dialogs, "Yes", "No", "Close", "... already exists. Do you want to
// replace it?") in a language of the window's, from Qt's translation files (Debian's
// qt6-translations-l10n). The window's own texts are base/Translation's.
class QtTranslation final {
public:
    // Shows Qt's texts in the language ("ja", "en", ...) from now on; English, Qt's own, needs no
    // file. False when Qt has no translation into that language here (its texts stay English).
    static bool Install(const QString &language);
};
