#pragma once

#include "load/LoadedProject.h"
#include "vb/CodeModel.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class SourceText;

// What the language server answers from: one load of the project, with the code model it kept, and
// the tables that take an editor's place to the model's declarations and back. Made once per load
// (off the server's thread) and only read after. Every answer is in the protocol's shapes.
class ProjectIndex final {
public:
    // The load must have kept its code model, its files and its references to answer anything.
    explicit ProjectIndex(LoadedProject project);
    ~ProjectIndex();
    ProjectIndex(const ProjectIndex &) = delete;
    ProjectIndex &operator=(const ProjectIndex &) = delete;

    // What a load the server answers from is told: the calls read as code, the references, and
    // the code model, the files read and each member's readings kept for a load again.
    static LoadOptions LoadOptionsFor(const QString &encoding);
    // What a load again of this index's project is told (LoadOptionsFor and more): the files of
    // this load and the readings of its members taken again where they are unchanged. A member
    // file changed on disk is read again, one open in an editor is its text there (both by
    // PathTools::ComparisonKey); with full, the project files are read again too.
    LoadOptions ReloadOptions(const QString &encoding, bool full, const QHash<QString, QString> &openTexts,
                              const QSet<QString> &changedOnDisk) const;

    const LoadedProject &Project() const { return mProject; }
    // The model's members read from the file (a file listed by several projects of a group is
    // several members); empty for a file outside the project.
    std::vector<std::int32_t> MembersOfFile(const QString &path) const;
    QString FileOfMember(std::int32_t member) const { return mMemberFile[static_cast<std::size_t>(member)]; }
    // The project files of the load (a group's own file too).
    QStringList ProjectFiles() const;
    // Whether the file is one of the load's project or member files.
    bool HoldsFile(const QString &path) const;

    // The declarations the name at the place names: what a use resolves to (namesakes as several),
    // a declaring name itself.
    std::vector<std::int32_t> DeclarationsAt(const QString &path, int line, int character) const;

    QJsonArray Definition(const QString &path, int line, int character) const;
    QJsonArray References(const QString &path, int line, int character, bool includeDeclaration) const;
    QJsonArray PrepareCallHierarchy(const QString &path, int line, int character) const;
    QJsonArray IncomingCalls(const QString &path, int line, int character) const;
    QJsonArray OutgoingCalls(const QString &path, int line, int character) const;
    QJsonArray DocumentSymbols(const QString &path) const;
    // The declarations the query matches, in declaration order: at most limit of them (0: all);
    // matched, when given, says how many there are in all.
    QJsonArray WorkspaceSymbols(const QString &query, int limit = kMostSymbols, int *matched = nullptr) const;
    QJsonValue Hover(const QString &path, int line, int character) const;
    // Every file's diagnostics, by path: the unused procedures and declarations, those to review,
    // the load's problems. A file without any is not listed.
    QHash<QString, QJsonArray> Diagnostics() const;

    // How many workspace symbols an answer holds unless the client asks otherwise: an editor asks
    // again at each key typed, and a list of every declaration of a large project is megabytes.
    static constexpr int kMostSymbols = 2000;

private:
    const Declaration &DeclarationAt(std::int32_t d) const;
    QStringView LineOf(std::int32_t member, std::int32_t line) const;
    // The name as written, without a type character.
    QString NameOf(std::int32_t d) const;
    QJsonObject Location(std::int32_t member, std::int32_t line, std::int32_t column, std::int32_t length) const;
    QJsonObject NameLocation(std::int32_t d) const;
    QJsonObject WholeRange(std::int32_t d) const;
    QJsonObject CallHierarchyItem(std::int32_t d) const;
    // The procedures at the place that a call hierarchy can be asked of.
    std::vector<std::int32_t> ProceduresAt(const QString &path, int line, int character) const;
    // The declaration with its property's other accessors of the same member.
    std::vector<std::int32_t> WithAccessors(std::int32_t d) const;
    QString DeclarationText(std::int32_t d) const;
    const QString &FoldedName(std::int32_t name) const;

    LoadedProject mProject;
    std::shared_ptr<const CodeModel> mModel;
    std::vector<QString> mMemberFile;
    std::vector<QString> mMemberUri; // made once: a URI costs a parse
    std::vector<QString> mMemberKey;
    std::vector<std::shared_ptr<const SourceText>> mMemberText;
    QHash<QString, std::vector<std::int32_t>> mMembersOfFile; // by PathTools::ComparisonKey
    QSet<QString> mProjectFileKeys;
    // Per member, its declarations and its uses (indexes into the model's), in the model's order.
    std::vector<std::int32_t> mDeclarationStart, mDeclarationOrder;
    std::vector<std::int32_t> mUseStart, mUseOrder;
    // Per declaration, the uses that resolve to it, alone or among namesakes.
    std::vector<std::int32_t> mReferenceStart, mReferenceOrder;
    std::vector<std::uint8_t> mUnusedDeclaration; // per declaration: among the unused declarations
    mutable std::vector<QString> mFoldedNames;    // per name number, folded as the find field folds
};
