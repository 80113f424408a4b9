/*
 * Builds Visual Basic 6 projects in memory as (relative path, text) pairs, all drawn from an
 * mt19937 seeded by the caller, so a given seed yields the same files each time. Tricky makes
 * small projects full of awkward call forms. Wired makes a library-and-program group that uses
 * default members, enumerators, a global namespace class and an interface. Large makes sized
 * projects in a mixed or a few-calls style. Each generator adds up newlines into memberLines, and
 * WriteTo puts the files on disk with CRLF endings in windows-31j encoding.
 */
#include "support/SyntheticProject.h"

#include "base/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <random>
#include <vector>

namespace {

// Dice wraps a seeded mt19937 and draws with a plain modulo. Below therefore needs n to be
// positive.
class Dice final {
public:
    explicit Dice(std::uint32_t seed) : mEngine(seed) {}
    // 0 .. n-1
    int Below(int n) { return static_cast<int>(mEngine() % static_cast<std::uint32_t>(n)); }
    // Chance(30) is true for the 30 values 0..29 out of 100.
    bool Chance(int percent) { return Below(100) < percent; }
    // The list must not be empty, since its size becomes Below's modulus.
    template <typename T> const T &Pick(const QList<T> &list) { return list.at(Below(static_cast<int>(list.size()))); }

private:
    std::mt19937 mEngine;
};

struct TrickyMember {
    QString kind; // "Module", "Class", "Form"
    QString name;
    QString file;
    QStringList procedures;
};

// Several names are prefixes of others (Init and InitAll, Calc and Calc2, Load and LoadAll). One
// ends in @, one is Japanese, and some contain underscores.
const QStringList kNames = {"Init", "InitAll", "Calc", "Calc2",       "Load",   "LoadAll",   "Run",   "Refresh",
                            "Log",  "Total@",  "計算", "cmdOK_Click", "Helper", "Form_Load", "Do_It", "Sum"};

// With chance callPercent, the line mentions a procedure name from a random member; otherwise it
// is a plain line. The name comes from that member's own procedures, or from kNames when it has
// none.
QString BodyLine(Dice &dice, const QList<TrickyMember> &members, int callPercent)
{
    if (!dice.Chance(callPercent)) {
        const QStringList plain = {"Dim i As Long", "", "x = x + 1", "s = \"文字列\"", "mCount = mCount + 1"};
        return dice.Pick(plain);
    }
    const TrickyMember &member = dice.Pick(members);
    const QString name = member.procedures.isEmpty() ? dice.Pick(kNames) : dice.Pick(member.procedures);
    // There are sixteen shapes. Cases 7, 10 and 12 put the name only in a comment, and case 8 only
    // in a string. Case 13 appends "All", turning Init into the different name InitAll. Case 9
    // lowercases the line, and cases 14 and 15 add a tab, indent or trailing blanks.
    switch (dice.Below(16)) {
    case 0:
        return "Call " + name;
    case 1:
        return "x = " + name + "(1)";
    case 2:
        return name; // a Sub called without Call: no space before it once trimmed
    case 3:
        return member.name + "." + name;
    case 4:
        return "Call " + member.name + "." + name + "(2)";
    case 5:
        return "Me." + name;
    case 6:
        return "y = (" + name + "(2))";
    case 7:
        return "' " + name + " を呼ぶ";
    case 8:
        return "s = \"" + name + "\"";
    case 9:
        return "call " + name.toLower();
    case 10:
        return "x = 1 ' " + name;
    case 11:
        return "Call " + name + "(\"" + name + "\")";
    case 12:
        return "x = 1 ' 呼出 " + name;
    case 13:
        return "If a Then " + name + "All";
    case 14:
        return "\tCall " + name;
    default:
        return "    Call " + name + "   ";
    }
}

// The scope is Public, Private or none, with Friend added as a fourth choice for classes only.
QString TrickyDeclaration(Dice &dice, const TrickyMember &member, const QString &name, bool function)
{
    QStringList scopes = {"Public ", "Private ", ""};
    if (member.kind == QLatin1String("Class"))
        scopes << "Friend ";
    // Two blanks before the name leave the scanner an empty name.
    const QString gap = dice.Chance(3) ? "  " : " ";
    return dice.Pick(scopes) + (function ? "Function" : "Sub") + gap + name + "()";
}

struct Procedure {
    QString name;
    bool isPublic = true;
};

struct LargeMember {
    QString kind; // "Module", "Class", "Form"
    QString name;
    QString file;
    std::vector<Procedure> procedures;
};

const QStringList kVerbs = {"Load", "Save", "Calc", "Update", "Check", "Get", "Set", "Print", "Find", "Make"};
const QStringList kNouns = {"Data", "Total", "Customer", "Order", "Item", "Price", "Stock", "Report", "Date", "Tax"};
const QStringList kComments = {"' 合計金額を計算する", "' 顧客データを読み込む", "' 在庫を確認する", "' エラー処理",
                               "' 画面を更新する"};

// Members are created as procedures are numbered, so members.back() is always the member the
// current procedure joins.
SyntheticProject MixedProject(const SyntheticProjectSize &size)
{
    std::mt19937 engine(size.seed);
    const auto below = [&engine](int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); };

