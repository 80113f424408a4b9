#include "base/Platform.h"

#include "base/RegularFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#endif

namespace {

RegularFile Refuse(RegularFile::Status status, const QString &reason = QString(), qint64 size = 0)
{
    RegularFile file;
    file.status = status;
    file.reason = reason;
    file.size = size;
    return file;
}

// The common reasons a file cannot be read, in the program's own words and language; the system
// words them in its own language, which need not be the window's.
const char *const kNoSuchFile = QT_TRANSLATE_NOOP("RegularFile", "ファイルがありません");
const char *const kNoPermission = QT_TRANSLATE_NOOP("RegularFile", "読み取る権限がありません");
const char *const kInUse = QT_TRANSLATE_NOOP("RegularFile", "ほかのプログラムが使っています");
const char *const kNameTooLong = QT_TRANSLATE_NOOP("RegularFile", "名前が長すぎます");

QString OwnReason(const char *text)
{
    return QCoreApplication::translate("RegularFile", text);
}

RegularFile Identified(RegularFile file, const RegularFile::Identity &identity)
{
    file.identity = identity;
    file.identified = true;
    return file;
}

// What a read stopped by the caller's Known gives back.
RegularFile KnownAlready(const RegularFile::Identity &identity)
{
    RegularFile file = Identified(RegularFile(), identity);
    file.known = true;
    return file;
}

#ifdef Q_OS_UNIX

QString SystemReason(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return OwnReason(kNoSuchFile);
    case EACCES:
    case EPERM:
        return OwnReason(kNoPermission);
    case ENAMETOOLONG:
        return OwnReason(kNameTooLong);
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

RegularFile::Status StatusOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return RegularFile::Status::Folder;
    return S_ISREG(mode) ? RegularFile::Status::Read : RegularFile::Status::NotRegular;
}

RegularFile ReadOpened(int fd, qint64 mostBytes)
{
    // Checked again on what was opened: the name may have been given to something else meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Refuse(RegularFile::Status::Unreadable, SystemReason(errno));
    if (const RegularFile::Status status = StatusOfMode(info.st_mode); status != RegularFile::Status::Read)
        return Refuse(status);
    if (info.st_size > mostBytes)
        return Refuse(RegularFile::Status::TooLarge, QString(), info.st_size);
    // The size is only a hint (a file of the proc file system says 0); read to the end, but never
    // beyond the limit.
    RegularFile file;
    // One byte to spare, so that the read that finds the end needs no more room.
    file.bytes.resize(static_cast<qsizetype>(std::max<qint64>(info.st_size + 1, 4096)));
    qint64 filled = 0;
    while (true) {
        if (filled == file.bytes.size()) {
            if (filled > mostBytes)
                return Refuse(RegularFile::Status::TooLarge, QString(), filled);
            file.bytes.resize(static_cast<qsizetype>(std::min<qint64>(filled * 2, mostBytes + 1)));
        }
        const ssize_t got = ::read(fd, file.bytes.data() + filled, static_cast<size_t>(file.bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Refuse(RegularFile::Status::Unreadable, SystemReason(errno));
        if (got == 0)
            break;
        filled += got;
    }
    file.bytes.truncate(static_cast<qsizetype>(filled));
    file.size = filled;
    // To the millisecond, as the file system's information about a file gives it.
    file.modified = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000, Qt::UTC);
    file.status = RegularFile::Status::Read;
    return Identified(std::move(file), {static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)});
}

#endif

#ifdef Q_OS_WIN

// The system's own words for an error, in the language of the user's Windows, without the line end
// it ends with.
QString SystemReason(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return OwnReason(kNoSuchFile);
    case ERROR_ACCESS_DENIED:
        return OwnReason(kNoPermission);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return OwnReason(kInUse);
    case ERROR_FILENAME_EXCED_RANGE:
        return OwnReason(kNameTooLong);
    default:
        break;
    }
    wchar_t *text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const QString reason =
        length > 0 ? QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed() : QString();
    LocalFree(text);
    return reason;
}

// A name Windows gives to a device rather than to a file: "\\.\COM1", "\\?\GLOBALROOT\...",
// and CON, NUL, COM1, LPT1 and the like in any folder, with any extension. Such a name is never
// opened: opening a pipe connects to it, a console waits for typing.
bool NamesDevice(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    if (native.startsWith(QLatin1String("\\\\.\\")) || native.startsWith(QLatin1String("\\\\?\\")))
        return true;
    QString name = native.mid(native.lastIndexOf(QLatin1Char('\\')) + 1);
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        name = name.mid(2);
    name = name.left(name.indexOf(QLatin1Char('.'))).trimmed().toUpper();
    static const QStringList devices = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (devices.contains(name))
        return true;
    return name.size() == 4 && (name.startsWith(QLatin1String("COM")) || name.startsWith(QLatin1String("LPT"))) &&
           name.at(3).isDigit();
}

