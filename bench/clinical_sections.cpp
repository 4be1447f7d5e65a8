// The clinical sections panel per edit: parsing and laying out a 200-line examination text,
// and redrawing the panel after one edit with every section filled (the edited section is
// rebuilt, the column laid out again and painted). Offscreen, one QApplication.

#include "services/clinical/examination_outline.h"
#include "services/prescription/prescription_workspace_state.h"
#include "widgets/clinical/sections/clinical_picker_launcher.h"
#include "widgets/clinical/sections/clinical_sections_panel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPainter>

using namespace orvanta;

namespace {

struct NoPickers : ClinicalPickerLauncher
{
    QPointer<ClinicalPopup> open(PickerCall) override { return {}; }
};

QString examinationText(int lines)
{
    static const char *const systems[] = {"General Examination",     "Respiratory System",  "Cardiovascular",
                                          "Gastrointestinal System", "Neurological System", "Musculoskeletal"};
    QStringList out;
    int block = 0;
    while (out.size() < lines) {
        out << QString::fromLatin1(systems[block % 6]) + QLatin1Char(':');
        if (block % 6 == 0)
            out << QStringLiteral("  Vital Signs:");
        for (int i = 0; i < 8 && out.size() < lines; ++i)
            out << QStringLiteral("  • Finding %1 of block %2, within normal limits").arg(i).arg(block);
        out << QString();
        ++block;
    }
    return out.mid(0, lines).join(QLatin1Char('\n'));
}

ClinicalData everySection()
{
    ClinicalData d;
    d.chiefComplaintData = ClinicalEntryList{{{"name", "Fever"}, {"value", "3"}}, {{"name", "Cough"}, {"value", "7"}}};
    d.systemicEnquiryData = ClinicalEntryList{{{"name", "No chest pain"}}, {{"name", "No weight loss"}}};
    d.historyData = ClinicalEntryList{{{"name", "Hypertension"}, {"forField", "general"}}, {{"name", "Asthma"}}};
    d.examination = examinationText(40);
    d.diagnosisData = QList<DiagnosisEntry>{{{"name", "Acute bronchitis"}}, {{"name", "Hypertension"}}};
    d.investigationData = ClinicalEntryList{{{"name", "CBC"}}, {{"name", "X-ray chest"}}};
    d.investigation = "• CBC\n• X-ray chest";
    d.plan = "• Review after 7 days\n• Bronchoscopy if needed";
    d.treatmentPlan = "• Steam inhalation";
    d.riskFactor = "• Smoking\n• Obesity";
    d.notes = "Bring reports";
    return d;
}

struct PanelRig
{
    NoPickers pickers;
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
    ClinicalSectionsPanel panel{{state, pickers}};
    QImage canvas{400, 3000, QImage::Format_ARGB32_Premultiplied};

    PanelRig()
    {
        panel.setSectionVisibility({{"history", true}, {"notes", true}});
        panel.resize(380, 3000);
        panel.show();
        state.setClinicalData(everySection());
    }
    void settle()
    {
        panel.layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPainter painter(&canvas);
        panel.render(&painter);
    }
};

void BM_ExaminationParse200Lines(benchmark::State &s)
{
    const QString text = examinationText(200);
    for (auto _ : s)
        benchmark::DoNotOptimize(ExaminationOutline::parse(text));
}
BENCHMARK(BM_ExaminationParse200Lines)->Unit(benchmark::kMicrosecond);

void BM_ExaminationParseAndLayout200Lines(benchmark::State &s)
{
    PanelRig rig;
    const QString texts[] = {examinationText(200), examinationText(200) + QStringLiteral("\n• One more")};
    int i = 0;
    for (auto _ : s) {
        rig.state.updateClinicalText(QStringLiteral("examination"), texts[i++ % 2]);
        rig.settle();
    }
}
BENCHMARK(BM_ExaminationParseAndLayout200Lines)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterOneEditEverySectionFilled(benchmark::State &s)
{
    PanelRig rig;
    int i = 0;
    for (auto _ : s) {
        rig.state.updateClinicalText(QStringLiteral("riskFactor"),
                                     QStringLiteral("• Smoking\n• Obesity\n• Edit %1").arg(i++));
        rig.settle();
    }
}
BENCHMARK(BM_RedrawAfterOneEditEverySectionFilled)->Unit(benchmark::kMillisecond);

} // namespace