    std::vector<LargeMember> members;
    for (int p = 0; p < size.procedures; ++p) {
        // A new member starts every proceduresPerMember procedures, so that value must be
        // positive.
        if (p % size.proceduresPerMember == 0) {
            LargeMember member;
            const int m = static_cast<int>(members.size());
            // Kind cycles by member index mod 7. Index 5 is a Class, index 6 is a Form and the
            // rest are Modules, giving mod0 to mod4, then cls5 and frm6.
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
            if (other.name == procedure.name)
                procedure.name += QString::number(p);
        }
        members.back().procedures.push_back(procedure);
    }

    // The project file starts with a type-library reference line. It then lists each member, forms
    // as Form=file and the others as Kind=name; file.
    QString vbp = "Type=Exe\nReference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#"
                  "C:\\Windows\\System32\\stdole2.tlb#OLE Automation\n";
    for (const LargeMember &member : members) {
        if (member.kind == "Form")
            vbp += "Form=" + member.file + "\n";
        else
            vbp += member.kind + "=" + member.name + "; " + member.file + "\n";
    }
    vbp += "Title=\"合成プロジェクト\"\nName=\"Synthetic\"\n";
    SyntheticProject project;
    project.projectFile = QStringLiteral("Synthetic.vbp");
    project.files << qMakePair(project.projectFile, vbp);

    // linesPerProcedure counts the declaration and End lines too, so 10 gives 8 body lines. Values
    // below 2 give no body.
    const int bodyLines = std::max(0, size.linesPerProcedure - 2);
    for (std::size_t m = 0; m < members.size(); ++m) {
        const LargeMember &member = members[m];
        QString text;
        if (member.kind == "Form")
            text += "VERSION 5.00\nBegin VB.Form " + member.name + "\n   Caption = \"画面\"\nEnd\n";
        text += "Attribute VB_Name = \"" + member.name + "\"\nOption Explicit\n";
        for (const Procedure &procedure : member.procedures) {
            // One procedure in three becomes a Function. The draw uses the same engine, so it
            // stays tied to the seed.
            const bool function = below(3) == 0;
            text += QString(procedure.isPublic ? "Public " : "Private ") + (function ? "Function " : "Sub ") +
                    procedure.name + "(ByVal n As Long)\n";
            for (int l = 0; l < bodyLines; ++l) {
                if (below(100) < size.callPercent) {
                    // Half the calls stay in the member; the others go to a public procedure of
                    // another member, mostly by its qualified name.
                    const bool local = below(2) == 0;
                    const LargeMember &callee =
                        local ? member : members[static_cast<std::size_t>(below(static_cast<int>(members.size())))];
                    const Procedure &target =
                        callee.procedures[static_cast<std::size_t>(below(static_cast<int>(callee.procedures.size())))];
                    // A local call, or a call to another member's private procedure, uses the bare
                    // name. A public procedure elsewhere is used as a bare expression one time in
                    // four, and otherwise by a qualified Call.
                    if (local || !target.isPublic)
                        text += "    Call " + target.name + "(n + 1)\n";
                    else if (below(4) == 0)
                        text += "    x = " + target.name + "(n)\n";
                    else
                        text += "    Call " + callee.name + "." + target.name + "(n)\n";
                    continue;
                }
                // Non-call lines hold Japanese comments and strings, plus a call-like 金額(n) to a
                // name that no member declares.
                switch (below(5)) {
                case 0:
                    text += "    " + kComments.at(below(kComments.size())) + "\n";
                    break;
                case 1:
                    text += "    total = total + 金額(n) * 2 ' 税込\n";
                    break;
                case 2:
                    text += "    msg = \"処理が完了しました\"\n";
                    break;
                case 3:
                    text += "    If n > 0 Then n = n - 1\n";
                    break;
                default:
                    text += "    Dim s As String: s = Format$(n, \"000\")\n";
                    break;
                }
            }
            text += function ? "End Function\n" : "End Sub\n";
        }
        // Only member files add to memberLines; the project file is not counted.
        project.memberLines += text.count(u'\n');
        project.files << qMakePair(member.file, text);
    }
    return project;
}

