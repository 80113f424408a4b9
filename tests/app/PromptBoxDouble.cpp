#include "PromptBoxDouble.h"

#include "base/ApplicationInfo.h"

int PromptBoxDouble::ShowMessage(QWidget *, const QString &text, int style)
{
    messages.append({text, style});
    return answers.isEmpty() ? fallbackAnswer : answers.takeFirst();
}

void PromptBoxDouble::ShowAbout(QWidget *, const ApplicationInfo &info)
{
    ++aboutBoxes;
    aboutTitle = info.title;
}

bool PromptBoxDouble::ShowFileDialog(QWidget *, FileDialogRequest &request, FileDialogMode mode)
{
    dialogs.append(request);
    dialogModes.append(mode);
    const QString chosen = chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
    if (chosen.isEmpty())
        return false;
    request.fileName = chosen;
    return true;
}
