#pragma once
// Which safety results of the interaction and duplicate-therapy checkers open a popup in the
// workspace by themselves: only serious findings (an interaction that is contraindicated, major
// or moderate; a duplicate whose worst grade is critical or high), each set of findings once
// per workspace whatever order its pairs come in, never while another safety popup is open,
// and only while the doctor allows automatic popups. A set is recorded before that last
// decision, so one seen while popups were off or blocked never pops up later.
//
// Plain bookkeeping for one workspace; the popups themselves are the caller's. Event loop only.

#include "models/interaction/interaction_result.h"

#include <QList>
#include <QSet>
#include <QString>

namespace orvanta {

// One duplicate-therapy pair as the intake reads it: both generics and the pair's worst grade
// ("critical", "high", "moderate", "low").
struct DuplicatePairView
{
    QString firstGeneric;
    QString secondGeneric;
    QString worstSeverity;
};

class SafetyResultIntake
{
public:
    enum class Decision {
        ignore,
        recordedOnly,
        popup
    };

    // A new interaction result; popup also marks the popup open and the result unreviewed.
    Decision takeInteractions(const InteractionResult &result, bool autoPopups);
    Decision takeDuplicates(const QList<DuplicatePairView> &pairs, bool autoPopups, bool suppressed);
    // The popup the last `popup` decision opened was closed.
    void popupClosed() { _popupOpen = false; }
    void acknowledgeInteractions() { _interactionsReviewed = true; }

    bool popupOpen() const { return _popupOpen; }
    bool interactionsReviewed() const { return _interactionsReviewed; }

    static QString interactionSignature(const InteractionResult &result);
    static QString duplicateSignature(const QList<DuplicatePairView> &pairs);

private:
    Decision _decide(QSet<QString> &shown, const QString &signature, bool allowed);

    QSet<QString> _shownInteractions;
    QSet<QString> _shownDuplicates;
    bool _popupOpen = false;
    bool _interactionsReviewed = false;
};

} // namespace orvanta
