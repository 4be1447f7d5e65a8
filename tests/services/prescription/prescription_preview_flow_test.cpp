// Preview: a never-stored prescription is saved first, a save that stores nothing stops the
// preview with its own message, and the file name.
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_preview_flow.h"
#include "services/prescription/prescription_workspace_state.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::run;

namespace {

struct PreviewHarness
{
    PrescriptionSaveService::Outcome answer;
    int saves = 0;
    QStringList shown;
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
    PrescriptionPreviewFlow flow{
        {.save = [this](QPointer<PrescriptionWorkspaceState> s,
                        PrescriptionSaveService::Options o) -> QCoro::Task<PrescriptionSaveService::Outcome> {
             ++saves;
             EXPECT_TRUE(o.waitForSync);
             EXPECT_FALSE(o.showMessages);
             if (answer.stored && s)
                 s->setRecordIdentity(QString("rx-1"), QString("123456789"), QString("{}"));
             co_return answer;
         },
         .buildPdf = [](QPointer<PrescriptionWorkspaceState>) -> QCoro::Task<QByteArray> { co_return "%PDF"; },
         .show = [this](QByteArray, QString name) -> QCoro::Task<void> {
             shown.append(name);
             co_return;
         },
         .today = [] { return QDate(2026, 3, 14); }}};
};

TEST(PrescriptionPreviewFlow, ASaveThatStoresNothingStopsThePreviewWithItsMessage)
{
    PreviewHarness h;
    h.answer = {.stored = false, .message = PrescriptionSaveService::kEmptyName};
    const auto result = run(h.flow.preview(QPointer(&h.state)));
    EXPECT_FALSE(result.shown);
    EXPECT_EQ(result.message, "Failed to save for preview: " + PrescriptionSaveService::kEmptyName);
    EXPECT_TRUE(h.shown.isEmpty());
}

TEST(PrescriptionPreviewFlow, ANeverSavedPrescriptionIsSavedOnceThenPreviewed)
{
    PreviewHarness h;
    h.answer = {.stored = true};
    h.state.setPatientInfo(PrescriptionPatientInfo("Md: Karim/Uddin\\Jr", "40", "Male", "2026-03-14", "P1"));
    EXPECT_TRUE(run(h.flow.preview(QPointer(&h.state))).shown);
    EXPECT_TRUE(run(h.flow.preview(QPointer(&h.state))).shown);
    EXPECT_EQ(h.saves, 1) << "a stored prescription is not saved again for a preview";
    EXPECT_EQ(h.shown.first(), "Prescription_Md- Karim-Uddin-Jr_2026-03-14.pdf");
    EXPECT_EQ(PrescriptionPreviewFlow::fileName("", QDate(2026, 3, 14)), "Prescription_Patient_2026-03-14.pdf");
}

} // namespace
