#pragma once
// The findings of one interaction check, as the alert screens show them. A plain value.

#include "models/interaction/interaction_flag.h"
#include "models/interaction/interaction_pair.h"
#include "models/json_reading.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

// The tier that produced a result; compared by identity only, the order means nothing.
enum class InteractionSource { localDb, localCdssJson, openFda, aiApi, medGemma, webSearch, fallback };

QString toName(InteractionSource source);
// "InteractionSource.openFda".
QString toString(InteractionSource source);

struct InteractionResult
{
    QList<InteractionPair> pairs{};
    QList<InteractionFlag> flags{};
    InteractionSource source = InteractionSource::fallback;
    QString requestId{};
    QDateTime createdAt{};
    // Keys "en" and "bn".
    std::optional<json::TextMap> note{};
    // The tier had no confident answer; the next tier should be asked.
    bool needsEscalation = false;

    // Neither pairs nor flags: a result with only a patient flag still has something to show.
    bool isEmpty() const { return pairs.isEmpty() && flags.isEmpty(); }

    // What a check returns when no tier produced anything: nothing found, source fallback, now,
    // a note asking for manual verification and no escalation. It never reads as "no
    // interactions": the note tells the doctor the check did not run to an answer.
    static InteractionResult safeFallback(const QString &requestId);
};

} // namespace orvanta
