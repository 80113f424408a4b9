#pragma once

#include <QString>
#include <QStringView>

#include <cstdio>

// Standard output or error as a reader sees them: a Windows console is written characters
// (WriteConsoleW), so that any code page shows Japanese right; anything else, a file, a pipe or a
// terminal elsewhere, is written bytes in UTF-8 or, when asked, code page 932 ("?" for what it
// cannot hold). UTF-8 bytes are written as they come; characters for a console or code page 932
// are gathered into large pieces first, and written at the latest by Flush.
class OutputStream final {
public:
    enum class Encoding { Utf8, CodePage932 };

    // gathered: whether pieces may wait for more (standard output), or every Write is written at
    // once (standard error, whose messages should come when they happen).
    OutputStream(std::FILE *stream, bool gathered);
    OutputStream(const OutputStream &) = delete;
    OutputStream &operator=(const OutputStream &) = delete;

    void SetEncoding(Encoding encoding);
    void Write(QStringView text);
    void Flush();

private:
    std::FILE *mStream;
    bool mGathered;
    bool mConsole;
    Encoding mEncoding = Encoding::Utf8;
    QString mPending;
};
