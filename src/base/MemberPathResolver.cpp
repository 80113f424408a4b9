#include "base/MemberPathResolver.h"

#include "base/PathTools.h"
#include "base/Platform.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Builds a plain path ("/" between pieces, no ".", no "..", no empty piece) in one pass over the
// written text, without splitting it into a list: a path of a million "..\" pieces costs its
// length in time and a few bytes of the result, not a string per piece. ".." above the root stays
// at the root, as the file system reads it.
class PlainPath final {
public:
    // Starts at the root of start, if it has one ("/"; "C:" and "//server/share" where paths have
    // drive letters), and takes its pieces.
    explicit PlainPath(QStringView start)
    {
        qsizetype rest = 0;
        if (Platform::HasDriveLetters() && start.size() >= 2 && IsSeparator(start[0]) && IsSeparator(start[1])) {
            // "//server/share": the server and the share are the root.
            qsizetype end = 2;
            for (int piece = 0; piece < 2; ++piece) {
                while (end < start.size() && IsSeparator(start[end]))
                    ++end;
                const qsizetype pieceStart = end;
                while (end < start.size() && !IsSeparator(start[end]))
                    ++end;
                if (end > pieceStart) {
                    mPath += u'/';
                    mPath += start.sliced(pieceStart, end - pieceStart);
                }
            }
            mPath.prepend(u'/');
            mAbsolute = true;
            rest = end;
        } else if (Platform::HasDriveLetters() && start.size() >= 2 && start[1] == u':' && start[0].isLetter()) {
            mPath = start.first(2).toString();
            mAbsolute = true;
            rest = 2;
        } else if (!start.isEmpty() && IsSeparator(start[0])) {
            mAbsolute = true;
        }
        mRoot = mPath.size();
        mFloor = mRoot;
        Add(start.sliced(rest));
        mKept = mPath.size();
    }

    // Takes the pieces of more, each after the ones before.
    void Add(QStringView more)
    {
        qsizetype i = 0;
        while (i < more.size()) {
            const qsizetype start = i;
            while (i < more.size() && !IsSeparator(more[i]))
                ++i;
            AddPiece(more.sliced(start, i - start));
            ++i;
        }
    }

    // The path; the root alone is "/" (or "C:/"), a relative path of no piece ".".
    QString Result() const
    {
        if (mAbsolute && mPath.size() == mRoot)
            return mPath + u'/';
        return mPath.isEmpty() ? QStringLiteral(".") : mPath;
    }

    // How much of the result comes from the start given to the constructor: the pieces after it
    // came from Add.
    qsizetype Kept() const { return mKept; }

private:
    void AddPiece(QStringView piece)
    {
        if (piece.isEmpty() || piece == u".")
            return;
        if (piece != u"..") {
            if (mAbsolute || !mPath.isEmpty())
                mPath += u'/';
            mPath += piece;
            return;
        }
        if (mPath.size() > mFloor) {
            mPath.truncate(std::max(mPath.lastIndexOf(u'/'), mFloor));
            mKept = std::min(mKept, mPath.size());
        } else if (!mAbsolute) {
            // A relative path keeps the ".." it cannot take away.
            mKept = std::min(mKept, mPath.size());
            if (!mPath.isEmpty())
                mPath += u'/';
            mPath += QLatin1String("..");
            mFloor = mPath.size();
        }
    }

    QString mPath;
    qsizetype mRoot = 0;  // the root's length: "" for "/", "C:", "//server/share"
    qsizetype mFloor = 0; // what ".." cannot take away: the root, or the ".." a relative path keeps
    qsizetype mKept = 0;
    bool mAbsolute = false;
};

} // namespace

MemberPathResolver::MemberPathResolver(QString projectFolder) : mProjectFolder(std::move(projectFolder)) {}

QString MemberPathResolver::MatchInFolder(const QString &folder, const QString &name)
{
    auto it = mFolders.find(folder);
    if (it == mFolders.end()) {
        QHash<QString, QString> byFoldedName;
        const QStringList entries =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        byFoldedName.reserve(entries.size());
        for (const QString &entry : entries)
            byFoldedName.insert(entry.toCaseFolded(), entry); // keeps the first of names that fold alike
        it = mFolders.insert(folder, byFoldedName);
    }
    return it->value(name.toCaseFolded());
}

QString MemberPathResolver::Resolve(const QString &writtenPath)
{
    if (Platform::HasDriveLetters() && PathTools::IsAbsoluteMemberPath(writtenPath)) {
        // The file system finds any letter case of a name here, so the path is taken as written.
        if (PathTools::IsWindowsAbsolute(writtenPath))
            return PlainPath(writtenPath).Result();
        PlainPath onDrive(PathTools::DriveOf(mProjectFolder));
        onDrive.Add(writtenPath);
        return onDrive.Result();
    }
    const bool absolute = !writtenPath.isEmpty() && IsSeparator(writtenPath.front());
    // An absolute path starts from the root, and its pieces are walked like those of any other.
    PlainPath plain(absolute ? QStringView(writtenPath).first(1) : QStringView(mProjectFolder));
    plain.Add(absolute ? QStringView(writtenPath).sliced(1) : QStringView(writtenPath));
    const QString joined = plain.Result();
    if (QFileInfo::exists(joined) || PathTools::IsWindowsAbsolute(writtenPath))
        return joined;

    // Walk the pieces that came from the written path one by one, matching each without regard to
    // case; the part of the project folder they start from is taken as it is.
    QString current = joined.left(plain.Kept());
    if (current.isEmpty() && joined.startsWith(u'/'))
        current = QStringLiteral("/"); // climbed to the root
    const QStringView pieces = QStringView(joined).sliced(plain.Kept());
    qsizetype i = 0;
    while (i < pieces.size()) {
        const qsizetype start = i;
        while (i < pieces.size() && pieces[i] != u'/')
            ++i;
        const QStringView part = pieces.sliced(start, i - start);
        ++i;
        if (part.isEmpty())
            continue;
        const qsizetype folderLength = current.size();
        if (!current.isEmpty() && !current.endsWith(u'/'))
            current += u'/';
        current += part;
        if (QFileInfo::exists(current))
            continue;
        current.truncate(folderLength);
        const QString match = MatchInFolder(current, part.toString());
        if (match.isEmpty())
            return joined;
        if (!current.isEmpty() && !current.endsWith(u'/'))
            current += u'/';
        current += match;
    }
    return current;
}
