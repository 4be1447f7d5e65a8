#include "services/prescription/workspace_tool_launch.h"

#include "services/clinical/patient_vitals_reading.h"
#include "services/meal_plan/meal_planner_patient_context.h"
#include "services/prescription/prescription_workspace_state.h"

#include <QRegularExpression>

#include <cmath>

namespace orvanta::workspace_tool_launch {

namespace context = meal_planner_patient_context;

namespace {

QStringList structuredDiagnosisNames(const ClinicalData &c)
{
    QStringList names;
    for (const auto &d : c.diagnosisData.value_or(QList<DiagnosisEntry>{})) {
        QString n = d.value(QStringLiteral("name")).trimmed();
        if (n.isEmpty())
            n = d.value(QStringLiteral("en")).trimmed();
        if (n.isEmpty())
            n = d.value(QStringLiteral("text")).trimmed();
        if (!n.isEmpty())
            names.append(n);
    }
    return names;
}

QString appended(const QString &current, const QString &addition)
{
    return current.trimmed().isEmpty() ? addition : current.trimmed() + QLatin1Char('\n') + addition;
}

QVariantMap examinationRecord(const ClinicalData &c)
{
    return c.examinationData.value_or(ClinicalEntry{}).value(QStringLiteral("examination")).toMap();
}

} // namespace

std::optional<QString> certificateRefusal(const PrescriptionWorkspaceState &state, const QString &doctorName)
{
    const auto &p = state.patientInfo();
    if (p.patientId().trimmed().isEmpty() || p.name().trimmed().isEmpty())
        return kCertificateNeedsPatient;
    if (doctorName.trimmed().isEmpty())
        return kCertificateNeedsDoctor;
    return std::nullopt;
}

std::optional<QString> handoutRefusal(const PrescriptionWorkspaceState &state)
{
    const auto &c = state.clinicalData();
    if (state.medicines().isEmpty() && c.diagnosis.trimmed().isEmpty()
        && c.diagnosisData.value_or(QList<DiagnosisEntry>{}).isEmpty())
        return kHandoutNeedsContent;
    return std::nullopt;
}

std::optional<QString> summaryRefusal(const PrescriptionWorkspaceState &state)
{
    if (state.patientInfo().patientId().trimmed().isEmpty())
        return kSummaryNeedsId;
    return std::nullopt;
}

QString certificateDiagnosis(const ClinicalData &clinical)
{
    QString text = clinical.diagnosis.trimmed();
    if (text.isEmpty())
        text = structuredDiagnosisNames(clinical).join(QStringLiteral(", "));
    if (text.size() > 240)
        text = text.left(237) + QStringLiteral("...");
    return text;
}

QString handoutDate(const QDateTime &when)
{
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    return QStringLiteral("%1 %2 %3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year());
}

void applySummary(ClinicalData &clinical, const QString &extraSymptoms, const QString &newFindings,
                  const QString &notes, const QList<QVariantMap> &pendingResults)
{
    if (!extraSymptoms.isEmpty())
        clinical.chiefComplaint = appended(clinical.chiefComplaint, extraSymptoms);
    if (!newFindings.isEmpty())
        clinical.examination = appended(clinical.examination, newFindings);
    if (!notes.isEmpty())
        clinical.examination = appended(clinical.examination, QStringLiteral("Notes: ") + notes);
    if (pendingResults.isEmpty())
        return;
    ClinicalEntryList items = clinical.investigationData.value_or(ClinicalEntryList{});
    for (const auto &r : pendingResults) {
        QVariantMap item{{"name", r.value(QStringLiteral("name"))}, {"note", QStringLiteral("pending")}};
        if (!r.value(QStringLiteral("value")).toString().isEmpty())
            item.insert(QStringLiteral("value"), r.value(QStringLiteral("value")));
        items.append(item);
    }
    clinical.investigationData = items;
}

QStringList derivedConditions(const ClinicalData &clinical)
{
    const QString text = QStringList{clinical.examination, clinical.history, clinical.diagnosis}
                             .join(QStringLiteral(" \n "))
                             .toLower();
    static const QRegularExpression obstetric(QStringLiteral("\\bg\\d+\\s*(p|a|l)?\\d*"));
    const auto any = [&text](std::initializer_list<const char *> markers) {
        return std::any_of(markers.begin(), markers.end(),
                           [&text](const char *m) { return text.contains(QString::fromUtf8(m)); });
    };
    QStringList out;
    if (any({"pregnan", "গর্ভ", "antenatal", "gestation"}) || obstetric.match(text).hasMatch())
        out.append(QStringLiteral("Pregnancy"));
    if (any({"lactat", "breastfeed", "স্তন্যপান"}))
        out.append(QStringLiteral("Lactation"));
    if (any({"ckd", "chronic kidney", "renal failure", "renal impair"}))
        out.append(QStringLiteral("CKD"));
    if (any({"cirrhos", "hepatic impair", "liver failure"}))
        out.append(QStringLiteral("Hepatic Impairment"));
    return out;
}

QStringList interactionConditions(const QStringList &stored, const ClinicalData &clinical)
{
    QStringList out = stored;
    for (const auto &condition : derivedConditions(clinical)) {
        const bool known = std::any_of(stored.cbegin(), stored.cend(), [&condition](const QString &s) {
            return s.toLower().contains(condition.toLower());
        });
        if (!known)
            out.append(condition);
    }
    return out;
}

QStringList interactionDrugNames(const QList<Medicine> &medicines)
{
    QStringList names;
    for (const auto &m : medicines) {
        const QString name = m.genericName.trimmed().isEmpty() ? m.name : m.genericName;
        if (m.isDrug() && !name.trimmed().isEmpty())
            names.append(name);
    }
    return names;
}

QString decimalText(double value)
{
    QString t = QString::number(value, 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t += QLatin1Char('0');
    return t;
}

QString mealPlannerWeight(std::optional<double> storedKg, const ClinicalData &clinical)
{
    double kg = storedKg.value_or(0);
    if (kg <= 0) {
        // The examination editor may hold pounds; the planner works in kilograms.
        const auto record = examinationRecord(clinical);
        kg = PatientVitalsReading::read({}, {}, record.value(QStringLiteral("weight")).toString(),
                                        record.value(QStringLiteral("weightUnit")).toString())
                 .weightKg.value_or(0);
    }
    if (kg <= 0) {
        static const QRegularExpression pattern(QStringLiteral("Weight:\\s*(\\d+(?:\\.\\d+)?)\\s*kg"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (const auto m = pattern.match(clinical.examination); m.hasMatch())
            kg = m.captured(1).toDouble();
    }
    return kg > 0 ? decimalText(kg) : QString();
}

QString mealPlannerHeight(std::optional<double> storedCm, const ClinicalData &clinical)
{
    double cm = storedCm.value_or(0);
    if (cm <= 0) {
        const auto record = examinationRecord(clinical);
        const QString unit = record.value(QStringLiteral("heightUnit")).toString();
        cm = context::heightToCm(record.value(QStringLiteral("height")).toString(), unit.isEmpty() ? "cm" : unit)
                 .value_or(0);
    }
    if (cm <= 0)
        cm = context::heightCmFromExamString(clinical.examination).value_or(0);
    return cm > 0 ? QString::number(qRound(cm)) : QString();
}

QString mealPlannerCreatinine(const ClinicalData &clinical)
{
    auto found = context::creatinineFromInvestigations(clinical.investigationData.value_or(ClinicalEntryList{}));
    // Results with values are mostly entered as past reports; the ordered tests rarely hold one.
    if (!found)
        found = context::creatinineFromInvestigations(clinical.pastReportData);
    return found ? decimalText(*found) : QString();
}

QStringList mealPlannerMedicationNames(const QList<Medicine> &medicines)
{
    QStringList names;
    const auto add = [&names](const Medicine &m) {
        for (const auto &n : {m.name, m.genericName, m.composition})
            if (!n.trimmed().isEmpty())
                names.append(n);
    };
    for (const auto &m : medicines) {
        if (m.isNote())
            continue;
        add(m);
        for (const auto &c : m.combinedMedicines)
            add(c);
    }
    return names;
}

QStringList mealPlannerDiagnosisNames(const ClinicalData &clinical)
{
    if (!clinical.diagnosisData.value_or(QList<DiagnosisEntry>{}).isEmpty()) {
        QStringList names;
        for (const auto &d : *clinical.diagnosisData)
            if (!d.value(QStringLiteral("name")).isEmpty())
                names.append(d.value(QStringLiteral("name")));
        return names;
    }
    static const QRegularExpression bullet(QStringLiteral("^[\\x{2022}\\-\\*]\\s*"));
    QStringList names;
    for (const auto &line : clinical.diagnosis.split(QLatin1Char('\n'))) {
        const QString n = line.trimmed().remove(bullet);
        if (!n.isEmpty())
            names.append(n);
    }
    return names;
}

bool writeBackVitals(ClinicalData &clinical, std::optional<double> weightKg, std::optional<double> heightCm)
{
    const bool weight = weightKg.value_or(0) > 0;
    const bool height = heightCm.value_or(0) > 0;
    if (!weight && !height)
        return false;
    ClinicalEntry record = clinical.examinationData.value_or(ClinicalEntry{});
    bool changed = !record.contains(QStringLiteral("examination"));
    QVariantMap exam = record.value(QStringLiteral("examination")).toMap();
    // A value equal to the planner's under another unit ("72.0" lbs) is a different weight.
    const auto otherUnit = [&exam](const char *key, const char *unit) {
        const QString u = exam.value(QLatin1String(key)).toString().trimmed().toLower();
        return !u.isEmpty() && u != QLatin1String(unit);
    };
    if (weight
        && (exam.value(QStringLiteral("weight")).toString() != decimalText(*weightKg)
            || otherUnit("weightUnit", "kg"))) {
        exam.insert(QStringLiteral("weight"), decimalText(*weightKg));
        if (exam.contains(QStringLiteral("weightUnit")))
            exam.insert(QStringLiteral("weightUnit"), QStringLiteral("kg"));
        changed = true;
    }
    if (height
        && (exam.value(QStringLiteral("height")).toString() != decimalText(*heightCm)
            || otherUnit("heightUnit", "cm"))) {
        exam.insert(QStringLiteral("height"), decimalText(*heightCm));
        exam.insert(QStringLiteral("heightUnit"), QStringLiteral("cm"));
        changed = true;
    }
    if (!changed)
        return false;
    record.insert(QStringLiteral("examination"), exam);
    clinical.examinationData = record;
    return true;
}

} // namespace orvanta::workspace_tool_launch
