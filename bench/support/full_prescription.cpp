#include "support/full_prescription.h"

#include "models/medicine/schedules/tablet_schedule.h"
#include "services/prescription/prescription_workspace_state.h"

namespace orvanta::bench {

namespace {

ClinicalEntryList items(const QString &prefix, int n)
{
    ClinicalEntryList out;
    for (int i = 0; i < n; ++i)
        out.append({{QStringLiteral("name"), QStringLiteral("%1 %2").arg(prefix).arg(i)},
                    {QStringLiteral("note"), QStringLiteral("since 3 days, মাঝে মাঝে")},
                    {QStringLiteral("value"), QStringLiteral("moderate")},
                    {QStringLiteral("forField"), i % 3 == 0 ? QStringLiteral("general") : QStringLiteral("past")}});
    return out;
}

} // namespace

void fillFullPrescription(PrescriptionWorkspaceState &s)
{
    PrescriptionPatientInfo::OptionalFields opt;
    opt.internalPatientId = QStringLiteral("1001");
    opt.phone = QStringLiteral("01711000000");
    s.setPatientInfo(PrescriptionPatientInfo(QStringLiteral("Rahim Uddin"), QStringLiteral("40 Y"),
                                             QStringLiteral("Male"), QStringLiteral("2026-03-14"),
                                             QStringLiteral("P0001001"), opt));
    ClinicalData c;
    for (QString *text : {&c.chiefComplaint, &c.examination, &c.history, &c.diagnosis, &c.investigation, &c.plan,
                          &c.treatmentPlan, &c.systemicEnquiry, &c.notes, &c.comorbidities, &c.otNotes, &c.riskFactor})
        *text = QStringLiteral("• line one of the section\n• দ্বিতীয় লাইন\n• line three with more words in it");
    c.chiefComplaintData = items(QStringLiteral("Complaint"), 6);
    c.historyData = items(QStringLiteral("History"), 8);
    c.investigationData = items(QStringLiteral("Test"), 10);
    c.systemicEnquiryData = items(QStringLiteral("Enquiry"), 5);
    c.comorbiditiesData = items(QStringLiteral("Comorbidity"), 3);
    c.otNotesData = items(QStringLiteral("OT"), 2);
    c.riskFactorData = items(QStringLiteral("Risk"), 3);
    c.examinationData = ClinicalEntry{{QStringLiteral("height"), 170},
                                      {QStringLiteral("weight"), 68},
                                      {QStringLiteral("bp"), QStringLiteral("120/80")}};
    QList<DiagnosisEntry> dx;
    for (int i = 0; i < 4; ++i)
        dx.append({{QStringLiteral("name"), QStringLiteral("Diagnosis %1").arg(i)},
                   {QStringLiteral("code"), QStringLiteral("1D2%1").arg(i)}});
    c.diagnosisData = dx;
    c.pastReportData = items(QStringLiteral("Report"), 4);
    s.setClinicalData(c);
    QList<Medicine> lines;
    for (int i = 0; i < 30; ++i) {
        Medicine m;
        m.id = QStringLiteral("m%1").arg(i);
        m.type = QStringLiteral("Tab.");
        m.name = QStringLiteral("Medicine %1 500 mg").arg(i);
        m.genericName = QStringLiteral("Generic %1").arg(i);
        m.dosage = QStringLiteral("1+0+1");
        m.duration = QStringLiteral("7 দিন");
        m.advice = QStringLiteral("খাবার পরে");
        m.schedules = {std::make_shared<TabletSchedule>(ScheduleCommonFields{.durationValue = QStringLiteral("7")},
                                                        TabletSchedule::Fields{})};
        lines.append(m);
    }
    s.setMedicines(lines);
    s.setAdvice(
        {QStringLiteral("Drink plenty of water"), QStringLiteral("বিশ্রাম নিবেন"), QStringLiteral("Avoid NSAIDs")});
    s.setFollowUpItems({QStringLiteral("CBC report"), QStringLiteral("Chest X-ray")});
}

} // namespace orvanta::bench
