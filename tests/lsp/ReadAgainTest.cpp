// A project read again after edits, as the language server reads it (the last load's files and
// member readings taken where the texts are unchanged, the edited member from the editor's text),
// must answer every request as a fresh load of the same texts answers it. Each step of a sequence
// edits one member of a copy of a bundled sample; after each, the index read again is asked at
// every name of every member and compared with one loaded afresh from the disk holding the texts.

#include "base/PathTools.h"
#include "base/TextCodec.h"
#include "load/ProjectLoad.h"
#include "lsp/ProjectIndex.h"
#include "support/TempProject.h"
#include "vb/Tokens.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kEncoding = QStringLiteral("windows-31j");

QString CopyOf(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            CopyOf(entry.absoluteFilePath(), to + u'/' + entry.fileName());
        else
            QFile::copy(entry.absoluteFilePath(), to + u'/' + entry.fileName());
    }
    return to;
}

QString DiskText(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return TextCodec::Decode(file.readAll(), kEncoding);
}

void WriteDisk(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(TextCodec::Encode(text, kEncoding));
}

// Every answer of the index, one JSON value per question, in a fixed order: at each name of each
// member (where it begins) definition, references with and without the
// declaration, the call hierarchy's items and both kinds of calls, hover; each member's symbols;
// workspace symbols; every file's diagnostics.
QStringList Answers(const ProjectIndex &index, const QStringList &files)
{
    QStringList answers;
    const auto add = [&](const QString &question, const QJsonValue &answer) {
        answers.append(question + u' ' +
                       QString::fromUtf8(QJsonDocument(QJsonArray{answer}).toJson(QJsonDocument::Compact)));
    };
    for (const QString &path : files) {
        const QString name = QFileInfo(path).fileName();
        const QStringList lines = DiskText(path).split(QStringLiteral("\r\n"));
        for (int l = 0; l < lines.size(); ++l) {
            for (int c = 0; c < lines[l].size(); ++c) {
                if (!IsNameCharacter(lines[l][c]) || (c > 0 && IsNameCharacter(lines[l][c - 1])))
                    continue;
                const QString where = QStringLiteral("%1 %2:%3").arg(name).arg(l).arg(c);
                add(where + " definition", index.Definition(path, l, c));
                add(where + " references", index.References(path, l, c, true));
                add(where + " references without the declaration", index.References(path, l, c, false));
                add(where + " call hierarchy", index.PrepareCallHierarchy(path, l, c));
                add(where + " incoming calls", index.IncomingCalls(path, l, c));
                add(where + " outgoing calls", index.OutgoingCalls(path, l, c));
                add(where + " hover", index.Hover(path, l, c));
            }
        }
        add(name + " symbols", index.DocumentSymbols(path));
    }
    for (const QString query : {"", "a", "order", "ｵｰﾀﾞｰ"})
        add(QStringLiteral("workspace symbols \"%1\"").arg(query), index.WorkspaceSymbols(query));
    const QHash<QString, QJsonArray> diagnostics = index.Diagnostics();
    QStringList diagnosed = diagnostics.keys();
    diagnosed.sort();
    for (const QString &file : diagnosed)
        add(QFileInfo(file).fileName() + " diagnostics", diagnostics.value(file));
    return answers;
}

// The member files of a sample's folder and below it.
QStringList MemberFiles(const QString &folder)
{
    QStringList files;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            files += MemberFiles(entry.absoluteFilePath());
        else if (!entry.suffix().startsWith(QLatin1String("vb"), Qt::CaseInsensitive))
            files.append(entry.absoluteFilePath());
    }
    return files;
}

struct Step {
    const char *what;
    const char *file;
    QString from, to; // the first occurrence replaced; an empty from: the file's text as on disk
};

