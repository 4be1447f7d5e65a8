// The workspace footer's per-change work: the medicine alert chips' recomputation after the
// medicine list reports new sections, the alert chips after a save, and the scribe's text
// rules over a long consultation (a 2,000-word transcript routed into every section).

#include "data/clinical/clinical_reference_catalogue.h"
#include "services/investigations/investigation_catalogue.h"
#include "services/prescription/medicine_alert_coordinator.h"
#include "services/prescription/prescription_alert_overlay.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/scribe_section_inserter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace orvanta;

namespace {

// A catalogue of the size the built-in one has: a few hundred protocols, history options and
// diagnoses.
class GeneratedCatalogue : public ClinicalReferenceCatalogue
{
public:
    GeneratedCatalogue()
    {
        const QStringList base{"Fever",     "Cough",          "Headache",  "Chest pain", "Abdominal pain", "Vomiting",
                               "Diarrhoea", "Breathlessness", "Back pain", "Joint pain", "Rash",           "Dizziness"};
        for (int i = 0; i < 300; ++i) {
            const QString name = i < base.size() ? base[i] : QStringLiteral("Symptom %1 complex").arg(i);
            _protocols.append({name.toLower(), {QString::number(i), name, QString(), "General", "R00", {}, {}}});
            _options.append(QStringLiteral("History option %1").arg(i));
            _diagnoses.append({QStringLiteral("Diagnosis number %1").arg(i), QStringLiteral("X%1").arg(i), "G"});
        }
        _history = _options.mid(0, 20);
        _enquiry = _options.mid(0, 60);
    }
    const QList<std::pair<QString, SymptomProtocol>> &symptomProtocols() const override { return _protocols; }
    QStringList historyOptions(const QString &) const override { return _history; }
    QStringList systemicEnquiryOptions() const override { return _enquiry; }
    std::optional<QString> systemForOption(const QString &) const override { return QString("General"); }
    QList<DiagnosisItem> diagnoses() const override { return _diagnoses; }

private:
    QList<std::pair<QString, SymptomProtocol>> _protocols;
    QStringList _options;
    QStringList _history;
    QStringList _enquiry;
    QList<DiagnosisItem> _diagnoses;
};

class GeneratedTests : public InvestigationCatalogue
{
public:
    GeneratedTests()
    {
        for (int i = 0; i < 400; ++i)
            _all.append({QStringLiteral("Test panel %1").arg(i), QStringLiteral("%1-0").arg(i), "Lab"});
    }
    // A built-in catalogue hands out its one list.
    QList<InvestigationCatalogueItem> allInvestigations() const override { return _all; }

private:
    QList<InvestigationCatalogueItem> _all;
};

// About 2,000 words across the six sections, as a scribe note of a long consultation.
QList<std::pair<QString, QString>> transcript()
{
    const QString complaint = "Fever for 3 days, cough and headache\nChest pain - 2 to 3 weeks\n"
                              "Onset: sudden\nCharacter: high grade fever\nback pain since ৫ দিন\n";
    const QString history = "Hypertension for ten years on treatment\nDuration: 5 days: Cough\nDiabetes mellitus\n";
    const QString enquiry = "No vomiting, no diarrhoea and no burning micturition\n";
    const QString exam = "Pallor present\nBP 130/80 mmHg\nChest clear on auscultation\n";
    const QString diagnosis = "differential: dengue fever\nViral upper respiratory infection\n";
    const QString tests = "LOINC 2345-7: glucose\nComplete blood count\nSerum creatinine\n";
    QList<std::pair<QString, QString>> sections;
    int words = 0;
    for (int round = 0; words < 2000; ++round) {
        const auto add = [&](const char *section, const QString &text) {
            sections.append(
                {QLatin1String(section), text + QStringLiteral("Note line %1 about the visit\n").arg(round)});
            words += text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size() + 6;
        };
        add("chiefComplaint", complaint);
        add("history", history);
        add("systemicEnquiry", enquiry);
        add("examination", exam);
        add("diagnosis", diagnosis);
        add("investigation", tests);
    }
    return sections;
}

void BM_ScribeTranscriptIntoEverySection(benchmark::State &st)
{
    GeneratedCatalogue catalogue;
    GeneratedTests tests;
    ScribeSectionInserter inserter({.catalogue = &catalogue, .investigations = &tests});
    const auto sections = transcript();
    for (auto _ : st) {
        ClinicalData data;
        for (const auto &[section, text] : sections)
            inserter.insert(data, section, text);
        benchmark::DoNotOptimize(data);
    }
    st.counters["sections"] = double(sections.size());
}
BENCHMARK(BM_ScribeTranscriptIntoEverySection)->Unit(benchmark::kMillisecond);

void BM_ScribeChiefComplaintsOnly(benchmark::State &st)
{
    GeneratedCatalogue catalogue;
    ScribeChiefComplaints complaints(&catalogue);
    QString text;
    for (const auto &[section, t] : transcript())
        if (section == "chiefComplaint")
            text += t;
    for (auto _ : st) {
        ClinicalData data;
        complaints.insert(data, text);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_ScribeChiefComplaintsOnly)->Unit(benchmark::kMillisecond);

QList<PrescriptionAlertSection> sectionsWithCounts(int salt)
{
    static const QStringList ids{"contraindicated", "allergy",         "safety",    "pediatric",   "dose_range",
                                 "best_practice",   "chronic_monitor", "lab",       "chronic_dup", "chronic_optimise",
                                 "renal",           "hepatic",         "geriatric", "acb",         "pregnancy",
                                 "vaccine"};
    QList<PrescriptionAlertSection> out;
    for (int i = 0; i < ids.size(); ++i)
        out.append({ids[i], ids[i], 0xFFB91C1C, 0xFFFEE2E2, (i + salt) % 7, false});
    return out;
}

// A damped update reaching the chips: the new sections, the timer firing, the list shown.
void BM_ChipCoordinatorRecompute(benchmark::State &st)
{
    MedicineAlertCoordinator c({.patientId = "P1", .debounce = std::chrono::milliseconds(0)}, {});
    int salt = 0;
    bool fired = false;
    QObject::connect(&c, &MedicineAlertCoordinator::changed, [&] { fired = true; });
    for (auto _ : st) {
        fired = false;
        c.setSections(sectionsWithCounts(++salt));
        while (!fired)
            QCoreApplication::processEvents();
        benchmark::DoNotOptimize(c.sections());
    }
}
BENCHMARK(BM_ChipCoordinatorRecompute)->Unit(benchmark::kMicrosecond);

class ThreeFindings : public ChronicMedMonitoringService
{
public:
    ChronicMonitoringAssessment compute(const QList<Medicine> &, const SavedPatient *) const override
    {
        return {true,
                "Monitoring",
                {{"Methotrexate", "", {"CBC", "LFT", "Creatinine"}, ChronicMonitoringUrgency::baseline, ""},
                 {"Lithium", "", {"Lithium level"}, ChronicMonitoringUrgency::overdue, ""},
                 {"Amlodipine", "", {"Lipids"}, ChronicMonitoringUrgency::due, ""}}};
    }
};

// The alert chips after a save of a 30-line prescription.
void BM_AlertChipsAfterSave(benchmark::State &st)
{
    PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return true; }});
    QList<Medicine> lines;
    for (int i = 0; i < 30; ++i) {
        Medicine m;
        m.id = QString::number(i);
        m.name = QStringLiteral("Medicine %1").arg(i);
        lines.append(m);
    }
    state.setMedicines(lines);
    ThreeFindings monitoring;
    PrescriptionAlertOverlay overlay({.state = state, .monitoring = &monitoring});
    for (auto _ : st) {
        overlay.afterSave();
        benchmark::DoNotOptimize(overlay.shownChips());
    }
}
BENCHMARK(BM_AlertChipsAfterSave)->Unit(benchmark::kMicrosecond);

} // namespace
