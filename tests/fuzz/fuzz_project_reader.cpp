// The first part of the input is the project file; every further part becomes a member file, named
// in the project file alternately with and without the member name.

#include "FuzzSupport.h"
#include "load/ProjectLoad.h"
#include "project/ProjectReader.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> files = SplitIntoFiles(data, size);
    QByteArray project = files.first();
    for (qsizetype i = 1; i < files.size() && i < 16; ++i) {
        const QByteArray name = "m" + QByteArray::number(i) + ".bas";
        WriteFuzzFile(QString::fromLatin1(name), files.at(i));
        project += i % 2 ? "\r\nModule=" + name : "\r\nForm=f" + QByteArray::number(i) + "; " + name;
    }
    WriteFuzzFile("p.vbp", project);
    LoadOptions options;
    options.maxNodes = 20000;
    const LoadedProject loaded = LoadProject(QDir(FuzzFolder()).filePath("p.vbp"), options);
    if (loaded.loaded && loaded.tree.HasTags())
        __builtin_trap(); // every load ends without body texts
    return 0;
}