// Runs the steps on a copy of the sample: each edit is made in the "editor" (the text the read
// again is given) and on the disk the fresh load reads; the index read again comes from the one
// before it, so that every step's walks and facts come from the step before.
void RunSteps(const QString &sample, const QString &projectFile, const std::vector<Step> &steps)
{
    TempProject temp;
    const QString folder = CopyOf(sample, temp.Path(QFileInfo(sample).fileName()));
    const QString project = folder + u'/' + projectFile;
    const QStringList files = MemberFiles(folder);
    QHash<QString, QString> original, open; // by PathTools::ComparisonKey
    for (const QString &file : files)
        original.insert(PathTools::ComparisonKey(file), DiskText(file));

    auto index = std::make_shared<const ProjectIndex>(LoadProject(project, ProjectIndex::LoadOptionsFor(kEncoding)));
    ASSERT_TRUE(index->Project().loaded);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        const QString path = folder + u'/' + QString::fromUtf8(step.file);
        const QString key = PathTools::ComparisonKey(path);
        QSet<QString> changedOnDisk;
        if (step.from.isEmpty()) {
            // Closed unsaved: the disk's text again.
            open.remove(key);
            WriteDisk(path, original.value(key));
            changedOnDisk.insert(key);
        } else {
            QString text = open.contains(key) ? open.value(key) : DiskText(path);
            const qsizetype at = text.indexOf(step.from);
            ASSERT_GE(at, 0) << step.from.toStdString();
            text.replace(at, step.from.size(), step.to);
            open.insert(key, text);
            WriteDisk(path, text);
        }
        index = std::make_shared<const ProjectIndex>(
            LoadProject(project, index->ReloadOptions(kEncoding, false, open, changedOnDisk)));
        const ProjectIndex fresh(LoadProject(project, ProjectIndex::LoadOptionsFor(kEncoding)));
        const QStringList again = Answers(*index, files), afresh = Answers(fresh, files);
        ASSERT_EQ(again.size(), afresh.size());
        for (qsizetype i = 0; i < again.size(); ++i)
            ASSERT_EQ(again[i].toStdString(), afresh[i].toStdString());
    }
}

} // namespace

TEST(ReadAgain, EveryAnswerIsAFreshLoadsAfterEachEdit)
{
    RunSteps(QStringLiteral(KESTRUNE_SAMPLES_DIR "/Orders"), QStringLiteral("Orders.vbp"),
             {
                 {"a body changed", "modUtil.bas", "    IsBlank = True", "    IsBlank = Len(Trim$(Text)) = 0"},
                 {"a call added", "modUtil.bas", "    TodayText = \"\"",
                  "    TodayText = FormatYen(WithTax(1))\r\n    Call ShowError(\"x\")"},
                 {"a procedure removed", "modUtil.bas",
                  "' プログラムのフォルダ\r\nPublic Function AppFolder() As String\r\n    AppFolder = \"\"\r\nEnd "
                  "Function\r\n",
                  ""},
                 {"a public procedure renamed", "modOrders.bas", "Public Function NewOrderNo()",
                  "Public Function NextOrderNo()"},
                 {"a Public variable added, named as another module's procedure", "modLog.bas", "Option Explicit\r\n",
                  "Option Explicit\r\nPublic IsBlank As Boolean\r\nPublic 最終行 As String\r\n"},
                 {"the class's VB_Name changed", "clsOrder.cls", "Attribute VB_Name = \"clsOrder\"",
                  "Attribute VB_Name = \"clsPedido\""},
                 {"syntax broken mid-procedure", "modOrders.bas", "    Dim total As Currency\r\n",
                  "    Dim total As Currency\r\n    If (Order.LineCount > Then\r\n    Sub Broken(\r\n"},
                 {"a member read from the disk again", "modUtil.bas", "", ""},
                 {"a procedure added that the renamed one's callers name", "modReport.bas", "Option Explicit\r\n",
                  "Option Explicit\r\n\r\nPublic Function NewOrderNo() As Long\r\n    NewOrderNo = 1\r\nEnd "
                  "Function\r\n"},
             });
}

TEST(ReadAgain, EveryAnswerIsAFreshLoadsAfterEachEditOfFormsClassesAndControls)
{
    RunSteps(
        QStringLiteral(KESTRUNE_SAMPLES_DIR "/Demo"), QStringLiteral("Demo.vbp"),
        {
            {"a property renamed", "clsItem.cls", "Public Property Get ItemName()", "Public Property Get ItemTitle()"},
            {"an event handler of no control yet", "frmEdit.frm", "Option Explicit\r\n",
             "Option Explicit\r\n\r\nPrivate Sub cmdExtra_Click()\r\n    Unload Me\r\nEnd Sub\r\n"},
            {"its control added in the form's designer block", "frmEdit.frm", "Begin VB.CommandButton",
             "Begin VB.CommandButton cmdExtra\r\n   End\r\n   Begin VB.CommandButton"},
            {"a module emptied", "modData.bas", "Attribute VB_Name = \"modData\"",
             "Attribute VB_Name = \"modData\"\r\n#If False Then"},
            {"the emptied module back from the disk", "modData.bas", "", ""},
        });
}
