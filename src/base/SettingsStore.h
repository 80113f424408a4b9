#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QSettings;

// The program's persisted settings: one typed wrapper over QSettings, kept per application name
// "Kestrune". Each read names the type it wants and a default; a stored value that does not convert
// to that type (a colour stored as a word, a switch stored as "maybe") reads as the default, so a
// hand-edited or damaged file never puts a wrong value into the window.
class SettingsStore final {
public:
    static constexpr const char *kApplication = "Kestrune";

    // A copy of the programs with a file of this name beside them (the zip, unpacked anywhere) is
    // portable: its settings are kept beside the programs, not in the user's settings folder.
    static constexpr const char *kPortableMarker = "portable.txt";

    // An empty file name means the user's own settings of the application, or those of a portable
    // copy; tests pass a file of their own.
    explicit SettingsStore(const QString &fileName = QString());
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString ReadString(const QString &key, const QString &fallback) const;
    // Accepts true/false in any letter case and whole numbers (0 is false, any other true).
    bool ReadBool(const QString &key, bool fallback) const;
    // A 32-bit Windows colour value, written as a whole number; negative numbers are the same 32
    // bits read as signed, as older files may hold them.
    std::uint32_t ReadColour(const QString &key, std::uint32_t fallback) const;
    // A whole number from lowest to highest; anything else reads as the fallback.
    int ReadNumber(const QString &key, int fallback, int lowest, int highest) const;
    QStringList ReadStringList(const QString &key) const;

    void WriteString(const QString &key, const QString &value);
    void WriteBool(const QString &key, bool value);
    void WriteColour(const QString &key, std::uint32_t value);
    void WriteNumber(const QString &key, int value);
    void WriteStringList(const QString &key, const QStringList &value);

    // Writes what was changed to the file; false when it could not be written.
    bool Sync();
    QString FileName() const;

    // The settings file of a portable copy whose programs lie in programFolder (Kestrune.ini
    // there), or empty when the marker is not there.
    static QString PortableFile(const QString &programFolder);

private:
    std::unique_ptr<QSettings> mSettings;
};
