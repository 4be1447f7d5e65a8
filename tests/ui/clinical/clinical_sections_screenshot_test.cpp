// Pictures of the clinical sections panel with every section filled, and of a floating
// editor beside its section, in both themes, for a look by eye:
// "<build>/tests/screenshots/clinical_*.png".

#include "clinical_sections_fixture.h"

#include "theme/app_theme.h"
#include "widgets/clinical/sections/clinical_item_row.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

ClinicalData filled()
{
    ClinicalData d;
    d.chiefComplaintData = ClinicalEntryList{{{"name", "Fever"}, {"value", "3"}, {"duration", "Day(s)"}},
                                             {{"name", "Dry cough"}, {"value", "1"}, {"duration", "Wk(s)"}}};
    d.chiefComplaint = "• Fever - 3\n• Dry cough - 1";
    d.systemicEnquiryData
        = ClinicalEntryList{{{"name", "No chest pain"}}, {{"name", "No haemoptysis"}, {"note", "2 wk"}}};
    d.historyData = ClinicalEntryList{{{"name", "Hypertension"}, {"forField", "general"}},
                                      {{"name", "Type 2 diabetes"}, {"forField", "general"}, {"note", "on metformin"}},
                                      {{"name", "Appendicectomy 2015"}, {"forField", "surgical"}},
                                      {{"name", "Laparoscopic cholecystectomy"},
                                       {"value", "Uneventful"},
                                       {"details", QVariantMap{{"ot_procedure", "Cholecystectomy"}}}}};
    d.examination = "General Examination:\n  Vital Signs:\n    • Pulse 88/min\n    • BP 130/85 mmHg\n"
                    "  General Appearance:\n    • Mildly pale\n\nRespiratory System:\n  • Vesicular breath sound\n"
                    "  • Scattered wheeze\n• Throat congested";
    d.diagnosisData
        = QList<DiagnosisEntry>{{{"name", "Acute bronchitis"}, {"timeValue", "5"}, {"timeUnit", "Days"}},
                                {{"name", "Essential hypertension"}, {"code", "BA00"}, {"printWithCode", "true"}}};
    d.diagnosis = "• Acute bronchitis\n• Essential hypertension";
    d.investigationData = ClinicalEntryList{{{"name", "CBC"}, {"value", "Hb 11.2 g/dL"}, {"note", "fasting"}},
                                            {{"name", "X-ray chest PA view"}}};
    d.investigation = "• CBC - Hb 11.2 g/dL (fasting)\n• X-ray chest PA view";
    d.plan = "• Bronchoscopy if no improvement\n  উন্নতি না হলে ব্রঙ্কোস্কোপি\n• Review after 7 days";
    d.treatmentPlan = "• Steam inhalation\n• Plenty of fluids";
    d.riskFactor = "• Smoking (10 pack-years)\n• Sedentary lifestyle";
    d.notes = "Bring previous reports\nFasting sample at 8 am";
    return d;
}

class ClinicalSectionsScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = qobject_cast<QApplication *>(QCoreApplication::instance());
        palette = app->palette();
        styleSheet = app->styleSheet();
        font = app->font();
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        app->setStyleSheet(styleSheet);
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    }
    QApplication *app = nullptr;
    QPalette palette;
    QString styleSheet;
    QFont font;
    QString folder;
};

} // namespace

TEST_F(ClinicalSectionsScreenshotTest, EverySectionFilledAndAFloatingEditorInBothThemes)
{
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        const QString tag = b == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        applyAppTheme(*app, buildAppTheme(b));
        SectionsFixture f(false);
        f.window.resize(1280, 1500);
        f.panel->setSectionVisibility({{"history", true}, {"comorbidities", true}, {"notes", true}});
        f.panel->setComorbiditiesStandalone(true);
        f.state.setClinicalData(filled());
        f.state.setFollowUpItems({"CBC", "Chest X-ray"});
        f.state.setFollowUpDate(QDateTime(QDate(2027, 1, 5), QTime()), QString("5/1/2027|7|দিন"));
        f.state.setReferralSelections({ReferralSelection("doctor", "Dr. Karim, Pulmonology")});
        f.state.setDiscount(true, QString("10"));
        f.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.window.grab().save(folder + "/clinical_sections_" + tag + ".png"));

        // Rows follow the theme: a dark window does not get white rows.
        auto *row = f.panel->block("riskFactor")->content()->findChild<ClinicalItemRow *>();
        ASSERT_TRUE(row);
        const QColor rowColour = row->grab().toImage().pixelColor(row->width() / 2, 2);
        EXPECT_EQ(rowColour.lightnessF() < 0.5, b == Brightness::dark) << qPrintable(rowColour.name());

        f.pickers.floating = true;
        f.panel->setDockSettings({false, {}, {}});
        QTest::mouseClick(f.panel->block("diagnosis")->headerLabel(), Qt::LeftButton);
        ASSERT_TRUE(f.pickers.popup);
        QTRY_VERIFY(f.pickers.popup->isMounted());
        EXPECT_TRUE(f.window.grab().save(folder + "/clinical_popup_" + tag + ".png"));
        f.pickers.popup->close();
        QTRY_VERIFY(!f.pickers.popup);
    }
}
