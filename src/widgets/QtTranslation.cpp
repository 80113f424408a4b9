/*
 * Replaces Qt's translation of its own texts: the previous translator is removed and freed, then
 * qtbase_ plus the language is loaded from Qt's translations folder.
 */
#include "widgets/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool QtTranslation::Install(const QString &language)
{
    // One translator for the program's lifetime, replaced when the language changes.
    static QTranslator *installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // English leaves none installed; so does a failed load, whose translator unique_ptr frees.
    if (language == QLatin1String("en"))
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}
