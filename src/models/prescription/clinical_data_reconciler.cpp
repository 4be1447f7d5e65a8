#include "models/prescription/clinical_data_reconciler.h"

#include <QRegularExpression>
#include <QSet>

namespace orvanta {

namespace {

struct CatalogueEntry
{
    const char *name;
    const char *code;
};

// A short built-in list of the commonest entries; items that match none keep their own text.
constexpr CatalogueEntry kDiagnoses[] = {
    {"Essential Hypertension", "I10"},
    {"Type 2 Diabetes Mellitus (T2DM)", "E11"},
    {"Bronchial Asthma", "J45"},
    {"Acute Upper Respiratory Tract Infection (URTI)", "J06.9"},
    {"Urinary Tract Infection (UTI)", "N39.0"},
    {"Gastro-oesophageal Reflux Disease (GERD)", "K21"},
    {"Enteric Fever", "A01.0"},
    {"Dengue Fever", "A90"},
    {"Malaria", "B54"},
    {"Iron Deficiency Anaemia", "D50"},
    {"Ischaemic Heart Disease (IHD)", "I25"},
    {"Chronic Kidney Disease (CKD)", "N18"},
    {"Hypothyroidism", "E03.9"},
    {"Acute Gastroenteritis (AGE)", "A09"},
    {"Migraine", "G43"},
};

constexpr CatalogueEntry kInvestigations[] = {
    {"Complete Blood Count (CBC)", "58410-2"},
    {"Haemoglobin (Hb)", "718-7"},
    {"Fasting Blood Sugar (FBS)", "1558-6"},
    {"HbA1c", "4548-4"},
    {"Serum Creatinine", "2160-0"},
    {"Lipid Profile", "57698-3"},
    {"Thyroid Stimulating Hormone (TSH)", "3016-3"},
    {"Urine Routine Examination (Urine R/E)", "24356-8"},
    {"Serum Alanine Aminotransferase (ALT)", "1742-6"},
    {"Erythrocyte Sedimentation Rate (ESR)", "4537-7"},
    {"Chest X-ray", "36643-5"},
    {"Electrocardiogram (ECG)", "11524-6"},
};

QString parenthesised(const QString &name)
{
    const qsizetype open = name.indexOf(QLatin1Char('('));
    const qsizetype close = name.indexOf(QLatin1Char(')'), open + 1);
    if (open < 0 || close < 0)
        return QString();
    return name.mid(open + 1, close - open - 1).trimmed();
}

// Same name ignoring case, else the abbreviation in parentheses, else a prefix either way;
// each rule is tried over the whole catalogue before the next.
template<size_t N>
const CatalogueEntry *match(const CatalogueEntry (&catalogue)[N], const QString &item)
{
    if (item.isEmpty())
        return nullptr;
    for (const CatalogueEntry &e : catalogue)
        if (QString::fromUtf8(e.name).compare(item, Qt::CaseInsensitive) == 0)
            return &e;
    for (const CatalogueEntry &e : catalogue) {
        const QString abbr = parenthesised(QString::fromUtf8(e.name));
        if (!abbr.isEmpty() && abbr.compare(item, Qt::CaseInsensitive) == 0)
            return &e;
    }
    for (const CatalogueEntry &e : catalogue) {
        const QString name = QString::fromUtf8(e.name);
        if (name.startsWith(item, Qt::CaseInsensitive) || item.startsWith(name, Qt::CaseInsensitive))
            return &e;
    }
    return nullptr;
}

QString withoutSnomedSuffix(const QString &name)
{
    static const QRegularExpression suffix(QStringLiteral(" \\(SNOMED: [^)]*\\)$"));
    QString out = name;
    out.remove(suffix);
    return out;
}

QString nameOf(const QVariantMap &entry)
{
    const QVariant v = entry.value(QStringLiteral("name"));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QStringList ClinicalDataReconciler::splitItems(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(QChar(0x2022)).remove(QChar(0x00B7));
    QStringList items;
    for (const QString &line : cleaned.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        for (const QString &piece : line.split(QLatin1Char(','))) {
            const QString item = piece.trimmed();
            if (!item.isEmpty())
                items.append(item);
        }
    return items;
}

std::optional<QList<ClinicalDataReconciler::TextEntry>>
ClinicalDataReconciler::reconcileDiagnosis(const QString &text, const std::optional<QList<TextEntry>> &entries)
{
    if (entries && !entries->isEmpty())
        return entries;
    QList<TextEntry> out;
    for (const QString &item : splitItems(text)) {
        const CatalogueEntry *hit = match(kDiagnoses, item);
        out.append({{"name", hit ? QString::fromUtf8(hit->name) : item},
                    {"code", hit ? QString::fromUtf8(hit->code) : QString()},
                    {"note", QString()},
                    {"query", QStringLiteral("false")},
                    {"timeValue", QString()},
                    {"timeUnit", QStringLiteral("Days")}});
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

std::optional<ClinicalDataReconciler::Entries>
ClinicalDataReconciler::reconcileInvestigation(const QString &text, const std::optional<Entries> &entries)
{
    if (entries && !entries->isEmpty())
        return entries;
    Entries out;
    for (const QString &item : splitItems(text)) {
        const CatalogueEntry *hit = match(kInvestigations, item);
        QString note;
        if (!hit) {
            const qsizetype colon = item.indexOf(QLatin1Char(':'));
            if (colon >= 0) {
                hit = match(kInvestigations, item.left(colon).trimmed());
                if (hit)
                    note = item.mid(colon + 1).trimmed();
            }
        }
        out.append({{"name", hit ? QString::fromUtf8(hit->name) : item},
                    {"loincCode", hit ? QString::fromUtf8(hit->code) : QString()},
                    {"value", QString()},
                    {"note", note}});
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

std::optional<ClinicalDataReconciler::Entries>
ClinicalDataReconciler::deduplicateChiefComplaints(const std::optional<Entries> &entries)
{
    if (!entries || entries->isEmpty())
        return entries;
    Entries out;
    QSet<QString> seen;
    for (const QVariantMap &e : *entries) {
        const QString key = withoutSnomedSuffix(nameOf(e)).trimmed().toLower();
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        out.append(e);
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

QString ClinicalDataReconciler::formatChiefComplaintPreview(const Entries &entries)
{
    QStringList pieces;
    for (const QVariantMap &e : entries) {
        const QString name = withoutSnomedSuffix(nameOf(e)).trimmed();
        if (name.isEmpty())
            continue;
        // Duration details as the chief-complaint editor stores them.
        QString duration = e.value(QStringLiteral("duration")).toString().trimmed();
        if (duration.isEmpty()) {
            const QString value = e.value(QStringLiteral("timeValue")).toString().trimmed();
            if (!value.isEmpty())
                duration = QString(value + QLatin1Char(' ') + e.value(QStringLiteral("timeUnit")).toString()).trimmed();
        }
        pieces.append(duration.isEmpty() ? name : name + QStringLiteral(" — ") + duration);
    }
    if (pieces.isEmpty())
        return QString();
    return QStringLiteral("• ") + pieces.join(QStringLiteral("\n• "));
}

QString ClinicalDataReconciler::resolveExaminationDisplay(const QString &text,
                                                          const std::optional<QVariantMap> &examination)
{
    static const char *const kInternalNames[] = {"showBP", "idealBMI", "showPulse", "showTemperature",
                                                 "showHeight", "showWeight", "targetDailyCal", "heightNew",
                                                 "fatherHeight", "motherHeight", "bloodPressure"};
    int hits = 0;
    for (const char *n : kInternalNames)
        if (text.contains(QLatin1String(n)))
            ++hits;
    const bool corrupt = hits > 2 || (text.startsWith(QLatin1Char('{')) && text.contains(QLatin1Char(':')));
    const QString preview =
        examination ? examination->value(QStringLiteral("preview")).toString().trimmed() : QString();
    if (!preview.isEmpty() && (text.isEmpty() || corrupt))
        return preview;
    return corrupt ? QString() : text;
}

} // namespace orvanta
