#include "base/TextMatch.h"

QString TextMatch::Fold(QStringView text)
{
    // Plain ASCII, the bulk of what is compared, needs no normalization.
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text.toString().toLower();
    return text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
}
