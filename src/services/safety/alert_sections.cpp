#include "services/safety/alert_sections.h"

#include <algorithm>

namespace orvanta::alert_sections {

namespace {

PrescriptionAlertSection section(const char *id, const char *title, quint32 accent, quint32 background, qsizetype count)
{
    return {QString::fromLatin1(id), QString::fromLatin1(title), accent, background, int(count), false};
}

} // namespace

const QStringList &priorityOrder()
{
    static const QStringList order{"contraindicated", "allergy",         "safety", "pediatric", "dose_range",
                                   "best_practice",   "chronic_monitor", "lab",    "chronic_dup", "chronic_optimise",
                                   "renal",           "hepatic",         "geriatric", "acb",     "pregnancy",
                                   "vaccine"};
    return order;
}

int priorityOf(const QString &id)
{
    const qsizetype at = priorityOrder().indexOf(id);
    return at < 0 ? int(priorityOrder().size()) : int(at);
}

QList<PatientSafetyFlag> contraindicationFlags(const QList<PatientSafetyFlag> &flags)
{
    QList<PatientSafetyFlag> out;
    std::copy_if(flags.begin(), flags.end(), std::back_inserter(out), [](const auto &f) { return f.isContraindication(); });
    return out;
}

QList<PatientSafetyFlag> otherSafetyFlags(const QList<PatientSafetyFlag> &flags)
{
    QList<PatientSafetyFlag> out;
    std::copy_if(flags.begin(), flags.end(), std::back_inserter(out), [](const auto &f) { return !f.isContraindication(); });
    return out;
}

QList<PrescriptionAlertSection> collect(const SafetyResults &r)
{
    QList<PrescriptionAlertSection> out;
    const auto contraindicated = contraindicationFlags(r.patientSafetyFlags);
    const auto otherFlags = otherSafetyFlags(r.patientSafetyFlags);
    const int pediatric = int(r.pediatric.hasContent()) + int(r.pedParenteral.hasContent());

    if (!contraindicated.isEmpty())
        out.append(section("contraindicated", "Contraindicated", 0xFFB71C1C, 0xFFFFCDD2, contraindicated.size()));
    if (!r.allergyWarnings.isEmpty())
        out.append(section("allergy", "Drug Allergy", 0xFFC62828, 0xFFFEE2E2, r.allergyWarnings.size()));
    if (!otherFlags.isEmpty())
        out.append(section("safety", "Safety Flags", 0xFFE65100, 0xFFFFF3E0, otherFlags.size()));
    if (pediatric > 0)
        out.append(section("pediatric", "Pediatric", 0xFF6A1B9A, 0xFFF3E5F5, pediatric));
    if (!r.doseRange.isEmpty())
        out.append(section("dose_range", "Dose Range", 0xFFE65100, 0xFFFFF3E0, r.doseRange.size()));
    if (!r.bestPractice.isEmpty())
        out.append(section("best_practice", "Best Practice", 0xFF1565C0, 0xFFE3F2FD, r.bestPractice.size()));
    if (r.chronicMonitoring.hasContent())
        out.append(section("chronic_monitor", "Lab Monitoring", 0xFF3949AB, 0xFFE8EAF6,
                           r.chronicMonitoring.findings.size()));
    // Missing baselines open the section but are not counted.
    if (r.labFlags.hasContent())
        out.append(section("lab", "Lab Flags", 0xFF0277BD, 0xFFE1F5FE, r.labFlags.flags.size()));
    if (!r.chronicMedWarnings.isEmpty())
        out.append(section("chronic_dup", "Rx-to-Smart", 0xFFAD1457, 0xFFFCE4EC, r.chronicMedWarnings.size()));
    if (!r.regimeOptimisations.isEmpty())
        out.append(section("chronic_optimise", "Optimise Regimen", 0xFF2E7D32, 0xFFE8F5E9,
                           r.regimeOptimisations.size()));
    // Whatever the stage: the banner decides what it draws.
    if (!r.renal.adjustments.isEmpty())
        out.append(section("renal", "Renal Dose", 0xFF1565C0, 0xFFE3F2FD, r.renal.adjustments.size()));
    if (!r.hepatic.adjustments.isEmpty())
        out.append(section("hepatic", "Hepatic Dose", 0xFF00695C, 0xFFE0F2F1, r.hepatic.adjustments.size()));
    if (r.geriatric.hasContent())
        out.append(section("geriatric", "Geriatric", 0xFF455A64, 0xFFECEFF1, r.geriatric.findings.size()));
    if (r.acb.hasContent())
        out.append(section("acb", "Anticholinergic", 0xFF5D4037, 0xFFEFEBE9, r.acb.contributors.size()));
    if (r.pregLact.hasContent())
        out.append(section("pregnancy", "Pregnancy", 0xFF880E4F, 0xFFFCE4EC, r.pregLact.findings.size()));
    if (r.vaccine.hasContent())
        out.append(section("vaccine", "Vaccines", 0xFF2E7D32, 0xFFE8F5E9, r.vaccine.findings.size()));

    std::stable_sort(out.begin(), out.end(),
                     [](const auto &a, const auto &b) { return priorityOf(a.id) < priorityOf(b.id); });
    return out;
}

QString signature(const QList<PrescriptionAlertSection> &sections)
{
    QStringList parts;
    parts.reserve(sections.size());
    for (const auto &s : sections)
        parts.append(s.id + QLatin1Char(':') + QString::number(s.count) + QLatin1Char(':')
                     + (s.busy ? QStringLiteral("true") : QStringLiteral("false")));
    return parts.join(QLatin1Char('|'));
}

} // namespace orvanta::alert_sections
