#include "report/ReportResult.h"

QString ReportResult::Message() const
{
    switch (status) {
    case Status::Written:
        return QStringLiteral("レポートを保存しました: %1").arg(file);
    case Status::Refused:
        return QStringLiteral("レポートの拡張子が違います: %1 (%2)").arg(file, reason);
    case Status::Stopped:
        return QStringLiteral("レポートの保存を中止しました: %1").arg(file);
    case Status::Failed:
        break;
    }
    return QStringLiteral("レポートを保存できません: %1 (%2)").arg(file, reason);
}