// Procedures are named Proc0 upward and packed into modules of proceduresPerMember each. Every Sub
// makes 0 calls 30% of the time, 1 call 50% and 2 calls 20%. Each call goes by bare name to any
// procedure, which may be the caller itself.
SyntheticProject FewCallsProject(const SyntheticProjectSize &size)
{
    std::mt19937 engine(size.seed);
    const auto below = [&engine](int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); };
    const auto name = [](int p) { return QStringLiteral("Proc%1").arg(p); };
    SyntheticProject project;
    project.projectFile = QStringLiteral("Big.vbp");
    QString vbp = QStringLiteral("Type=Exe\nTitle=\"大きな業務システム\"\n");
    for (int first = 0; first < size.procedures; first += size.proceduresPerMember) {
        const QString member = QStringLiteral("mod%1").arg(first / size.proceduresPerMember);
        QString source = QStringLiteral("Attribute VB_Name = \"%1\"\nOption Explicit\n").arg(member);
        // The last module may hold fewer. With 10 procedures at 4 per module, mod2 gets only Proc8
        // and Proc9.
        for (int p = first; p < std::min(size.procedures, first + size.proceduresPerMember); ++p) {
            source += QStringLiteral("Public Sub %1()\n    ' 伝票 %2 を集計する\n    Dim total As Long\n")
                          .arg(name(p))
                          .arg(p);
            const int roll = below(10);
            const int calls = roll < 3 ? 0 : roll < 8 ? 1 : 2;
            for (int c = 0; c < calls; ++c)
                source += QStringLiteral("    Call %1\n").arg(name(below(size.procedures)));
            source += QStringLiteral("    total = total + 1\nEnd Sub\n");
        }
        project.memberLines += source.count(u'\n');
        project.files << qMakePair(member + ".bas", source);
        vbp += QStringLiteral("Module=%1; %1.bas\n").arg(member);
    }
    // The project file text is complete only after the loop, so it is prepended to put it first in
    // files, as the other generators do.
    project.files.prepend(qMakePair(project.projectFile, vbp));
    return project;
}

} // namespace