// The path as Windows' file functions take it; a long one in the form that lifts the limit of
// MAX_PATH characters.
std::wstring WindowsPath(const QString &path)
{
    QString native = QDir::toNativeSeparators(path);
    if (native.size() >= MAX_PATH - 12) {
        native = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
        native = native.startsWith(QLatin1String("\\\\")) ? QLatin1String("\\\\?\\UNC\\") + native.mid(2)
                                                          : QLatin1String("\\\\?\\") + native;
    }
    return native.toStdWString();
}

bool MeansMissing(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
        return true;
    default:
        return false;
    }
}

// Reads what the handle names, asked about once: its kind, then its identity, attributes and size
// in one question, then its bytes, normally in one read.
RegularFile ReadHandle(HANDLE handle, qint64 mostBytes, const RegularFile::Known &known)
{
    using Status = RegularFile::Status;
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return Refuse(Status::NotRegular);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return Refuse(Status::Unreadable, SystemReason(GetLastError()));
    const RegularFile::Identity identity{info.dwVolumeSerialNumber,
                                         (static_cast<quint64>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    if (known && known(identity))
        return KnownAlready(identity);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Identified(Refuse(Status::Folder), identity);
    const qint64 size = static_cast<qint64>((static_cast<quint64>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    if (size > mostBytes)
        return Identified(Refuse(Status::TooLarge, QString(), size), identity);
    RegularFile file;
    // One byte to spare: a read that fills less than it asked for has met the end of the file.
    file.bytes.resize(static_cast<qsizetype>(size + 1));
    qint64 filled = 0;
    while (true) {
        if (filled == file.bytes.size()) {
            if (filled > mostBytes)
                return Identified(Refuse(Status::TooLarge, QString(), filled), identity);
            file.bytes.resize(static_cast<qsizetype>(std::min<qint64>(filled * 2, mostBytes + 1)));
        }
        const qint64 room = std::min<qint64>(file.bytes.size() - filled, 1 << 30);
        DWORD got = 0;
        if (!ReadFile(handle, file.bytes.data() + filled, static_cast<DWORD>(room), &got, nullptr))
            return Identified(Refuse(Status::Unreadable, SystemReason(GetLastError())), identity);
        filled += got;
        if (got < room)
            break;
    }
    file.bytes.truncate(static_cast<qsizetype>(filled));
    file.size = filled;
    // A FILETIME counts tenths of microseconds from 1601; to the millisecond, as the file system's
    // information about a file gives it.
    constexpr quint64 kFrom1601To1970 = 116444736000000000ULL;
    const quint64 written =
        (static_cast<quint64>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    // No time at all (a file system that keeps none) is no time, as Qt reads it too.
    if (written != 0)
        file.modified = QDateTime::fromMSecsSinceEpoch(
            (static_cast<qint64>(written) - static_cast<qint64>(kFrom1601To1970)) / 10000, Qt::UTC);
    file.status = Status::Read;
    return Identified(std::move(file), identity);
}

#endif

} // namespace

bool Platform::UsesDisplayServer()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return false;
#else
    return true;
#endif
}

bool Platform::HasDriveLetters()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool Platform::NamesIgnoreCase()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

void Platform::SetBinaryMode(std::FILE *stream)
{
#ifdef Q_OS_WIN
    _setmode(_fileno(stream), _O_BINARY);
#else
    (void)stream;
#endif
}

qint64 Platform::ReadStandardInput(char *buffer, qint64 most)
{
    const auto count = static_cast<unsigned>(std::min<qint64>(most, INT_MAX));
#ifdef Q_OS_WIN
    return _read(0, buffer, count);
#else
    for (;;) {
        const ssize_t read = ::read(0, buffer, count);
        if (read >= 0 || errno != EINTR)
            return read;
    }
#endif
}

#ifdef Q_OS_WIN

bool Platform::IsConsole(std::FILE *stream)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void Platform::WriteToConsole(std::FILE *stream, QStringView text)
{
    if (!IsConsole(stream))
        return;
    std::fflush(stream);
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    // In pieces: older consoles take a limited number of characters a call. A surrogate pair is
    // never cut.
    constexpr qsizetype kPiece = 8192;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype count = std::min(kPiece, text.size() - at);
        if (at + count < text.size() && text[at + count - 1].isHighSurrogate())
            --count;
        DWORD written = 0;
        if (!WriteConsoleW(handle, text.utf16() + at, static_cast<DWORD>(count), &written, nullptr) || written == 0)
            return;
        at += written;
    }
}

bool Platform::ConnectStandardOutput()
{
    // Redirected to a file or a pipe by whoever started the program: the C library writes there.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN)
        return true;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    return std::freopen("CONOUT$", "w", stdout) != nullptr;
}

QString Platform::ProgramFile()
{
    // Longer paths than MAX_PATH are possible; the buffer grows until the name fits.
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return QCoreApplication::applicationFilePath();
        if (length < name.size())
            return QDir::fromNativeSeparators(QString::fromWCharArray(name.data(), static_cast<qsizetype>(length)));
        name.resize(name.size() * 2);
    }
}

#else

QString Platform::ProgramFile()
{
    return QCoreApplication::applicationFilePath();
}

bool Platform::IsConsole(std::FILE *)
{
    return false;
}

bool Platform::ConnectStandardOutput()
{
    return true;
}

void Platform::WriteToConsole(std::FILE *, QStringView) {}

#endif

#ifdef Q_OS_WIN

bool Platform::HasCodePage(unsigned codePage)
{
    return IsValidCodePage(codePage) != 0;
}

QString Platform::DecodeCodePage(unsigned codePage, QByteArrayView bytes, bool *hadErrors)
{
    if (hadErrors)
        *hadErrors = false;
    if (bytes.isEmpty())
        return QString();
    if (bytes.size() > INT_MAX) {
        if (hadErrors)
            *hadErrors = true;
        return QString();
    }
    const int size = static_cast<int>(bytes.size());
    // First strictly, to learn whether the bytes are valid; when not, again with substitutes.
    DWORD flags = MB_ERR_INVALID_CHARS;
    int length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (length == 0) {
        if (hadErrors)
            *hadErrors = true;
        flags = 0;
        length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    }
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(codePage, flags, bytes.data(), size, reinterpret_cast<wchar_t *>(text.data()), length);
    return text;
}

QByteArray Platform::EncodeCodePage(unsigned codePage, QStringView text, bool *unencodable)
{
    BOOL usedDefault = FALSE;
    if (unencodable)
        *unencodable = false;
    if (text.isEmpty())
        return QByteArray();
    if (text.size() > INT_MAX / 4) {
        if (unencodable)
            *unencodable = true;
        return QByteArray();
    }
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0, nullptr, nullptr);
    QByteArray bytes(length, Qt::Uninitialized);
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, size, bytes.data(), length, nullptr, &usedDefault);
    if (unencodable)
        *unencodable = usedDefault != FALSE || (length == 0 && size > 0);
    return bytes;
}

