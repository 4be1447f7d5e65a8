// Automatic safety popups: serious findings only, once per set of findings, never two at a
// time, and never replayed after popups were off.
#include "services/prescription/safety_result_intake.h"

#include <gtest/gtest.h>

using namespace orvanta;
using D = SafetyResultIntake::Decision;

namespace {

InteractionResult interactions(QList<QPair<QString, DdiSeverity>> pairs)
{
    InteractionResult r;
    for (const auto &[drugs, severity] : pairs) {
        InteractionPair p;
        p.drugAGeneric = drugs.section('+', 0, 0);
        p.drugBGeneric = drugs.section('+', 1, 1);
        p.severity = severity;
        r.pairs.append(p);
    }
    return r;
}

TEST(SafetyResultIntake, SeriousInteractionsPopOncePerSetOfFindings)
{
    SafetyResultIntake intake;
    EXPECT_EQ(intake.takeInteractions(interactions({{"a+b", DdiSeverity::minor}}), true), D::ignore);
    const auto serious = interactions({{"warfarin+aspirin", DdiSeverity::major}, {"a+b", DdiSeverity::minor}});
    EXPECT_EQ(intake.takeInteractions(serious, true), D::popup);
    intake.acknowledgeInteractions();
    intake.popupClosed();
    // The same findings in another order.
    EXPECT_EQ(intake.takeInteractions(
                  interactions({{"a+b", DdiSeverity::minor}, {"warfarin+aspirin", DdiSeverity::major}}), true),
              D::ignore);
    EXPECT_FALSE(intake.interactionsReviewed()) << "a new result needs a new review";
}

TEST(SafetyResultIntake, BlockedOrSwitchedOffFindingsAreRecordedAndNeverReplayed)
{
    SafetyResultIntake intake;
    const QList<DuplicatePairView> duplicate{{"paracetamol", "paracetamol", "critical"}};
    EXPECT_EQ(intake.takeDuplicates(duplicate, true, false), D::popup);
    // A moderate interaction while the duplicate popup is open.
    const auto moderate = interactions({{"x+y", DdiSeverity::moderate}});
    EXPECT_EQ(intake.takeInteractions(moderate, true), D::recordedOnly);
    intake.popupClosed();
    EXPECT_EQ(intake.takeInteractions(moderate, true), D::ignore);

    const auto off = interactions({{"p+q", DdiSeverity::contraindicated}});
    EXPECT_EQ(intake.takeInteractions(off, false), D::recordedOnly);
    EXPECT_EQ(intake.takeInteractions(off, true), D::ignore);

    EXPECT_EQ(intake.takeDuplicates({{"a", "b", "moderate"}}, true, false), D::ignore);
    EXPECT_EQ(intake.takeDuplicates({{"c", "d", "high"}}, true, true), D::recordedOnly) << "suppressed by the doctor";
}

} // namespace
