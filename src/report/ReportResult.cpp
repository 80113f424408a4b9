/*
 * Turns how a report save ended into sentences for the user, with the file name shown in the
 * platform's native separators.
 */
#include "report/ReportResult.h"

#include <QDir>

QString ReportResult::Message() const
{
    const QString shown = QDir::toNativeSeparators(file);
    switch (status) {
    case Status::Written:
        return QStringLiteral("レポートを保存しました: %1").arg(shown);
    case Status::Refused:
        return QStringLiteral("レポートの拡張子が違います: %1 (%2)").arg(shown, reason);
    case Status::Stopped:
        return QStringLiteral("レポートの保存を中止しました: %1").arg(shown);
    case Status::Failed:
        break;
    }
    // The Failed case breaks out of the switch to reach this shared line.
    return QStringLiteral("レポートを保存できません: %1 (%2)").arg(shown, reason);
}

QString ReportResult::ReplacedMessage() const
{
    // Only a written report that replaced at least one character gets a sentence.
    if (!Written() || replacedCharacters == 0)
        return QString();
    return QStringLiteral("%1 文字をコードページ 932 で表せないため「?」にしました（UTF-8 で保存すると保たれます）")
        .arg(replacedCharacters);
}