// Uses the first 2 to 5 names of memberNames. Kind and file extension follow each name's prefix.
SyntheticProject SyntheticProject::Tricky(std::uint32_t seed)
{
    Dice dice(seed);
    QList<TrickyMember> members;
    const QStringList memberNames = {"modA", "modB", "clsC", "frmD", "モジュール1", "modF"};
    const int memberCount = 2 + dice.Below(4);
    for (int m = 0; m < memberCount; ++m) {
        TrickyMember member;
        member.name = memberNames.at(m);
        member.kind = member.name.startsWith("cls") ? "Class" : member.name.startsWith("frm") ? "Form" : "Module";
        member.file = member.name + (member.kind == "Class" ? ".cls" : member.kind == "Form" ? ".frm" : ".bas");
        // Names are taken out of a copy of kNames, so one member never declares a name twice,
        // though two members may share one.
        QStringList pool = kNames;
        const int procedureCount = 1 + dice.Below(6);
        for (int p = 0; p < procedureCount && !pool.isEmpty(); ++p)
            member.procedures << pool.takeAt(dice.Below(static_cast<int>(pool.size())));
        members << member;
    }

    // Dense calls make trees that reach the depth limit everywhere; sparse ones make trees that
    // end early.
    const int callPercent = QList<int>{15, 40, 90}.at(dice.Below(3));

    SyntheticProject project;
    // The seed appears in the project's file name and title, which tells apart projects written to
    // one folder.
    project.projectFile = QStringLiteral("Gen%1.vbp").arg(seed);
    QString vbp = "Type=Exe\n";
    for (const TrickyMember &member : members) {
        if (member.kind == QLatin1String("Form"))
            vbp += "Form=" + member.file + "\n";
        else
            vbp += member.kind + "=" + member.name + "; " + member.file + "\n";
    }
    vbp += "Title=\"生成 " + QString::number(seed) + "\"\n";
    project.files << qMakePair(project.projectFile, vbp);

    for (const TrickyMember &member : members) {
        QString text;
        if (member.kind == QLatin1String("Form"))
            text += "VERSION 5.00\nBegin VB.Form " + member.name + "\nEnd\n";
        text += "Attribute VB_Name = \"" + member.name + "\"\n";
        text += "Option Explicit\nPrivate mCount As Long\n";
        for (const QString &name : member.procedures) {
            // 40% of the procedures become Functions.
            const bool function = dice.Chance(40);
            text += TrickyDeclaration(dice, member, name, function) + "\n";
            // Some bodies are empty, some hold no call at all.
            const int lines = dice.Chance(15) ? 0 : 1 + dice.Below(5);
            for (int l = 0; l < lines; ++l)
                text += "    " + BodyLine(dice, members, callPercent) + "\n";
            text += function ? "End Function\n" : "End Sub\n";
            // This can fire after several procedures of one member, so a member may declare Value
            // more than once. Each Value calls the procedure just written.
            if (dice.Chance(10))
                text += "Public Property Get Value()\n    Call " + name + "\nEnd Property\n";
        }
        project.memberLines += text.count(u'\n');
        project.files << qMakePair(member.file, text);
    }
    return project;
}

