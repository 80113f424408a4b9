#include "app/WindowSettings.h"

#include "app/RecentFileList.h"
#include "base/SettingsStore.h"

#include <QDir>
#include <QStandardPaths>

#include <limits>

namespace {

// The reading of calls as the settings file names it.
const QLatin1String kTextReading("text");
const QLatin1String kCodeReading("code");

// Settings written before version 2 hold the text rule as the reading of calls whether the user
// chose it or it was the default: the code reading, the default since, is taken instead.
const QLatin1String kVersionKey("SettingsVersion");
constexpr int kVersion = 2;

// Reads one setting as its member's type; a value that does not convert keeps the default.
struct Reader {
    const SettingsStore &store;

    void operator()(const char *key, QString &value) const { value = store.ReadString(QLatin1String(key), value); }
    void operator()(const char *key, bool &value) const { value = store.ReadBool(QLatin1String(key), value); }
    void operator()(const char *key, WinColour &value) const { value = store.ReadColour(QLatin1String(key), value); }
    void operator()(const char *key, CallReading &value) const
    {
        // "text" and "code" in any letter case; anything else (a value edited by hand, a later
        // reading) keeps the default.
        const QString stored = store.ReadString(QLatin1String(key), QString()).trimmed();
        if (stored.compare(kCodeReading, Qt::CaseInsensitive) == 0)
            value = CallReading::Code;
        else if (stored.compare(kTextReading, Qt::CaseInsensitive) == 0)
            value = CallReading::Text;
    }
    void operator()(const char *key, int &value, int lowest, int highest) const
    {
        value = store.ReadNumber(QLatin1String(key), value, lowest, highest);
    }
    void operator()(const char *key, QStringList &value) const
    {
        value = RecentFileList::Tidy(store.ReadStringList(QLatin1String(key)));
    }
    void operator()(const char *key, QByteArray &value) const
    {
        value = QByteArray::fromBase64(store.ReadString(QLatin1String(key), QString()).toLatin1());
    }
};

struct Writer {
    SettingsStore &store;

    void operator()(const char *key, const QString &value) const { store.WriteString(QLatin1String(key), value); }
    void operator()(const char *key, bool value) const { store.WriteBool(QLatin1String(key), value); }
    void operator()(const char *key, WinColour value) const { store.WriteColour(QLatin1String(key), value); }
    void operator()(const char *key, CallReading value) const
    {
        store.WriteString(QLatin1String(key), value == CallReading::Code ? kCodeReading : kTextReading);
    }
    void operator()(const char *key, int value, int, int) const { store.WriteNumber(QLatin1String(key), value); }
    void operator()(const char *key, const QStringList &value) const
    {
        store.WriteStringList(QLatin1String(key), value);
    }
    void operator()(const char *key, const QByteArray &value) const
    {
        store.WriteString(QLatin1String(key), QString::fromLatin1(value.toBase64()));
    }
};

} // namespace

QString WindowSettings::FirstFolder()
{
#ifdef Q_OS_WIN
    // Started from the Start menu the current folder is the program's own: the user's documents
    // are where projects are.
    if (const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        !documents.isEmpty() && QDir(documents).exists())
        return documents;
#endif
    // Started from a terminal, the folder it was started in.
    return QDir::currentPath();
}

WindowSettings WindowSettings::Defaults()
{
    WindowSettings settings;
    settings.openPath = settings.reports.savePath = FirstFolder();
    settings.view.switches.calls = CallReading::Code;
    return settings;
}

WindowSettings WindowSettings::Read(const SettingsStore &store)
{
    WindowSettings settings = Defaults();
    Describe(settings, Reader{store});
    if (store.ReadNumber(kVersionKey, 1, 1, std::numeric_limits<int>::max()) < kVersion)
        settings.view.switches.calls = CallReading::Code;
    // A language the window has no translation for reads as the default.
    settings.language = Translation::Normalised(settings.language);
    return settings;
}

void WindowSettings::Write(SettingsStore &store) const
{
    Describe(*this, Writer{store});
    store.WriteNumber(kVersionKey, kVersion);
}
