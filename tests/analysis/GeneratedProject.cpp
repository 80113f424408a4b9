/*
 * Builds a VB6 project in memory from a seed. Dice wraps a Mersenne Twister, so the same seed
 * always yields the same chain of choices. Generate picks two to five members, gives each one to
 * six procedure names drawn without repeats from kNames, then writes the project file and each
 * member's text. BodyLine fills procedure bodies with plain lines or sixteen shapes of call text
 * aimed at procedures of any member, and Declaration picks each scope. Every dice call consumes
 * the engine in order, so adding or moving one changes everything generated after it.
 */
#include "GeneratedProject.h"

#include <QStringList>

#include <random>

namespace {

class Dice final {
public:
    explicit Dice(std::uint32_t seed) : mEngine(seed) {}
    // 0 .. n-1
    int Below(int n) { return static_cast<int>(mEngine() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    // The list must not be empty.
    template <typename T> const T &Pick(const QList<T> &list) { return list.at(Below(static_cast<int>(list.size()))); }

private:
    std::mt19937 mEngine;
};

struct Member {
    QString kind; // "Module", "Class", "Form"
    QString name;
    QString file;
    QStringList procedures;
};

// Several names are prefixes of others, such as Init and InitAll, or Calc and Calc2. Others hold
// "@", underscores or Japanese letters.
const QStringList kNames = {"Init", "InitAll", "Calc", "Calc2",       "Load",   "LoadAll",   "Run",   "Refresh",
                            "Log",  "Total@",  "計算", "cmdOK_Click", "Helper", "Form_Load", "Do_It", "Sum"};

// Returns a call-like line with probability callPercent percent, and otherwise one of the plain
// lines. The called name comes from a randomly picked member, which may be the caller's own
// member.
QString BodyLine(Dice &dice, const QList<Member> &members, int callPercent)
{
    if (!dice.Chance(callPercent)) {
        const QStringList plain = {"Dim i As Long", "", "x = x + 1", "s = \"文字列\"", "mCount = mCount + 1"};
        return dice.Pick(plain);
    }
    const Member &member = dice.Pick(members);
    const QString name = member.procedures.isEmpty() ? dice.Pick(kNames) : dice.Pick(member.procedures);
    // Below(16) gives 0 to 15, so the default branch is taken only for 15.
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
        // A name that appears only in a comment, as in cases 7, 10 and 12, or only inside a
        // string, as in cases 8 and 11.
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
        // Appending "All" can produce another real name; for example, Init becomes InitAll.
        return "If a Then " + name + "All";
    case 14:
        return "\tCall " + name;
    default:
        return "    Call " + name + "   ";
    }
}

// Friend is offered only in classes. In 3 percent of declarations the name follows two blanks.
QString Declaration(Dice &dice, const Member &member, const QString &name, bool function)
{
    QStringList scopes = {"Public ", "Private ", ""};
    if (member.kind == QLatin1String("Class"))
        scopes << "Friend ";
    // Two blanks before the name leave the scanner an empty name.
    const QString gap = dice.Chance(3) ? "  " : " ";
    return dice.Pick(scopes) + (function ? "Function" : "Sub") + gap + name + "()";
}

} // namespace

GeneratedProject GeneratedProject::Generate(std::uint32_t seed)
{
    Dice dice(seed);
    QList<Member> members;
    const QStringList memberNames = {"modA", "modB", "clsC", "frmD", "モジュール1", "modF"};
    // Between 2 and 5 members, taken in order from memberNames, so modA and modB are always
    // present.
    const int memberCount = 2 + dice.Below(4);
    for (int m = 0; m < memberCount; ++m) {
        Member member;
        member.name = memberNames.at(m);
        // The kind comes from the name's prefix: clsC is a Class and frmD a Form. The others,
        // including the Japanese name, are Modules.
        member.kind = member.name.startsWith("cls") ? "Class" : member.name.startsWith("frm") ? "Form" : "Module";
        member.file = member.name + (member.kind == "Class" ? ".cls" : member.kind == "Form" ? ".frm" : ".bas");
        QStringList pool = kNames;
        const int procedureCount = 1 + dice.Below(6);
        // takeAt removes each drawn name, so names never repeat within a member but often repeat
        // across members.
        for (int p = 0; p < procedureCount && !pool.isEmpty(); ++p)
            member.procedures << pool.takeAt(dice.Below(static_cast<int>(pool.size())));
        members << member;
    }

    // Dense calls make trees that reach the depth limit everywhere; sparse ones make trees that
    // end early.
    const int callPercent = QList<int>{15, 40, 90}.at(dice.Below(3));

    GeneratedProject project;
    project.projectFile = QStringLiteral("Gen%1.vbp").arg(seed);
    // Forms are listed as Form=file. Modules and classes are listed as Kind=name; file.
    QString vbp = "Type=Exe\n";
    for (const Member &member : members) {
        if (member.kind == QLatin1String("Form"))
            vbp += "Form=" + member.file + "\n";
        else
            vbp += member.kind + "=" + member.name + "; " + member.file + "\n";
    }
    vbp += "Title=\"生成 " + QString::number(seed) + "\"\n";
    // The project file is added first, ahead of every member file.
    project.files << qMakePair(project.projectFile, vbp);

    for (const Member &member : members) {
        QString text;
        // Forms get a minimal designer block, which the scanner must skip.
        if (member.kind == QLatin1String("Form"))
            text += "VERSION 5.00\nBegin VB.Form " + member.name + "\nEnd\n";
        text += "Attribute VB_Name = \"" + member.name + "\"\n";
        // Every member declares mCount, which one of the plain body lines updates.
        text += "Option Explicit\nPrivate mCount As Long\n";
        for (const QString &name : member.procedures) {
            const bool function = dice.Chance(40);
            text += Declaration(dice, member, name, function) + "\n";
            // Some bodies are empty, some hold no call at all.
            const int lines = dice.Chance(15) ? 0 : 1 + dice.Below(5);
            for (int l = 0; l < lines; ++l)
                text += "    " + BodyLine(dice, members, callPercent) + "\n";
            text += function ? "End Function\n" : "End Sub\n";
            // The property is named Value each time, so it can appear more than once in one
            // member.
            if (dice.Chance(10))
                text += "Public Property Get Value()\n    Call " + name + "\nEnd Property\n";
        }
        project.files << qMakePair(member.file, text);
    }
    return project;
}
