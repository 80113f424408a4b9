/*
 * Wraps one QSettings in INI format, opened on the file named, else a portable copy's, else the
 * user's settings. Each typed read takes its value through StoredText as a single text, parses it,
 * and gives the fallback for anything it cannot accept. Writes go to QSettings and reach the file
 * on Sync.
 */
#include "base/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <limits>

namespace {

// The stored text of a single value; a list (an unquoted comma in a hand-edited file) is no text.
bool StoredText(const QSettings &settings, const QString &key, QString *text)
{
    const QVariant value = settings.value(key);
    if (value.typeId() == QMetaType::QString) {
        *text = value.toString();
        return true;
    }
    // A value set by a Write method in this run may come back as a bool or a number; as text,
    // every reader parses one form.
    if (value.typeId() == QMetaType::Bool || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt ||
        value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::ULongLong) {
        *text = value.toString();
        return true;
    }
    return false;
}

// The file named, else a portable copy's, else none: the user's settings folder.
QString ChosenFile(const QString &fileName)
{
    // Without a QCoreApplication there is no program folder to ask, so an empty name stays empty
    // and the user's settings are used.
    if (!fileName.isEmpty() || QCoreApplication::instance() == nullptr)
        return fileName;
    return SettingsStore::PortableFile(QCoreApplication::applicationDirPath());
}

std::unique_ptr<QSettings> OpenSettings(const QString &fileName)
{
    if (fileName.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QString::fromLatin1(SettingsStore::kApplication),
                                           QString::fromLatin1(SettingsStore::kApplication));
    return std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

} // namespace

SettingsStore::SettingsStore(const QString &fileName) : mSettings(OpenSettings(ChosenFile(fileName))) {}

QString SettingsStore::PortableFile(const QString &programFolder)
{
    const QDir folder(programFolder);
    // The marker must be a file, not a folder. Programs in /opt/k beside /opt/k/portable.txt give
    // /opt/k/Kestrune.ini.
    if (programFolder.isEmpty() || !QFileInfo(folder.filePath(QString::fromLatin1(kPortableMarker))).isFile())
        return QString();
    return folder.filePath(QString::fromLatin1(kApplication) + QStringLiteral(".ini"));
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::ReadString(const QString &key, const QString &fallback) const
{
    QString text;
    // A stored single value, a number or switch included, comes back as text; a list, a missing
    // key or any other type gives the fallback.
    return StoredText(*mSettings, key, &text) ? text : fallback;
}

bool SettingsStore::ReadBool(const QString &key, bool fallback) const
{
    QString text;
    if (!StoredText(*mSettings, key, &text))
        return fallback;
    // Trimmed so that " TRUE " reads true; "2" reads true, "maybe" the fallback.
    text = text.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    return isNumber ? number != 0 : fallback;
}

std::uint32_t SettingsStore::ReadColour(const QString &key, std::uint32_t fallback) const
{
    QString text;
    if (!StoredText(*mSettings, key, &text))
        return fallback;
    bool isNumber = false;
    const qlonglong number = text.trimmed().toLongLong(&isNumber);
    // Older signed values are kept: -1 passes the lower bound and becomes 0xFFFFFFFF; 4294967296
    // reads as the fallback.
    if (!isNumber || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::uint32_t>::max())
        return fallback;
    return static_cast<std::uint32_t>(number);
}

int SettingsStore::ReadNumber(const QString &key, int fallback, int lowest, int highest) const
{
    QString text;
    if (!StoredText(*mSettings, key, &text))
        return fallback;
    bool isNumber = false;
    const qlonglong number = text.trimmed().toLongLong(&isNumber);
    // Not clamped: "500" with highest 100 gives the fallback. The bounds are checked on the 64-bit
    // value, so the cast to int cannot overflow.
    return isNumber && number >= lowest && number <= highest ? static_cast<int>(number) : fallback;
}

QStringList SettingsStore::ReadStringList(const QString &key) const
{
    const QVariant value = mSettings->value(key);
    // A single non-empty text is a list of one; an empty text or any other type is an empty list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
        return {value.toString()};
    return {};
}

void SettingsStore::WriteString(const QString &key, const QString &value)
{
    mSettings->setValue(key, value);
}

void SettingsStore::WriteBool(const QString &key, bool value)
{
    mSettings->setValue(key, value);
}

void SettingsStore::WriteColour(const QString &key, std::uint32_t value)
{
    // Widened so that 0xFFFFFFFF is written as 4294967295, not -1, and reads back through
    // StoredText as ULongLong.
    mSettings->setValue(key, static_cast<qulonglong>(value));
}

void SettingsStore::WriteNumber(const QString &key, int value)
{
    mSettings->setValue(key, value);
}

void SettingsStore::WriteStringList(const QString &key, const QStringList &value)
{
    mSettings->setValue(key, value);
}

bool SettingsStore::Sync()
{
    mSettings->sync();
    // A file that was damaged when it was read leaves FormatError standing, also once it has been
    // written anew; only AccessError says that the write failed.
    return mSettings->status() != QSettings::AccessError;
}

QString SettingsStore::FileName() const
{
    return mSettings->fileName();
}
