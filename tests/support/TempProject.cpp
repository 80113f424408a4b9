/*
 * Writes and reads files below the temporary folder and loads the project from there. Write turns
 * each "\n" into the chosen line end, encodes the text and hands the bytes to WriteBytes.
 * WriteBytes creates missing parent folders and stops the test process with qFatal when the file
 * cannot be opened. WriteClique builds its two files through Write, CodeWithReferences starts from
 * NoCallTrees, and Load passes the resolved full path to LoadProject.
 */
#include "support/TempProject.h"

#include "base/TextCodec.h"
#include "load/ProjectLoad.h"
#include "project/ProjectReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempProject::TempProject() = default;

QString TempProject::Path(const QString &relativePath) const
{
    return mDir.filePath(relativePath);
}

QString TempProject::WriteBytes(const QString &relativePath, const QByteArray &bytes)
{
    const QString path = Path(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
    return path;
}

QByteArray TempProject::ReadBytes(const QString &relativePath) const
{
    QFile file(Path(relativePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QString TempProject::Write(const QString &relativePath, const QString &text, const QString &encoding,
                           const QString &lineEnd)
{
    QString converted = text;
    converted.replace(QLatin1String("\n"), lineEnd);
    return WriteBytes(relativePath, TextCodec::Encode(converted, encoding));
}

void TempProject::WriteClique(int n)
{
    QString module = "Attribute VB_Name = \"modA\"\n";
    for (int i = 0; i < n; ++i) {
        // Names are padded to three digits (i = 7 gives P007), so for n up to 1000 no name is a
        // prefix of another.
        module += QStringLiteral("Sub P%1()\n").arg(i, 3, 10, QChar('0'));
        for (int j = 0; j < n; ++j) {
            // Skipping i itself gives n − 1 calls per procedure, so n = 3 gives 6 calls in all.
            if (j != i)
                module += QStringLiteral("    Call P%1\n").arg(j, 3, 10, QChar('0'));
        }
        module += "End Sub\n";
    }
    // Both files are written with the default code page and CR LF line ends.
    Write("p.vbp", "Type=Exe\nModule=modA; modA.bas\n");
    Write("modA.bas", module);
}

LoadOptions TempProject::NoCallTrees()
{
    LoadOptions options;
    options.switches.Call = false;
    options.switches.Rev = false;
    return options;
}

LoadOptions TempProject::CodeWithReferences()
{
    // Call trees stay off from NoCallTrees; only how calls are read and what is read changes.
    LoadOptions options = NoCallTrees();
    options.switches.calls = CallReading::Code;
    options.readReferences = true;
    options.readCalls = true;
    return options;
}

LoadedProject TempProject::Load(const QString &relativePath, LoadOptions options) const
{
    return LoadProject(Path(relativePath), options);
}
