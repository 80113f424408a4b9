#pragma once

#include "base/RegularFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdio>

// What differs between the systems Kestrune runs on, in one place: everything else uses Qt and
// standard C++ only.
class Platform final {
public:
    // True where windows are drawn through a display server (X11, Wayland) that must be named in
    // the environment; false on Windows and macOS, where the desktop is always there.
    static bool UsesDisplayServer();
    // True where paths start with a drive letter ("C:/") or a server name ("//server/share"), so
    // that the absolute member paths of projects written on Windows can name files here.
    static bool HasDriveLetters();
    // True where the file system takes names in any letter case as one (Windows).
    static bool NamesIgnoreCase();
    // Makes the stream write "\n" as it is: on Windows a stream in text mode writes CR LF.
    static void SetBinaryMode(std::FILE *stream);
    // Reads what standard input holds now, up to most bytes, waiting only while it holds nothing:
    // the bytes read, 0 at its end, -1 when it cannot be read.
    static qint64 ReadStandardInput(char *buffer, qint64 most);
    // True when the stream is a Windows console, which is written characters (WriteToConsole)
    // rather than bytes; false elsewhere, and for a console redirected to a file or a pipe.
    static bool IsConsole(std::FILE *stream);
    // Writes the text to the console the stream is, after what the stream holds; nothing where
    // IsConsole is false.
    static void WriteToConsole(std::FILE *stream, QStringView text);
    // Whether a window program's standard output reaches anyone: on Windows such a program has no
    // console of its own, so this attaches the console it was started from (or finds its output
    // redirected); false when there is neither, started from the desktop. Always true elsewhere.
    static bool ConnectStandardOutput();
    // Ends the process with status once its work is done and what it owns is gone: what the C
    // streams hold is written, and no library's exit code runs. On Windows that code can wait
    // for ever: the C++ library, unloaded after the system has stopped every other thread, waits
    // for a lock of the thread library that one of them may have held.
    [[noreturn]] static void EndProcess(int status);
    // The running program's file, asked of the system, so that it is known before (and without) a
    // QCoreApplication.
    static QString ProgramFile();

    // Reads a regular file of at most mostBytes; anything else is refused without being opened in
    // a way that could block (see RegularFile, which checks the name first). known is asked once
    // the file has been looked at.
    static RegularFile ReadRegularFile(const QString &path, qint64 mostBytes, const RegularFile::Known &known);

    // The system's code-page converters: Windows has one for every ANSI code page; elsewhere there
    // are none and these report failure.
    static bool HasCodePage(unsigned codePage);
    // Decodes in one call; hadErrors is set when a byte sequence was invalid and replaced.
    static QString DecodeCodePage(unsigned codePage, QByteArrayView bytes, bool *hadErrors);
    // Encodes without best-fit guesses; unencodable is set when a character has no form in the
    // code page (it is then written as the code page's default character).
    static QByteArray EncodeCodePage(unsigned codePage, QStringView text, bool *unencodable);
};