// Each body holds between 0 and most lines, picked with repetition from the given list.
SyntheticProject SyntheticProject::Wired(std::uint32_t seed)
{
    Dice dice(seed);
    const auto body = [&dice](const QStringList &lines, int most) {
        QString text;
        const int count = dice.Below(most + 1);
        for (int l = 0; l < count; ++l)
            text += "    " + dice.Pick(lines) + "\n";
        return text;
    };
    // What a library procedure may do: call its module's helpers, go through its own objects.
    const QStringList libraryLines = {
        "Helper", "Call Helper2(1)", "x = Helper3()", "Dim it As clsItem", "Set it = New clsItem: it.Touch", "n = 1"};
    // What the program may do with the library.
    const QStringList programLines = {"Dim c As clsItems: Set c = MakeItems()",
                                      "Dim c As clsItems: Set c = MakeItems(): x = c(1).Value",
                                      "Dim c As clsItems: Set c = MakeItems(): c(2).Touch",
                                      "Dim c As clsItems, it As clsItem: Set c = MakeItems(): For Each it In c: "
                                      "it.Touch: Next",
                                      "Dim it As clsItem: Set it = New clsItem: x = it",
                                      "Shout",
                                      "Dim s As IShape: Set s = New clsSquare: s.Draw: y = s.Area",
                                      "Dim k As ItemKind: k = ikBig",
                                      "Work"};
    // Wraps code in a class file header marked MultiUse. Any extra attributes go before Option
    // Explicit.
    const auto klass = [](const QString &name, const QString &attributes, const QString &code) {
        return "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"" + name + "\"\n" +
               attributes + "Option Explicit\n" + code;
    };
    SyntheticProject project;
    // The group lists App as its startup project and Lib beside it.
    project.projectFile = QStringLiteral("Wired%1.vbg").arg(seed);
    project.files << qMakePair(project.projectFile,
                               QStringLiteral("VBGROUP 5.0\nStartupProject=App\\App.vbp\nProject=Lib\\Lib.vbp\n"));
    project.files << qMakePair(QStringLiteral("Lib/Lib.vbp"),
                               QStringLiteral("Type=OleDll\nName=\"WLib\"\nClass=clsItems; clsItems.cls\n"
                                              "Class=clsItem; clsItem.cls\nClass=Globals; Globals.cls\n"
                                              "Class=IShape; IShape.cls\nClass=clsSquare; clsSquare.cls\n"
                                              "Module=modLib; modLib.bas\n"));
    // Item carries VB_UserMemId 0, which makes it the default member, so c(1) goes through it.
    // NewEnum carries -4, which lets For Each walk the collection.
    project.files << qMakePair(
        QStringLiteral("Lib/clsItems.cls"),
        klass("clsItems", "",
              "Public Enum ItemKind\n    ikBig\n    ikSmall\nEnd Enum\n"
              "Public Property Get Item(ByVal i As Long) As clsItem\nAttribute Item.VB_UserMemId = 0\n" +
                  body(libraryLines, 3) +
                  "End Property\nPublic Function NewEnum() As IUnknown\nAttribute NewEnum.VB_UserMemId = -4\n" +
                  body(libraryLines, 2) + "End Function\n"));
    project.files << qMakePair(QStringLiteral("Lib/clsItem.cls"),
                               klass("clsItem", "",
                                     "Public Property Get Value() As Long\nAttribute Value.VB_UserMemId = 0\n" +
                                         body(libraryLines, 3) + "End Property\nPublic Sub Touch()\n" +
                                         body({"Helper", "n = 2"}, 2) + "End Sub\n"));
    // VB_GlobalNameSpace lets the program call MakeItems and Shout without naming Globals.
    project.files << qMakePair(QStringLiteral("Lib/Globals.cls"),
                               klass("Globals", "Attribute VB_GlobalNameSpace = True\n",
                                     "Public Function MakeItems() As clsItems\n" + body(libraryLines, 3) +
                                         "    Set MakeItems = New clsItems\nEnd Function\nPublic Sub Shout()\n" +
                                         body(libraryLines, 2) + "End Sub\n"));
    project.files << qMakePair(
        QStringLiteral("Lib/IShape.cls"),
        klass("IShape", "", "Public Sub Draw()\nEnd Sub\nPublic Property Get Area() As Double\nEnd Property\n"));
    // clsSquare implements IShape through private IShape_ procedures, which the program reaches
    // through an IShape variable.
    project.files << qMakePair(QStringLiteral("Lib/clsSquare.cls"),
                               klass("clsSquare", "",
                                     "Implements IShape\nPrivate Sub IShape_Draw()\n" + body(libraryLines, 3) +
                                         "End Sub\nPrivate Property Get IShape_Area() As Double\n" +
                                         body(libraryLines, 2) + "End Property\n"));
    project.files << qMakePair(QStringLiteral("Lib/modLib.bas"),
                               "Attribute VB_Name = \"modLib\"\nOption Explicit\nPublic Sub Helper()\n" +
                                   body({"n = 1", "Call Helper2(2)"}, 2) +
                                   "End Sub\nPublic Sub Helper2(ByVal n As Long)\nEnd Sub\n"
                                   "Public Function Helper3() As Long\n" +
                                   body({"Helper", "Helper3 = 1"}, 2) + "End Function\n");
    // App reaches Lib only through this relative project reference.
    project.files << qMakePair(QStringLiteral("App/App.vbp"),
                               QStringLiteral("Type=Exe\nName=\"WApp\"\nReference=*\\A..\\Lib\\Lib.vbp\n"
                                              "Module=modApp; modApp.bas\n"));
    project.files << qMakePair(QStringLiteral("App/modApp.bas"), "Attribute VB_Name = \"modApp\"\nSub Main()\n" +
                                                                     body(programLines, 6) + "End Sub\nSub Work()\n" +
                                                                     body(programLines, 4) + "End Sub\n");
    // Every file except the .vbp files is counted, the group file included.
    for (const auto &[relative, text] : project.files)
        project.memberLines += relative.endsWith(QLatin1StringView(".vbp")) ? 0 : text.count(u'\n');
    return project;
}

// Any style other than FewCalls gives the mixed project.
SyntheticProject SyntheticProject::Large(const SyntheticProjectSize &size)
{
    return size.style == SyntheticProjectSize::Style::FewCalls ? FewCallsProject(size) : MixedProject(size);
}

// Creates each file's parent folders first and stops the test run on any file it cannot open. Line
// ends become CRLF before encoding, and the windows-31j encoding covers the Japanese text. Returns
// the project file's path inside folder.
QString SyntheticProject::WriteTo(const QString &folder) const
{
    for (const auto &[relative, text] : files) {
        const QString path = QDir(folder).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        QString withCrLf = text;
        withCrLf.replace(u'\n', QLatin1String("\r\n"));
        file.write(TextCodec::Encode(withCrLf, QStringLiteral("windows-31j")));
    }
    return QDir(folder).filePath(projectFile);
}
