#include "base/Platform.h"

#include "base/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>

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

#ifdef Q_OS_UNIX

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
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
    file.status = RegularFile::Status::Read;
    file.identity = {static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
    file.identified = true;
    return file;
}

#endif

#ifdef Q_OS_WIN

// The system's own words for an error, in the language of the user's Windows, without the line end
// it ends with.
QString SystemReason(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const QString reason =
        length > 0 ? QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed() : QString();
    LocalFree(text);
    return reason;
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

#else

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

RegularFile Platform::ReadRegularFile(const QString &path, qint64 mostBytes)
{
    using Status = RegularFile::Status;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened, so that a device is never opened at all.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return Refuse(errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable, SystemReason(errno));
    if (const Status status = StatusOfMode(info.st_mode); status != Status::Read)
        return Refuse(status);
    if (info.st_size > mostBytes)
        return Refuse(Status::TooLarge, QString(), info.st_size);
    // Non-blocking: should a FIFO take the file's place after the look, opening it does not wait.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Refuse(Status::Unreadable, SystemReason(errno));
    RegularFile file = ReadOpened(fd, mostBytes);
    ::close(fd);
    return file;
#else
    const QFileInfo info(path);
    if (!info.exists()) {
        // Said in the system's own words, in its language; the English of other systems when it has none.
        const QString reason = SystemReason(ERROR_FILE_NOT_FOUND);
        return Refuse(Status::Missing, reason.isEmpty() ? QStringLiteral("No such file or directory") : reason);
    }
    if (info.isDir())
        return Refuse(Status::Folder);
    if (!info.isFile())
        return Refuse(Status::NotRegular);
    if (info.size() > mostBytes)
        return Refuse(Status::TooLarge, QString(), info.size());
    QFile handle(path);
    if (!handle.open(QIODevice::ReadOnly))
        return Refuse(Status::Unreadable, handle.errorString());
    RegularFile file;
    file.bytes = handle.read(mostBytes + 1);
    if (file.bytes.size() > mostBytes)
        return Refuse(Status::TooLarge, QString(), file.bytes.size());
    file.size = file.bytes.size();
    file.status = Status::Read;
    return file;
#endif
}

bool Platform::IdentifyFile(const QString &path, RegularFile::Identity &identity)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    identity = {static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
    return true;
#else
    // Told apart by name alone: two links to one file are read twice, as before.
    (void)path;
    (void)identity;
    return false;
#endif
}
