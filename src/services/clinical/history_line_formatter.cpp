#include "services/clinical/history_line_formatter.h"

#include "services/clinical/history_items.h"
#include "utils/json_text_form.h"

#include <QSet>

namespace orvanta {

namespace {

const QString kDash = QStringLiteral(" \u2014 ");
const QString kEnDash = QStringLiteral(" \u2013 ");
const QString kDot = QStringLiteral(" \u00B7 ");
const QString kBullet = QStringLiteral("\u2022 ");
const QString kContinuation = QStringLiteral("\n  ");

QString text(const QVariantMap &map, const QString &key) { return lenient::textOrEmpty(map.value(key)); }
QString text(const QVariantMap &map, const char *key) { return text(map, QLatin1String(key)); }

bool isMap(const QVariant &v) { return v.typeId() == QMetaType::QVariantMap; }

QString noteLine(const ClinicalEntry &item)
{
    const QString note = text(item, "note");
    return note.isEmpty() ? QString() : kContinuation + note;
}

// The non-empty ones, each with its prefix.
QStringList prefixed(const QVariantMap &details, std::initializer_list<std::pair<const char *, const char *>> keys)
{
    QStringList parts;
    for (const auto &[prefix, key] : keys) {
        const QString value = text(details, key);
        if (!value.isEmpty())
            parts << QLatin1String(prefix) + value;
    }
    return parts;
}

QString withParts(const QString &name, const QStringList &parts)
{
    return parts.isEmpty() ? name : name + kDash + parts.join(QStringLiteral(", "));
}

// Menarche, years married, last child: the unit defaults to years.
QString ageWithUnit(const QVariantMap &details, const char *prefix, const char *ageKey, const char *unitKey)
{
    const QString age = text(details, ageKey);
    if (age.isEmpty())
        return {};
    const QString unit = text(details, unitKey);
    return QLatin1String(prefix) + age + QLatin1Char(' ') + (unit.isEmpty() ? QStringLiteral("Year(s)") : unit);
}

void appendIfAny(QStringList &parts, const QString &part)
{
    if (!part.isEmpty())
        parts << part;
}

const QSet<QString> &personalHistoryItems()
{
    static const QSet<QString> items{"Smoking",  "Alcohol", "Betel Nut",      "Drug Abuse", "Diet",
                                     "Exercise", "Sleep",   "Marital Status", "Occupation", "Living Conditions"};
    return items;
}

// Every condition of the past medical history picker, all specialties together.
const QSet<QString> &generalConditions()
{
    static const QSet<QString> conditions{
        // Cardiology
        "Hypertension", "Coronary artery disease", "Myocardial infarction", "Heart failure", "Atrial fibrillation",
        "Valvular heart disease", "Rheumatic heart disease", "Congenital heart disease",
        // Respiratory
        "Asthma", "COPD", "Tuberculosis", "Bronchiectasis", "Pneumonia (recurrent)", "Interstitial lung disease",
        "Sleep apnea",
        // Endocrine
        "Diabetes Mellitus", "Type 1 Diabetes", "Thyroid disorder", "Hypothyroidism", "Hyperthyroidism", "PCOS",
        "Adrenal disorder", "Osteoporosis",
        // Neurology
        "Epilepsy", "Stroke", "Migraine", "Parkinson's disease", "Peripheral neuropathy", "Dementia",
        "Multiple sclerosis",
        // Gastroenterology
        "Peptic ulcer disease", "GERD", "Liver disease", "Hepatitis B", "Hepatitis C", "Inflammatory bowel disease",
        "Irritable bowel syndrome", "Gallstones",
        // Nephrology
        "Chronic kidney disease", "Nephrotic syndrome", "Recurrent UTI", "Kidney stones", "Dialysis (ongoing)",
        // Infectious
        "HIV/AIDS", "Malaria (recurrent)", "Dengue (previous)",
        // Haematology and oncology
        "Anemia", "Thalassemia", "Cancer", "Lymphoma", "Leukemia", "Bleeding disorder",
        // Musculoskeletal
        "Arthritis", "Rheumatoid arthritis", "Osteoarthritis", "Gout", "Back pain (chronic)", "Fracture (previous)",
        // Psychiatry
        "Depression", "Anxiety disorder", "Bipolar disorder", "Schizophrenia", "OCD",
        // Other
        "Skin disease (chronic)", "Allergic rhinitis", "Glaucoma", "No significant past history"};
    return conditions;
}

// Option list -> group, in the order the lists are consulted.
const std::pair<const char *, const char *> kOptionGroups[] = {
    {"drugHistory", "drug"},
    {"familyHistory", "family"},
    {"surgicalHistory", "surgical"},
    {"menstrualHistory", "menstrual"},
    {"obstetricHistory", "obsGynae"},
    {"occupationalHistory", "occupational"},
    {"allergy", "allergy"},
    {"sexual", "sexual"},
    {"travel", "travel"},
    {"oncologic", "oncologic"},
};

QString allergyLine(const QString &name, const QVariant &details, const ClinicalEntry &item)
{
    QString line = name;
    if (isMap(details)) {
        const QVariantMap d = details.toMap();
        const QString reaction = text(d, "alg_reaction");
        const QString severity = text(d, "alg_severity");
        const QString certainty = text(d, "alg_certainty");
        if (!reaction.isEmpty())
            line += kDash + reaction;
        if (!severity.isEmpty())
            line += QStringLiteral(" (") + severity + QLatin1Char(')');
        if (!certainty.isEmpty() && certainty != QLatin1String("Confirmed"))
            line += QStringLiteral(" [") + certainty + QLatin1Char(']');
    }
    return line + noteLine(item);
}

QString oncologicLine(const QString &name, const QVariantMap &d, const ClinicalEntry &item)
{
    QString line = withParts(name,
                             prefixed(d,
                                      {{"", "onc_site"},
                                       {"", "onc_regimen"},
                                       {"", "onc_cycles"},
                                       {"", "onc_intent"},
                                       {"", "onc_status"},
                                       {"", "onc_response"}}));
    const QStringList dates = prefixed(d, {{"", "onc_start"}, {"", "onc_end"}});
    if (!dates.isEmpty())
        line += QStringLiteral(" (") + dates.join(kEnDash) + QLatin1Char(')');
    return line + noteLine(item);
}

QString occupationalLine(const QString &name, const ClinicalEntry &item)
{
    QString line = name;
    const QString value = text(item, "value");
    const QString duration = text(item, "duration");
    if (!value.isEmpty())
        line += QStringLiteral(" - ") + value;
    if (!duration.isEmpty())
        line += QLatin1Char(' ') + duration;
    // The picker's unselected placeholders never print.
    const std::tuple<const char *, const char *, const char *> tagKeys[] = {
        {"", "category", "Select Category"},
        {"severity: ", "severity", "Select Severity"},
        {"PPE: ", "ppeCompliance", "Select Compliance"},
        {"", "region", "Select Region"},
        {"", "contractType", "Select Type"},
    };
    QStringList tags;
    for (const auto &[prefix, key, placeholder] : tagKeys) {
        const QString v = text(item, key);
        if (!v.isEmpty() && v != QLatin1String(placeholder))
            tags << QLatin1String(prefix) + v;
    }
    if (item.value(QStringLiteral("isMigrantWorker")).toBool())
        tags << QStringLiteral("migrant worker");
    if (!tags.isEmpty())
        line += QStringLiteral(" [") + tags.join(QStringLiteral(", ")) + QLatin1Char(']');
    const QString note = text(item, "note");
    if (!note.isEmpty())
        line += QStringLiteral(" (") + note + QLatin1Char(')');
    return line;
}

QString otNoteLine(const QString &name, const QVariantMap &d, const ClinicalEntry &item)
{
    QString line = name;
    const QString value = text(item, "value");
    if (!value.isEmpty())
        line += kDash + value;
    const std::pair<const char *, const char *> labelled[] = {
        {"Pre-op Dx", "ot_preop"},
        {"Post-op Dx", "ot_postop"},
        {"Surgeon", "ot_surgeon"},
        {"Anesthesia", "ot_anesthesia"},
        {"Findings", "ot_findings"},
        {"Complications", "ot_complications"},
        {"Post-op Orders", "ot_postopOrders"},
        {"Condition", "ot_discharge"},
    };
    for (const auto &[label, key] : labelled) {
        const QString v = text(d, key);
        if (!v.isEmpty())
            line += kContinuation + QLatin1String(label) + QStringLiteral(": ") + v;
    }
    return line + noteLine(item);
}

} // namespace

const QStringList &HistoryLineFormatter::groupKeys()
{
    static const QStringList keys{"general",  "drug",      "allergy",      "personal", "family",
                                  "surgical", "otNotes",   "menstrual",    "obsGynae", "sexual",
                                  "travel",   "oncologic", "occupational", "negative", "other"};
    return keys;
}

QString HistoryLineFormatter::groupTitle(const QString &key)
{
    static const QHash<QString, QString> titles{{"general", "Past Medical History"},
                                                {"drug", "Drug History"},
                                                {"allergy", "Allergy"},
                                                {"personal", "Personal History"},
                                                {"family", "Family History"},
                                                {"surgical", "Surgical History"},
                                                {"otNotes", "Operative History"},
                                                {"menstrual", "Menstrual History"},
                                                {"obsGynae", "Obs & Gynae History"},
                                                {"sexual", "Sexual History"},
                                                {"travel", "Travel History"},
                                                {"oncologic", "Oncologic Therapy"},
                                                {"occupational", "Occupational History"},
                                                {"negative", "Negative History"},
                                                {"other", "Other"}};
    return titles.value(key);
}

HistoryLineFormatter::HistoryLineFormatter(Deps deps) : _deps(std::move(deps)) {}

QString HistoryLineFormatter::inferHistoryGroup(const ClinicalEntry &item) const
{
    const QString field = text(item, "forField");
    if (field.startsWith(QLatin1String("neg_")))
        return QStringLiteral("negative");
    if (!field.isEmpty() && groupKeys().contains(field))
        return field;
    const QString name = text(item, "name");
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon > 0 && personalHistoryItems().contains(name.left(colon)))
        return QStringLiteral("personal");
    if (generalConditions().contains(name))
        return QStringLiteral("general");
    if (_deps.historyOptions) {
        for (const auto &[section, group] : kOptionGroups)
            if (_deps.historyOptions(QLatin1String(section)).contains(name))
                return QLatin1String(group);
    }
    return QStringLiteral("other");
}

