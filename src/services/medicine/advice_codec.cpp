#include "services/medicine/advice_codec.h"

#include <QRegularExpression>

namespace orvanta {

namespace {

const QString kInner = QStringLiteral(",\u00A0");
const QString kSeparator = QStringLiteral(", ");

} // namespace

QString AdviceCodec::join(const QStringList &advice)
{
    QStringList escaped;
    escaped.reserve(advice.size());
    for (const QString &a : advice) {
        QString e = a;
        escaped.append(e.replace(kSeparator, kInner));
    }
    return escaped.join(kSeparator);
}

QStringList AdviceCodec::split(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList out = text.split(kSeparator);
    for (QString &piece : out)
        piece.replace(kInner, kSeparator);
    return out;
}

QStringList AdviceCodec::splitLoose(const QString &text)
{
    static const QRegularExpression kComma(QStringLiteral(",(?!\u00A0)"));
    QStringList out;
    for (const QString &piece : text.split(kComma)) {
        QString trimmed = piece.trimmed();
        if (trimmed.isEmpty())
            continue;
        out.append(trimmed.replace(kInner, kSeparator));
    }
    return out;
}

} // namespace orvanta
