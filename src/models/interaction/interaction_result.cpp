#include "models/interaction/interaction_result.h"

namespace orvanta {

QString toName(InteractionSource source)
{
    switch (source) {
    case InteractionSource::localDb: return QStringLiteral("localDb");
    case InteractionSource::localCdssJson: return QStringLiteral("localCdssJson");
    case InteractionSource::openFda: return QStringLiteral("openFda");
    case InteractionSource::aiApi: return QStringLiteral("aiApi");
    case InteractionSource::medGemma: return QStringLiteral("medGemma");
    case InteractionSource::webSearch: return QStringLiteral("webSearch");
    case InteractionSource::fallback: break;
    }
    return QStringLiteral("fallback");
}

QString toString(InteractionSource source) { return QStringLiteral("InteractionSource.") + toName(source); }

InteractionResult InteractionResult::safeFallback(const QString &requestId)
{
    InteractionResult r;
    r.source = InteractionSource::fallback;
    r.requestId = requestId;
    r.createdAt = QDateTime::currentDateTime();
    r.note = json::TextMap{{QStringLiteral("en"), QStringLiteral("Manual verification required.")},
                           {QStringLiteral("bn"), QStringLiteral("ম্যানুয়ালি যাচাই করুন।")}};
    r.needsEscalation = false;
    return r;
}

} // namespace orvanta
