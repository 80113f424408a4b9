#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <functional>

// Reads the source files a project names. Such a path comes from someone else's project file, so it
// may name anything: a folder, a FIFO or a device that would block the read for ever, a sparse file
// of terabytes. Only a regular file of a bounded size is read, and nothing else is opened in a way
// that can block.
struct RegularFile {
    // Far above any real VB6 source file, which stays under a few megabytes.
    static constexpr qint64 kMostBytes = 256LL * 1024 * 1024;

    enum class Status {
        Read,       // bytes holds the whole file
        Missing,    // nothing of that name; reason says so
        Folder,     // a folder
        NotRegular, // a FIFO, a device, a socket
        TooLarge,   // larger than the limit; size holds its size
        Unreadable, // it exists but could not be read; reason says why
    };

    // Which file it is, as the file system tells it apart (device and inode): two paths, or two
    // links, that name the same file have the same identity.
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Identity &) const = default;
    };

    Status status = Status::Unreadable;
    QByteArray bytes;
    // Why, for Missing and Unreadable: the common reasons (no such file, no permission, in use by
    // another program, a name too long) in the program's words and language, any other in the
    // system's.
    QString reason;
    qint64 size = 0;
    QDateTime modified; // of the file read, when it was last written
    Identity identity;  // of the file read; also known for a file refused after a look at it
    bool identified = false;
    bool known = false; // the caller's Known recognised it after the look: nothing else was done

    bool IsRead() const { return status == Status::Read; }

    // Asked with the file's identity once it has been looked at and before it is read: true stops
    // the read there (the caller has that file already, under another name).
    using Known = std::function<bool(const Identity &)>;

    static RegularFile Read(const QString &path, qint64 mostBytes = kMostBytes, const Known &known = {});
};

inline size_t qHash(const RegularFile::Identity &identity, size_t seed = 0)
{
    return qHashMulti(seed, identity.device, identity.inode);
}
