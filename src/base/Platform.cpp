#include "base/Platform.h"

#include <climits>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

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

void Platform::SetBinaryMode(std::FILE *stream)
{
#ifdef Q_OS_WIN
    _setmode(_fileno(stream), _O_BINARY);
#else
    (void)stream;
#endif
}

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
