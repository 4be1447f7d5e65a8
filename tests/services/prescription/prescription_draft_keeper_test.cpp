// The workspace's draft: autosave only with meaningful work, a restore offered for the same
// patient only, declined drafts deleted, and a draft that survives the program stopping.
#include "prescription_records_fixture.h"

#include "services/config/preferences.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_draft_keeper.h"
#include "services/prescription/prescription_workspace_state.h"

#include <QCoreApplication>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class PrescriptionDraftKeeperTest : public PrescriptionRecordsFixture
{
protected:
    void SetUp() override
    {
        PrescriptionRecordsFixture::SetUp();
        drafts = makeDrafts();
    }

    std::unique_ptr<DraftService> makeDrafts()
    {
        return std::make_unique<DraftService>(
            DraftService::Deps{.box = doctorBox<QString>(box_names::kPrescriptionDrafts),
                               .doctorId = signedInDoctor(),
                               .followUpPhraseToApply = [] { return std::optional<QString>(); }});
    }

    std::unique_ptr<PrescriptionWorkspaceState> workspace(const QString &patientId, const QString &name = QString())
    {
        auto state = std::make_unique<PrescriptionWorkspaceState>(PrescriptionWorkspaceState::Deps{
            .meaningfulContent = [this](const QJsonObject &d) { return drafts->hasMeaningfulContent(d); },
            .mirror = {},
            .clock = clock()});
        state->setPatientInfo(PrescriptionPatientInfo(name, "40 Y", "Male", "2026-03-14", patientId));
        return state;
    }

    PrescriptionDraftKeeper *keeper(PrescriptionWorkspaceState &state,
                                    std::chrono::milliseconds interval = std::chrono::seconds(30))
    {
        return new PrescriptionDraftKeeper(
            PrescriptionDraftKeeper::Deps{.drafts = drafts.get(),
                                          .offerRestore
                                          = [this](PrescriptionDraftKeeper::Offer o) -> QCoro::Task<bool> {
                                              offers.append(o.patientName.value_or("-"));
                                              co_return restore;
                                          },
                                          .interval = interval},
            &state);
    }

    std::unique_ptr<DraftService> drafts;
    QStringList offers;
    bool restore = true;
};

TEST_F(PrescriptionDraftKeeperTest, AutosaveKeepsOnlyMeaningfulWorkAndSurvivesAStop)
{
    // The timer is run at 0 ms: each turn of the event loop is a tick.
    auto empty = workspace("");
    keeper(*empty, std::chrono::milliseconds(0))->startAutosave();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(run(drafts->hasDraft(std::nullopt))) << "an empty workspace stores no draft";
    empty.reset();

    auto ws = workspace("P0012");
    keeper(*ws, std::chrono::milliseconds(0))->startAutosave();
    ws->setPatientInfo(PrescriptionPatientInfo("Rahima Khatun", "40 Y", "Female", "2026-03-14", "P0012"));
    ws->updateClinicalText("chiefComplaint", "Fever");
    for (int i = 0; i < 5 && !run(drafts->hasDraft(QString("P0012"))); ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(run(drafts->hasDraft(QString("P0012"))));
    EXPECT_FALSE(filesBeginningWith("prescription_drafts_user_42.").contains("Rahima Khatun"));

    // The program stops before any save: the next workspace of the patient offers the draft.
    ws.reset();
    run(run(doctorBox<QString>(box_names::kPrescriptionDrafts).open(QStringLiteral("42")))->close());
    drafts = makeDrafts();
    auto reopened = workspace("P0012");
    EXPECT_TRUE(run(keeper(*reopened)->checkForDraft()));
    EXPECT_EQ(offers, QStringList{"Rahima Khatun"});
    EXPECT_EQ(reopened->clinicalData().chiefComplaint, "Fever");
}

TEST_F(PrescriptionDraftKeeperTest, ADraftIsOfferedToItsOwnPatientOnlyAndDeletedWhenDeclined)
{
    auto a = workspace("P0012", "Rahima Khatun");
    a->updateClinicalText("diagnosis", "Dengue");
    run(keeper(*a)->autoSaveNow());

    auto b = workspace("P0099");
    EXPECT_FALSE(run(keeper(*b)->checkForDraft()));
    EXPECT_TRUE(offers.isEmpty());
    EXPECT_TRUE(run(drafts->hasDraft(QString("P0012")))) << "another patient's draft stays";

    restore = false;
    auto again = workspace("P0012");
    EXPECT_FALSE(run(keeper(*again)->checkForDraft()));
    EXPECT_EQ(offers, QStringList{"Rahima Khatun"});
    EXPECT_FALSE(run(drafts->hasDraft(QString("P0012"))));
    EXPECT_EQ(again->clinicalData().diagnosis, QString());
}

TEST_F(PrescriptionDraftKeeperTest, SavedAtIsShownToTheMinuteOrAsStored)
{
    EXPECT_EQ(
        PrescriptionDraftKeeper::savedAtText(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 12)).toString(Qt::ISODate)),
        "2026-03-14 09:30");
    EXPECT_EQ(PrescriptionDraftKeeper::savedAtText("yesterday"), "yesterday");
    EXPECT_EQ(PrescriptionDraftKeeper::savedAtText(""), std::nullopt);
}

} // namespace