QString HistoryLineFormatter::renderHistoryLine(const ClinicalEntry &item, bool forPrint) const
{
    const QString name = text(item, "name");
    const QVariant details = item.value(QStringLiteral("details"));
    // Allergies entered as drug allergies print their name alone.
    if (text(item, "category") == QLatin1String("drug_allergy"))
        return QStringLiteral("[Allergy] ") + name + noteLine(item);
    if (isMap(details)) {
        const QVariantMap d = details.toMap();
        if (!d.value(QStringLiteral("ot_procedure")).isNull())
            return otNoteLine(name, d, item);
        if (!d.value(QStringLiteral("generic")).isNull())
            return withParts(
                       name,
                       prefixed(d, {{"", "form"}, {"", "quantity"}, {"", "frequency"}, {"", "route"}, {"", "course"}}))
                + noteLine(item);
        if (!d.value(QStringLiteral("gyn_marker")).isNull()) {
            const QString s = renderGynaeSummary(d);
            return s.isEmpty() ? QStringLiteral("Gynae summary recorded") : s + noteLine(item);
        }
        if (!d.value(QStringLiteral("mens_marker")).isNull()) {
            const QString s = renderMenstrualSummary(d);
            return s.isEmpty() ? QStringLiteral("Menstrual summary recorded") : s + noteLine(item);
        }
    }
    const QString group = inferHistoryGroup(item);
    if (group == QLatin1String("allergy"))
        return allergyLine(name, details, item);
    if (group == QLatin1String("occupational"))
        return occupationalLine(name, item);
    if (isMap(details)) {
        const QVariantMap d = details.toMap();
        if (group == QLatin1String("travel"))
            return withParts(
                       name,
                       prefixed(
                           d,
                           {{"", "trv_place"}, {"", "trv_purpose"}, {"", "trv_duration"}, {"returned ", "trv_return"}}))
                + noteLine(item);
        if (group == QLatin1String("oncologic"))
            return oncologicLine(name, d, item);
        if (group == QLatin1String("sexual"))
            return withParts(
                       name,
                       prefixed(
                           d,
                           {{"partners: ", "sex_partners"}, {"protection: ", "sex_protection"}, {"STI: ", "sex_sti"}}))
                + noteLine(item);
        return _generalLine(item, &d, forPrint);
    }
    return _generalLine(item, nullptr, forPrint);
}

