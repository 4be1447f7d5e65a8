#include "services/prescription/safety_result_intake.h"

#include <QStringList>

#include <algorithm>

namespace orvanta {

namespace {

QString joinedSorted(QStringList parts)
{
    std::sort(parts.begin(), parts.end());
    return parts.join(QStringLiteral(";;"));
}

bool serious(const InteractionPair &p)
{
    return p.contraindicated || p.severity == DdiSeverity::contraindicated || p.severity == DdiSeverity::major
        || p.severity == DdiSeverity::moderate;
}

} // namespace

QString SafetyResultIntake::interactionSignature(const InteractionResult &result)
{
    QStringList parts;
    for (const auto &p : result.pairs)
        parts.append(p.drugAGeneric + QStringLiteral("||") + p.drugBGeneric + QStringLiteral("||")
                     + toName(p.severity));
    return joinedSorted(parts);
}

QString SafetyResultIntake::duplicateSignature(const QList<DuplicatePairView> &pairs)
{
    QStringList parts;
    for (const auto &p : pairs)
        parts.append(p.firstGeneric + QStringLiteral("||") + p.secondGeneric + QStringLiteral("||") + p.worstSeverity);
    return joinedSorted(parts);
}

SafetyResultIntake::Decision SafetyResultIntake::_decide(QSet<QString> &shown, const QString &signature, bool allowed)
{
    if (shown.contains(signature))
        return Decision::ignore;
    shown.insert(signature);
    if (!allowed || _popupOpen)
        return Decision::recordedOnly;
    _popupOpen = true;
    return Decision::popup;
}

SafetyResultIntake::Decision SafetyResultIntake::takeInteractions(const InteractionResult &result, bool autoPopups)
{
    // A new result needs a new review, serious or not.
    _interactionsReviewed = false;
    if (std::none_of(result.pairs.cbegin(), result.pairs.cend(), serious))
        return Decision::ignore;
    return _decide(_shownInteractions, interactionSignature(result), autoPopups);
}

SafetyResultIntake::Decision SafetyResultIntake::takeDuplicates(const QList<DuplicatePairView> &pairs, bool autoPopups,
                                                                bool suppressed)
{
    const bool criticalOrHigh = std::any_of(pairs.cbegin(), pairs.cend(), [](const DuplicatePairView &p) {
        return p.worstSeverity == QLatin1String("critical") || p.worstSeverity == QLatin1String("high");
    });
    if (!criticalOrHigh)
        return Decision::ignore;
    return _decide(_shownDuplicates, duplicateSignature(pairs), autoPopups && !suppressed);
}

} // namespace orvanta
