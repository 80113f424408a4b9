// kestrune-report: loads a VB6 project without a window and prints or writes what the window shows.

#include "Version.h"
#include "cli/CommandLine.h"
#include "project/ProjectReader.h"
#include "project/TreeText.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void WriteUtf8(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    CommandLine command;
    const QString error = command.Parse(app.arguments().mid(1));
    if (!error.isEmpty()) {
        WriteUtf8(stderr, QStringLiteral("kestrune-report: %1\n").arg(error) + UsageText());
        return 2;
    }
    if (command.printVersion) {
        WriteUtf8(stdout, QStringLiteral("%1\t%2.%3.%4\n")
                              .arg(QString::fromUtf8(kestrune::kDescription))
                              .arg(kestrune::kVersionMajor)
                              .arg(kestrune::kVersionMinor)
                              .arg(kestrune::kVersionRevision));
        if (command.projectPath.isEmpty())
            return 0;
    }

    const LoadedProject project = ProjectReader::LoadProject(command.projectPath, command.load);
    for (const Problem &problem : project.problems)
        WriteUtf8(stderr, problem.ToString() + u'\n');
    if (!project.loaded)
        return 1;

    if (command.printTree)
        WriteUtf8(stdout, FormatTreeLines(project.tree));
    if (command.printProcedures)
        WriteUtf8(stdout, FormatProcedureLines(project.procedures));
    return 0;
}