QString HistoryLineFormatter::_generalLine(const ClinicalEntry &item, const QVariantMap *details, bool forPrint) const
{
    const QString name = text(item, "name");
    QStringList valueParts;
    appendIfAny(valueParts, text(item, "value"));
    appendIfAny(valueParts, text(item, "duration"));
    QString line = valueParts.isEmpty() ? name : name + QStringLiteral(": ") + valueParts.join(QLatin1Char(' '));
    ConditionSegments condition;
    if (details) {
        const QString relationship = text(*details, "relationship");
        if (!relationship.isEmpty())
            line += QStringLiteral(" (") + relationship + QLatin1Char(')');
        if (_deps.conditionSegments)
            condition = _deps.conditionSegments(name, text(item, "forField"), *details);
        if (!condition.segments.isEmpty())
            line += QStringLiteral(", ") + condition.segments.join(QStringLiteral(", "));
    }
    const QString status = text(item, "status");
    if (!status.isEmpty())
        line += kDash + status;
    if (!condition.year.isEmpty())
        line += QStringLiteral(" in ") + condition.year;
    const QString icd = text(item, "icdCode");
    if (forPrint && !icd.isEmpty())
        line += QStringLiteral(" [ICD-11: ") + icd + QLatin1Char(']');
    return line + noteLine(item);
}