#else

bool Platform::HasCodePage(unsigned)
{
    return false;
}

QString Platform::DecodeCodePage(unsigned, QByteArrayView, bool *hadErrors)
{
    if (hadErrors)
        *hadErrors = true;
    return QString();
}

QByteArray Platform::EncodeCodePage(unsigned, QStringView, bool *unencodable)
{
    if (unencodable)
        *unencodable = true;
    return QByteArray();
}

#endif

RegularFile Platform::ReadRegularFile(const QString &path, qint64 mostBytes, const RegularFile::Known &known)
{
    using Status = RegularFile::Status;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened, so that a device is never opened at all.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return Refuse(errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable, SystemReason(errno));
    const RegularFile::Identity identity{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
    if (known && known(identity))
        return KnownAlready(identity);
    if (const Status status = StatusOfMode(info.st_mode); status != Status::Read)
        return Identified(Refuse(status), identity);
    if (info.st_size > mostBytes)
        return Identified(Refuse(Status::TooLarge, QString(), info.st_size), identity);
    // Non-blocking: should a FIFO take the file's place after the look, opening it does not wait.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Refuse(Status::Unreadable, SystemReason(errno));
    RegularFile file = ReadOpened(fd, mostBytes);
    ::close(fd);
    return file;
#else
    if (NamesDevice(path))
        return Refuse(Status::NotRegular);
    // Windows takes at most 32,767 characters; a longer name would reach it cut short, naming
    // something else.
    if (path.size() > 32000)
        return Refuse(Status::Unreadable, SystemReason(ERROR_FILENAME_EXCED_RANGE));
    // One open that shares the file with whoever has it open (VB6 itself), folders included so
    // that they can be told from files.
    const std::wstring name = WindowsPath(path);
    const HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // The common reasons in the program's words, any other in the system's (in its language).
        QString reason = MeansMissing(error) ? OwnReason(kNoSuchFile) : SystemReason(error);
        if (reason.isEmpty())
            reason = QStringLiteral("error %1").arg(error);
        return Refuse(MeansMissing(error) ? Status::Missing : Status::Unreadable, reason);
    }
    RegularFile file = ReadHandle(handle, mostBytes, known);
    CloseHandle(handle);
    return file;
#endif
}

void Platform::EndProcess(int status)
{
    std::fflush(nullptr);
#ifdef Q_OS_WIN
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
#endif
    std::_Exit(status);
}
