#pragma once

#include <QString>

// The language of the program's own texts. The sources hold them in Japanese, the default, which
// needs no file; English comes from the translation compiled into the program
// (translations/kestrune_en.ts, embedded as ":/i18n/kestrune_en.qm"). Texts of the core that the
// user meets (a load's problems, the source pane's notes) go through QCoreApplication::translate
// too, so with no translation installed they come out exactly as written. Reports are never
// translated. Qt's own texts (dialogs, Yes and No) are QtTranslation's, in the widgets.
class Translation final {
public:
    static constexpr const char *kJapanese = "ja";
    static constexpr const char *kEnglish = "en";
    // The settings' key that holds the language, shared by the window and the command line.
    static constexpr const char *kSettingsKey = "Language";

    // "en" for English in any letter case; anything else is the default, Japanese.
    static QString Normalised(const QString &language);
    // The program's texts in the language from now on, replacing the translation installed
    // before; Japanese installs none. False when the program holds no translation into it.
    static bool Install(const QString &language);
    // The language installed last ("ja" until one is installed).
    static QString Current();
};