QString HistoryLineFormatter::renderMenstrualSummary(const QVariantMap &d)
{
    const QString cycle = prefixed(d,
                                   {{"", "mens_status"},
                                    {"", "mens_cycle"},
                                    {"flow ", "mens_flow"},
                                    {"dysmenorrhoea ", "mens_dysmenorrhoea"}})
                              .join(QStringLiteral(", "));
    QStringList parts;
    if (text(d, "mens_notApplicable") == QLatin1String("true"))
        parts << QStringLiteral("Not applicable");
    appendIfAny(parts, cycle);
    parts << prefixed(d, {{"LMP ", "mens_lmp"}, {"MR ", "mens_mr"}});
    appendIfAny(parts, text(d, "mens_symptoms").replace(QStringLiteral("; "), QStringLiteral(", ")));
    appendIfAny(parts, ageWithUnit(d, "menarche ", "mens_menarcheAge", "mens_menarcheUnit"));
    appendIfAny(parts, text(d, "mens_menopause"));
    return parts.join(kDot);
}

QString HistoryLineFormatter::renderGynaeSummary(const QVariantMap &d)
{
    const QString gravidaPara = prefixed(d, {{"G", "gyn_gravida"}, {"P", "gyn_para"}}).join(QLatin1Char(' '));
    const QString cycle
        = prefixed(
              d,
              {{"", "gyn_status"}, {"", "gyn_cycle"}, {"flow ", "gyn_flow"}, {"dysmenorrhoea ", "gyn_dysmenorrhoea"}})
              .join(QStringLiteral(", "));
    const QString obstetric = prefixed(d,
                                       {{"NVD ", "gyn_nvd"},
                                        {"LSCS ", "gyn_lscs"},
                                        {"miscarriage ", "gyn_miscarriage"},
                                        {"abortion ", "gyn_abortion"},
                                        {"ectopic ", "gyn_ectopic"},
                                        {"MR ", "gyn_mr"}})
                                  .join(QStringLiteral(", "));
    QStringList parts;
    if (text(d, "gyn_notApplicable") == QLatin1String("true"))
        parts << QStringLiteral("Not applicable");
    appendIfAny(parts, ageWithUnit(d, "Married ", "gyn_marriedFor", "gyn_marriedUnit"));
    appendIfAny(parts, gravidaPara);
    appendIfAny(parts, cycle);
    parts << prefixed(d, {{"LMP ", "gyn_lmp"}, {"", "gyn_menopause"}});
    appendIfAny(parts, obstetric);
    appendIfAny(parts, ageWithUnit(d, "last child ", "gyn_lastChildAge", "gyn_lastChildUnit"));
    parts << prefixed(d, {{"EDD ", "gyn_edd"}});
    appendIfAny(parts, text(d, "gyn_conditions").replace(QStringLiteral("; "), QStringLiteral(", ")));
    parts << prefixed(d, {{"contraception: ", "gyn_contraception"}});
    return parts.join(kDot);
}

QString HistoryLineFormatter::buildHistoryText(const ClinicalEntryList &items, Options options) const
{
    QList<std::pair<QString, QString>> kept; // group, line
    QSet<QString> groups;
    for (const auto &item : items) {
        const bool general = text(item, "forField") == QLatin1String("general");
        if ((options.generalOnly && !general) || (options.excludeGeneral && general)
            || (options.forPrint && item.value(QStringLiteral("excludeFromPrint")).toBool())
            || HistoryItems::isOtNote(item))
            continue;
        const QString group = inferHistoryGroup(item);
        groups.insert(group);
        kept.append({group, renderHistoryLine(item, options.forPrint)});
    }
    if (kept.isEmpty())
        return {};
    const QString separator = QStringLiteral("\n") + kBullet;
    if (!options.grouping || groups.size() < 2) {
        QStringList lines;
        for (const auto &pair : kept)
            lines << pair.second;
        return kBullet + lines.join(separator);
    }
    QStringList blocks;
    for (const QString &group : groupKeys()) {
        QStringList lines;
        for (const auto &[g, line] : kept)
            if (g == group)
                lines << line;
        if (!lines.isEmpty())
            blocks << groupTitle(group) + QStringLiteral(":\n") + kBullet + lines.join(separator);
    }
    return blocks.join(QLatin1Char('\n'));
}

} // namespace orvanta
