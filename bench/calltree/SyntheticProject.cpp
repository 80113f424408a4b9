/*
 * Generates a repeatable synthetic VB6 project. A seeded engine first lays out members and their
 * procedure names, then the project file listing them is written, then each member file, whose
 * bodies mix calls with filler lines. Every random choice comes from one engine in a fixed order,
 * so the same size and seed give the same files; adding, removing or reordering a draw changes
 * every file after it. Files are encoded in windows-31j with CR LF line ends, and the returned
 * line count covers member files only, not the project file.
 */
#include "SyntheticProject.h"

#include "base/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <random>
#include <vector>

namespace {

// One procedure's name and visibility; visibility decides which call forms other members use for
// it.
struct Procedure {
    QString name;
    bool isPublic = true;
};

struct Member {
    QString kind; // "Module", "Class", "Form"
    QString name;
    QString file;
    std::vector<Procedure> procedures;
};

const QStringList kVerbs = {"Load", "Save", "Calc", "Update", "Check", "Get", "Set", "Print", "Find", "Make"};
const QStringList kNouns = {"Data", "Total", "Customer", "Order", "Item", "Price", "Stock", "Report", "Date", "Tax"};
const QStringList kComments = {"' 合計金額を計算する", "' 顧客データを読み込む", "' 在庫を確認する", "' エラー処理",
                               "' 画面を更新する"};

// Ends the whole program through qFatal instead of returning when the file cannot be opened; the
// text is converted to windows-31j before writing.
void WriteFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(TextCodec::Encode(text, QStringLiteral("windows-31j")));
}

} // namespace

SyntheticProject WriteSyntheticProject(const QString &folder, const SyntheticProjectSize &size)
{
    std::mt19937 engine(size.seed);
    // Gives 0 to n-1 from one engine draw per call; n must be positive.
    const auto below = [&engine](int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); };

    std::vector<Member> members;
    for (int p = 0; p < size.procedures; ++p) {
        // A new member starts every proceduresPerMember procedures: 2000 procedures at 25 a member
        // make 80 members, and the last holds fewer when the count does not divide.
        if (p % size.proceduresPerMember == 0) {
            Member member;
            const int m = static_cast<int>(members.size());
            // Kinds cycle by member index in sevens: indexes 5 and 12 are classes (cls5.cls), 6
            // and 13 forms (frm6.frm), the rest modules (mod0.bas).
            member.kind = m % 7 == 5 ? "Class" : m % 7 == 6 ? "Form" : "Module";
            const QString prefix = member.kind == "Class" ? "cls" : member.kind == "Form" ? "frm" : "mod";
            member.name = prefix + QString::number(m);
            member.file = member.name + (member.kind == "Class" ? ".cls" : member.kind == "Form" ? ".frm" : ".bas");
            members.push_back(member);
        }
        Procedure procedure;
        // Mostly unique names; some Japanese ones; a few common names that the members of a group
        // of eight share (groups, so that a project twice the size has twice as many calls, not
        // four times), some of them prefixes of others (LoadAll1, LoadAll12).
        const int shape = below(100);
        if (shape < 5)
            procedure.name = QStringLiteral("集計%1").arg(p);
        else if (shape < 10)
            procedure.name = kVerbs.at(below(3)) + "All" + QString::number(members.size() / 8);
        else
            procedure.name = kVerbs.at(below(kVerbs.size())) + kNouns.at(below(kNouns.size())) + QString::number(p);
        procedure.isPublic = below(100) < 60;
        // A member never declares a name twice.
        for (const Procedure &other : members.back().procedures) {
            // The rename appends the procedure number, so a second LoadAll1 at p = 12 becomes
            // LoadAll112.
            if (other.name == procedure.name)
                procedure.name += QString::number(p);
        }
        members.back().procedures.push_back(procedure);
    }

    // Fixed header with one type-library reference; members follow in creation order, forms by
    // file alone, modules and classes as name and file.
    QString vbp = "Type=Exe\r\nReference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#"
                  "C:\\Windows\\System32\\stdole2.tlb#OLE Automation\r\n";
    for (const Member &member : members) {
        if (member.kind == "Form")
            vbp += "Form=" + member.file + "\r\n";
        else
            vbp += member.kind + "=" + member.name + "; " + member.file + "\r\n";
    }
    vbp += "Title=\"合成プロジェクト\"\r\nName=\"Synthetic\"\r\n";
    QDir().mkpath(folder);
    SyntheticProject project;
    project.path = QDir(folder).filePath("Synthetic.vbp");
    WriteFile(project.path, vbp);

    // Declaration and end line count toward linesPerProcedure, so the default 25 leaves 23 body
    // lines; values under 2 give empty bodies.
    const int bodyLines = std::max(0, size.linesPerProcedure - 2);
    for (std::size_t m = 0; m < members.size(); ++m) {
        const Member &member = members[m];
        QString text;
        if (member.kind == "Form")
            text += "VERSION 5.00\r\nBegin VB.Form " + member.name + "\r\n   Caption = \"画面\"\r\nEnd\r\n";
        text += "Attribute VB_Name = \"" + member.name + "\"\r\nOption Explicit\r\n";
        for (const Procedure &procedure : member.procedures) {
            // Drawn once per procedure, about one in three; the same flag picks the closing line.
            const bool function = below(3) == 0;
            text += QString(procedure.isPublic ? "Public " : "Private ") + (function ? "Function " : "Sub ") +
                    procedure.name + "(ByVal n As Long)\r\n";
            for (int l = 0; l < bodyLines; ++l) {
                if (below(100) < size.callPercent) {
                    // Half the calls stay in the member; the others go to a public procedure of
                    // another member, mostly by its qualified name.
                    const bool local = below(2) == 0;
                    // A remote callee is drawn from all members, the calling one included.
                    const Member &callee =
                        local ? member : members[static_cast<std::size_t>(below(static_cast<int>(members.size())))];
                    const Procedure &target =
                        callee.procedures[static_cast<std::size_t>(below(static_cast<int>(callee.procedures.size())))];
                    // Local calls and calls to private procedures use the bare name with n + 1;
                    // public remote ones become a function-style assignment one time in four,
                    // otherwise a call qualified by member name.
                    if (local || !target.isPublic)
                        text += "    Call " + target.name + "(n + 1)\r\n";
                    else if (below(4) == 0)
                        text += "    x = " + target.name + "(n)\r\n";
                    else
                        text += "    Call " + callee.name + "." + target.name + "(n)\r\n";
                    continue;
                }
                // Filler lines are drawn evenly from five shapes, several with non-ASCII text.
                switch (below(5)) {
                case 0:
                    text += "    " + kComments.at(below(kComments.size())) + "\r\n";
                    break;
                case 1:
                    text += "    total = total + 金額(n) * 2 ' 税込\r\n";
                    break;
                case 2:
                    text += "    msg = \"処理が完了しました\"\r\n";
                    break;
                case 3:
                    text += "    If n > 0 Then n = n - 1\r\n";
                    break;
                default:
                    text += "    Dim s As String: s = Format$(n, \"000\")\r\n";
                    break;
                }
            }
            text += function ? "End Function\r\n" : "End Sub\r\n";
        }
        // Counts CR LF pairs, so each line, the last included, counts once, and a form's four
        // header lines are included.
        project.lines += text.count(QLatin1String("\r\n"));
        WriteFile(QDir(folder).filePath(member.file), text);
    }
    return project;
}
