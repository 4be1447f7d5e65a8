#include "widgets/clinical/clinical_chip_accent.h"

#include <QHash>

#include <cmath>

namespace orvanta {

double ClinicalChipAccent::luminance(const QColor &c)
{
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

QColor ClinicalChipAccent::fromTheme(const PrescriptionTheme &theme, ClinicalChipSection s, bool dark)
{
    enum Group {
        complaint,
        history,
        diagnosis,
        notes
    };
    Group g = notes;
    switch (s) {
    case ClinicalChipSection::complaint:
    case ClinicalChipSection::negativeHistory:
        g = complaint;
        break;
    case ClinicalChipSection::history:
    case ClinicalChipSection::examination:
        g = history;
        break;
    case ClinicalChipSection::diagnosis:
    case ClinicalChipSection::investigation:
        g = diagnosis;
        break;
    default:
        g = notes;
        break;
    }
    if (theme.mode() == PrescriptionThemeMode::colorless) {
        static const QRgb fixed[] = {0xFF1E3A8A, 0xFF1E293B, 0xFF0F172A, 0xFF334155};
        return QColor::fromRgba(fixed[g]);
    }
    const QRgb colours[]
        = {theme.chiefComplaintColor(), theme.historyColor(), theme.diagnosisColor(), theme.notesColor()};
    const QColor c = QColor::fromRgba(colours[g]);
    const double l = luminance(c);
    if (l > 0.85)
        return dark ? QColor(0xFF94A3B8) : QColor(0xFF1E293B);
    if (dark && l < 0.12)
        return QColor(0xFF94A3B8);
    return c;
}

ClinicalChipSection ClinicalChipAccent::sectionOf(const QString &key)
{
    static const QHash<QString, ClinicalChipSection> map{
        {QStringLiteral("chiefComplaint"), ClinicalChipSection::complaint},
        {QStringLiteral("systemicEnquiry"), ClinicalChipSection::negativeHistory},
        {QStringLiteral("history"), ClinicalChipSection::history},
        {QStringLiteral("comorbidities"), ClinicalChipSection::history},
        {QStringLiteral("examination"), ClinicalChipSection::examination},
        {QStringLiteral("diagnosis"), ClinicalChipSection::diagnosis},
        {QStringLiteral("investigation"), ClinicalChipSection::investigation},
        {QStringLiteral("reports"), ClinicalChipSection::investigation},
        {QStringLiteral("plan"), ClinicalChipSection::plan},
        {QStringLiteral("otNote"), ClinicalChipSection::otNote},
        {QStringLiteral("treatmentPlan"), ClinicalChipSection::treatment},
        {QStringLiteral("followUp"), ClinicalChipSection::followUp},
        {QStringLiteral("referral"), ClinicalChipSection::referral},
        {QStringLiteral("medicines"), ClinicalChipSection::medicine},
        {QStringLiteral("advice"), ClinicalChipSection::advice},
    };
    return map.value(key, ClinicalChipSection::plan);
}

} // namespace orvanta
