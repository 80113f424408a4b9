/*
 * Keeps at most one installed translator in a function-local static that outlives each call.
 * Install removes the previous translator before loading the next, and records the language only
 * once loading succeeds, which Current then reports.
 */
#include "base/Translation.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace {

// One translator for the program's lifetime, replaced when the language changes.
std::unique_ptr<QTranslator> &Installed()
{
    static std::unique_ptr<QTranslator> installed;
    return installed;
}

QString &CurrentLanguage()
{
    static QString current = QString::fromLatin1(Translation::kJapanese);
    return current;
}

} // namespace

QString Translation::Normalised(const QString &language)
{
    // Trimmed and compared without case: " EN " gives "en", while "fr" or "" gives "ja".
    return QString::fromLatin1(
        language.trimmed().compare(QLatin1String(kEnglish), Qt::CaseInsensitive) == 0 ? kEnglish : kJapanese);
}

bool Translation::Install(const QString &language)
{
    const QString wanted = Normalised(language);
    std::unique_ptr<QTranslator> &installed = Installed();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    // Reset before loading, so a failed load leaves the untranslated texts in place and Current
    // answering "ja".
    CurrentLanguage() = QString::fromLatin1(kJapanese);
    if (wanted == QLatin1String(kJapanese))
        return true;
    auto translator = std::make_unique<QTranslator>();
    // For "en" this loads ":/i18n/kestrune_en.qm".
    if (!translator->load(QStringLiteral(":/i18n/kestrune_") + wanted + QStringLiteral(".qm")))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    CurrentLanguage() = wanted;
    return true;
}

QString Translation::Current()
{
    return CurrentLanguage();
}
