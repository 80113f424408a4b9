#pragma once

#include "analysis/CallRelation.h"
#include "analysis/MemberFacts.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

class ProcedureList;
struct ProcedureItem;

// Whether anything can reach a procedure.
enum class UseState : std::uint8_t {
    Used,
    Unused,           // no procedure calls it and it is no root
    UnusedIndirectly, // it has callers, but no root reaches it through them
    // No root reaches it, but the code names it where the reading cannot tell what is called (a
    // method of an object of unknown type, a name in a string), or only such a procedure reaches
    // it: it may be called at run time.
    NeedsReview,
};

// The procedures that the runtime, a client or an interface calls without naming them in a body of
// this project (roots), and from them which procedures nothing reaches.
class UnusedProcedures final {
public:
    // projectType: the value of the project file's Type line ("Exe", "OleDll", ...), for the
    // members that do not name their project's own.
    UnusedProcedures(std::span<const MemberFacts> members, const QString &projectType);

    // Roots: event handlers (X_Y with X Form, MDIForm, UserControl, UserDocument, PropertyPage or
    // Class, a control, a WithEvents variable or an implemented interface of the member, in any
    // letter case), Main in a standard module, and in a component project (OleDll, OleExe,
    // Control) every procedure of a class-like member not declared Private. Under the text reading
    // properties are no listed procedures (the relation's other callers stand for them); listed,
    // under the code reading, a property not declared Private of a user control, document or
    // property page is a root (its container uses it), one that implements an interface
    // ("IShape_Area/Get") is a root as a Sub implementing one is, and one of a component's class as
    // above.
    bool IsRoot(const ProcedureItem &procedure) const;

    // The state of every listed procedure, in list order. A procedure no root reaches is
    // NeedsReview when the relation says the code names it unresolved, or when such a procedure
    // reaches it; reviewVia, when given, gets per procedure the one that reached it so (the first
    // found), -1 for any other.
    std::vector<UseState> Find(const ProcedureList &procedures, const CallRelation &relation,
                               std::vector<std::int32_t> *reviewVia = nullptr) const;

    // The value of the first "Type=" line of a project file, quotes removed.
    static QString ReadProjectType(const QStringList &projectLines);
    // The same for any key ("Name").
    static QString ReadProjectValue(const QStringList &projectLines, QLatin1StringView key);
    // Whether a project of that Type (OleDll, OleExe, Control) serves clients.
    static bool IsComponentType(const QString &type);
    // Whether a client of a component can call a procedure of a member of that kind: it is in a
    // class-like member and not declared Private or Friend.
    static bool IsCallableFromOutside(const QString &memberKind, const QString &declarationLine);
    // Whether members of that kind (CLASS, USERCONTROL, ...) serve the clients of a component.
    static bool IsClassLike(const QString &memberKind);

private:
    struct Member {
        QString kind;
        QSet<QString> handlerPrefixes;     // controls, WithEvents variables, interfaces; lower case
        QSet<QString> implementedPrefixes; // interfaces alone; lower case
        bool inComponent = false;          // its project serves clients
    };

    QHash<QString, Member> mMembers; // by member key
};
