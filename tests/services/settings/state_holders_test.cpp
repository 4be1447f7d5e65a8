#include "providers/active_prescription_provider.h"
#include "providers/update_provider.h"
#include "providers/clinical_section_display_provider.h"
#include "providers/doctor_info_display_provider.h"
#include "providers/global_app_bar_controller.h"
#include "providers/prescription_theme_provider.h"
#include "providers/prescription_ui_template_provider.h"
#include "providers/prescription_workspace_controller.h"
#include "providers/rx_toolbar_settings_provider.h"
#include "providers/settings_provider.h"
#include "providers/zoom_provider.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/session/doctor_session_holder.h"
#include "services/config/preferences.h"
#include "services/sync/online_mode_service.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::processEvents;
using orvanta::test::run;

namespace {

class StateHoldersTest : public ::testing::Test
{
protected:
    void SetUp() override { Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini"))); }
    Preferences &prefs() { return Preferences::instance(); }
    QString scopedKey(const QString &bare) const
    {
        return DoctorScopedPrefs(Preferences::instance(), doctor).key(bare);
    }
    orvanta::test::TempDir dir;
    DoctorSessionHolder doctor;
};

// --- toolbar ------------------------------------------------------------------------------

TEST_F(StateHoldersTest, ToolbarOrderDecoding)
{
    using I = RxToolbarItemId;
    const QList<I> def = RxToolbarItem::defaultOrder();
    EXPECT_EQ(RxToolbarItem::decodeOrder(std::nullopt), def);
    EXPECT_EQ(RxToolbarItem::decodeOrder(QStringLiteral("  ")), def);
    EXPECT_EQ(RxToolbarItem::decodeOrder(QStringLiteral("foo,bar")), def);
    EXPECT_EQ(RxToolbarItem::decodeOrder(QStringLiteral("template_search, new_rx,new_rx,draft")),
              (QList<I>{I::templateSearch, I::newRx, I::preview, I::layoutSettings}));
}

TEST_F(StateHoldersTest, ToolbarSlotsAndMoves)
{
    using I = RxToolbarItemId;
    using A = RxToolbarAlignment;
    prefs().setString(QStringLiteral("rx_toolbar_item_slots"),
                      QStringLiteral("new_rx:0,preview:7,layout_settings:x,nothing:2,template_search,draft:2"));
    RxToolbarSettingsProvider p(prefs());
    EXPECT_EQ(p.slotFor(I::newRx), A::left);
    EXPECT_EQ(p.slotFor(I::preview), A::center);
    EXPECT_EQ(p.slotFor(I::layoutSettings), A::center);
    EXPECT_EQ(p.slotFor(I::templateSearch), A::center);
    const auto g = p.groupedOrder();
    EXPECT_EQ(g.keys(), (QList<A>{A::left, A::center, A::right}));
    EXPECT_TRUE(g.value(A::right).isEmpty());

    int notes = 0;
    QObject::connect(&p, &RxToolbarSettingsProvider::changed, &p, [&] { ++notes; });
    processEvents();
    notes = 0;
    p.setItemSlot(I::newRx, A::left);
    EXPECT_EQ(notes, 0) << "same slot: nothing written, nobody told";
    p.setItemSlot(I::preview, A::right);
    EXPECT_EQ(prefs().getString(QStringLiteral("rx_toolbar_item_slots")),
              QStringLiteral("new_rx:0,preview:2,layout_settings:1,template_search:1"));

    p.moveItem(0, 4); // to the end
    EXPECT_EQ(p.order(), (QList<I>{I::preview, I::layoutSettings, I::templateSearch, I::newRx}));
    const int before = notes;
    p.moveItem(1, 2); // oldIndex + 1: no move
    p.moveItem(0, 5); // out of range
    EXPECT_EQ(notes, before);
    p.moveItem(3, 2); // "<-" on the last item
    EXPECT_EQ(p.order(), (QList<I>{I::preview, I::layoutSettings, I::newRx, I::templateSearch}));
    EXPECT_EQ(prefs().getString(QStringLiteral("rx_toolbar_item_order")),
              QStringLiteral("preview,layout_settings,new_rx,template_search"));
    p.setAllSlots();
    EXPECT_EQ(p.slotFor(I::preview), A::center);
}

// --- zoom and section display --------------------------------------------------------------

TEST_F(StateHoldersTest, ZoomStepsAndBounds)
{
    {
        ZoomProvider z(prefs());
        EXPECT_EQ(z.scale(), 1.0);
        EXPECT_EQ(z.scalePercent(), 100);
        z.zoomIn();
        EXPECT_FALSE(prefs().containsKey(QStringLiteral("app_zoom_scale"))) << "zoomIn at 1.0 does nothing";
        QList<double> seen;
        for (int i = 0; i < 6; ++i) {
            z.zoomOut();
            seen << z.scale();
        }
        EXPECT_EQ(seen, (QList<double>{0.95, 0.9, 0.85, 0.8, 0.75, 0.75}));
        z.setScale(0.333);
        EXPECT_EQ(z.scale(), 0.75);
        z.setScale(0.876);
        EXPECT_EQ(z.scale(), 0.88);
        EXPECT_EQ(z.scalePercent(), 88);
    }
    for (double stored : {0.5, 1.2}) {
        prefs().setDouble(QStringLiteral("app_zoom_scale"), stored);
        ZoomProvider z(prefs());
        EXPECT_EQ(z.scale(), 1.0);
        EXPECT_EQ(prefs().getDouble(QStringLiteral("app_zoom_scale")), 1.0) << "written back";
    }
    prefs().setDouble(QStringLiteral("app_zoom_scale"), 0.85);
    EXPECT_EQ(ZoomProvider(prefs()).scalePercent(), 85);
}

TEST_F(StateHoldersTest, SectionTitlesAndHints)
{
    ClinicalSectionDisplayProvider d(prefs());
    d.setTitleCase(SectionTitleCase::titleCase);
    EXPECT_EQ(d.displayTitle(QStringLiteral("plan")), QStringLiteral("Surgical Plan"));
    d.setCustomTitle(QStringLiteral("plan"), QStringLiteral("  blood   PRESSURE  notes "));
    EXPECT_EQ(d.displayTitle(QStringLiteral("plan")), QStringLiteral("Blood Pressure Notes"));
    d.setCustomTitle(QStringLiteral("plan"), QStringLiteral("   "));
    EXPECT_FALSE(prefs().containsKey(QStringLiteral("rx_section_title_plan")));
    d.setTitleCase(SectionTitleCase::uppercase);
    EXPECT_EQ(d.displayTitle(QStringLiteral("plan")), QStringLiteral("SURGICAL PLAN"));
    EXPECT_EQ(d.rawTitle(QStringLiteral("vitals")), QStringLiteral("vitals"));

    EXPECT_FALSE(d.emptyHint(QStringLiteral("diagnosis"))) << "hints off";
    d.setShowSectionHints(true);
    EXPECT_EQ(d.emptyHint(QStringLiteral("diagnosis")), QStringLiteral("Click to add Diagnosis..."));
    d.setCustomTitle(QStringLiteral("diagnosis"), QStringLiteral("Dx"));
    EXPECT_EQ(d.emptyHint(QStringLiteral("diagnosis")), QStringLiteral("Click to add Dx..."));
    d.setCustomHint(QStringLiteral("diagnosis"), QString());
    EXPECT_FALSE(d.emptyHint(QStringLiteral("diagnosis")));

    ClinicalSectionDisplayProvider reloaded(prefs());
    EXPECT_EQ(reloaded.customTitle(QStringLiteral("diagnosis")), QStringLiteral("Dx"));
    EXPECT_EQ(reloaded.customHint(QStringLiteral("diagnosis")), QString());
    reloaded.resetSectionLabels();
    EXPECT_FALSE(reloaded.customHint(QStringLiteral("diagnosis")));
    EXPECT_TRUE(reloaded.showSectionHints()) << "the switch survives a reset";
}

TEST_F(StateHoldersTest, DoctorInfoPlacementRules)
{
    doctor.begin(QStringLiteral("5"));
    prefs().setInt(scopedKey(QStringLiteral("prescription_doctor_info_content")), 1);
    prefs().setInt(scopedKey(QStringLiteral("prescription_patient_bar_placement")), 9);
    DoctorInfoDisplayProvider d(prefs(), doctor);
    processEvents();
    EXPECT_EQ(d.content(), DoctorInfoContent::customHeader);
    EXPECT_EQ(d.patientBarPlacement(), PatientBarPlacement::upperSection) << "out of range gives the default";

    d.setShowDoctorInfo(false);
    d.setPatientBarPlacement(PatientBarPlacement::insidePrescriptionCard);
    EXPECT_EQ(d.patientBarPlacement(), PatientBarPlacement::upperSection) << "ignored while hidden";
    d.setShowDoctorInfo(true);

    d.setPlacement(DoctorInfoPlacement::topBar);
    EXPECT_EQ(d.content(), DoctorInfoContent::profile);
    EXPECT_EQ(prefs().getInt(scopedKey(QStringLiteral("prescription_doctor_info_content"))), 0);
    EXPECT_TRUE(d.isPatientBarInUpperSection());
    d.setContent(DoctorInfoContent::customHeader);
    EXPECT_EQ(d.content(), DoctorInfoContent::profile) << "the top bar always shows the profile";

    doctor.begin(QStringLiteral("6"));
    d.reload();
    EXPECT_EQ(d.placement(), DoctorInfoPlacement::prescriptionTop) << "another doctor, his own choice";
}

// --- prescription theme -----------------------------------------------------------------------

TEST_F(StateHoldersTest, PrescriptionThemeModesAndCustomColours)
{
    {
        PrescriptionThemeProvider t(prefs(), doctor);
        EXPECT_EQ(t.theme(), PrescriptionThemeProvider::preset(PrescriptionThemeMode::colorful));
        EXPECT_FALSE(t.isPremiumLayout());
        EXPECT_EQ(t.sectionShellRadius(), 5.0);
        t.setGlobalTheme(PrescriptionThemeMode::premium);
    }
    {
        PrescriptionThemeProvider t(prefs(), doctor); // a restart
        EXPECT_EQ(t.theme().mode(), PrescriptionThemeMode::premium);
        EXPECT_EQ(t.fillStyle(), SectionHeaderFillStyle::premium);
        EXPECT_EQ(t.sectionShellRadius(), 10.0);
        t.setSectionHeaderFillStyle(SectionHeaderFillStyle::solid);
        EXPECT_TRUE(t.isPremiumLayout()) << "the mode is still premium";
        EXPECT_EQ(t.sectionHeaderBackground(QColor::fromRgba(0xFF1E3A8A)).rgba(), 0xFF1E3A8Au);
        EXPECT_EQ(t.sectionHeaderForeground(QColor::fromRgba(0xFF1E3A8A)).rgba(), 0xFFFFFFFFu);
        EXPECT_EQ(t.sectionHeaderForeground(QColor::fromRgba(0xFFFFD54F)).rgba(), 0xFF1E293Bu);

        t.setGlobalTheme(PrescriptionThemeMode::navyBlue);
        PrescriptionThemeProvider::CustomColors only;
        only.historyColor = 0x80FF0000;
        t.setCustomColor(only);
        EXPECT_EQ(t.theme().mode(), PrescriptionThemeMode::manual);
        EXPECT_EQ(t.theme().historyColor(), 0x80FF0000u);
        EXPECT_EQ(t.theme().diagnosisColor(), 0xFF334155u) << "colours not given stay those in force";
        EXPECT_FALSE(prefs().containsKey(QStringLiteral("prescription_diagnosis_color")));
    }
    PrescriptionThemeProvider t(prefs(), doctor); // manual rebuilt from stored keys and colourful defaults
    EXPECT_EQ(t.theme().historyColor(), 0x80FF0000u);
    EXPECT_EQ(QColor::fromRgba(t.theme().historyColor()).alpha(), 128);
    EXPECT_EQ(t.theme().diagnosisColor(), 0xFFC45C5Cu);

    for (const auto &[stored, mode] : {std::pair{9, PrescriptionThemeMode::premium}, std::pair{-1, PrescriptionThemeMode::colorful}}) {
        prefs().setInt(QStringLiteral("prescription_theme_mode"), stored);
        EXPECT_EQ(PrescriptionThemeProvider(prefs(), doctor).theme().mode(), mode) << stored;
    }
}

// --- workspace and app bar controllers ----------------------------------------------------------

TEST_F(StateHoldersTest, WorkspaceControllerKeysAndPanel)
{
    EXPECT_EQ(PrescriptionWorkspaceController::normalizeKey(QStringLiteral("chiefComplaint:abc")), QStringLiteral("chiefComplaint"));
    EXPECT_EQ(PrescriptionWorkspaceController::normalizeKey(QStringLiteral("chiefComplaintGroups")), QStringLiteral("chiefComplaint"));
    EXPECT_EQ(PrescriptionWorkspaceController::normalizeKey(QStringLiteral("history:x:y")), QStringLiteral("history"));
    EXPECT_EQ(PrescriptionWorkspaceController::normalizeKey(std::nullopt), QString());

    PrescriptionWorkspaceController c;
    int notes = 0;
    QObject::connect(&c, &PrescriptionWorkspaceController::changed, &c, [&] { ++notes; });
    c.setExpandedBySection({{QStringLiteral("*"), true}});
    c.collapseFor(QStringLiteral("diagnosis"));
    EXPECT_TRUE(c.isPanelOpen());
    EXPECT_FALSE(c.expandedFor(QStringLiteral("diagnosis")));
    const int n = notes;
    c.collapseFor(QStringLiteral("diagnosis"));
    c.setExpandedBySection({{QStringLiteral("*"), true}});
    EXPECT_EQ(notes, n) << "no change, no notice";
    c.setExpandedBySection({{QStringLiteral("history"), true}});
    EXPECT_FALSE(c.isPanelOpen()) << "the active section is no longer expanded";
    c.collapseFor(QStringLiteral("history"));
    ASSERT_TRUE(c.isPanelOpen());
    int expanded = 0;
    c.registerCallbacks([&] { ++expanded; }, {});
    c.expandPanel();
    EXPECT_EQ(expanded, 1);
    c.collapseFor(QStringLiteral("history"));
    const int before = notes;
    c.setActiveField(std::nullopt);
    EXPECT_EQ(notes, before + 1);
    EXPECT_FALSE(c.isPanelOpen());
    EXPECT_FALSE(c.activeKey());
}

TEST_F(StateHoldersTest, AppBarHeaderClearsLater)
{
    OnlineModeService online(prefs());
    GlobalAppBarController bar(online);
    int notes = 0;
    QObject::connect(&bar, &GlobalAppBarController::changed, &bar, [&] { ++notes; });
    bar.clearPageHeader();
    bar.setPatientListSyncing(true);
    processEvents();
    EXPECT_EQ(notes, 1);
    EXPECT_TRUE(bar.isPatientListSyncing()) << "clearing an empty header leaves the syncing flag";
    bar.setPatientListHeader(12, 40, true);
    EXPECT_EQ(bar.pageTitle(), QStringLiteral("Local Patients"));
    EXPECT_TRUE(bar.showsCounts());
    notes = 0;
    bar.clearPageHeader();
    EXPECT_EQ(notes, 0) << "deferred";
    processEvents();
    EXPECT_EQ(notes, 1);
    EXPECT_FALSE(bar.isPatientListSyncing());
    bar.updateOnlineMode(true);
    bar.updateOnlineMode(true);
    EXPECT_EQ(notes, 3) << "always notifies";
}

// --- mirror, settings, template ------------------------------------------------------------------

TEST_F(StateHoldersTest, ActivePrescriptionMirror)
{
    ActivePrescriptionProvider m;
    EXPECT_TRUE(m.isEmpty());
    ActivePrescriptionProvider::Mirror v;
    v.adviceList = {QStringLiteral("Rest")};
    v.followUpDate = QDate(2026, 4, 1);
    v.referralText = QStringLiteral("Cardiology");
    m.mirrorFromScreen(v);
    EXPECT_FALSE(m.hasPatient());
    EXPECT_FALSE(m.isEmpty());
    QStringList copy = m.adviceList();
    copy << QStringLiteral("More");
    EXPECT_EQ(m.adviceList().size(), 1);
    m.mirrorFromScreen({}); // absent date and referral keep the earlier values
    EXPECT_EQ(m.followUpDate(), QDate(2026, 4, 1));
    EXPECT_EQ(m.referralText(), QStringLiteral("Cardiology"));
    EXPECT_TRUE(m.isEmpty());
    m.clear();
    EXPECT_FALSE(m.followUpDate());
    EXPECT_TRUE(m.clinicalData());
}

TEST_F(StateHoldersTest, SettingsThemeModeAndOcrBehaviour)
{
    EXPECT_EQ(SettingsProvider(prefs()).themeMode(), AppThemeMode::light);
    for (const auto &[stored, mode] : {std::pair{7, AppThemeMode::dark}, std::pair{-3, AppThemeMode::system}}) {
        prefs().setInt(QStringLiteral("app_theme_mode"), stored);
        EXPECT_EQ(SettingsProvider(prefs()).themeMode(), mode);
    }
    for (const char *wire : {"BACKEND", "nothing"}) {
        prefs().setString(QStringLiteral("ocr_default_behavior"), QString::fromLatin1(wire));
        EXPECT_EQ(SettingsProvider::loadOcrDefaultBehavior(prefs()), OcrDefaultBehavior::askEveryTime) << wire;
    }
    prefs().remove(QStringLiteral("ocr_default_behavior"));
    SettingsProvider s(prefs());
    processEvents();
    int notes = 0;
    QObject::connect(&s, &SettingsProvider::changed, &s, [&] { ++notes; });
    s.setOcrDefaultBehavior(OcrDefaultBehavior::askEveryTime);
    EXPECT_EQ(notes, 0);
    EXPECT_FALSE(prefs().containsKey(QStringLiteral("ocr_default_behavior")));
    s.setOcrDefaultBehavior(OcrDefaultBehavior::byokGemini);
    EXPECT_EQ(prefs().getString(QStringLiteral("ocr_default_behavior")), QStringLiteral("byok_gemini"));
}

TEST_F(StateHoldersTest, UiTemplatePreloadAndChoice)
{
    PreloadedUiTemplate preloaded;
    run(PrescriptionUiTemplateProvider::preload(&prefs(), &doctor, &preloaded));
    {
        PrescriptionUiTemplateProvider p(prefs(), doctor, preloaded);
        EXPECT_TRUE(p.isLoaded());
        int notes = 0;
        QObject::connect(&p, &PrescriptionUiTemplateProvider::changed, &p, [&] { ++notes; });
        processEvents();
        EXPECT_EQ(notes, 0) << "the load found what the preload found";
        p.setTemplate(PrescriptionUiTemplateId::template2);
    }
    PrescriptionUiTemplateProvider second(prefs(), doctor, preloaded);
    EXPECT_EQ(second.templateId(), PrescriptionUiTemplateId::template2);
    for (const char *text : {"Template2", "t2"})
        EXPECT_EQ(PrescriptionUiTemplateProvider::resolveStored(QString::fromLatin1(text)), PrescriptionUiTemplateId::template1);
}

} // namespace
