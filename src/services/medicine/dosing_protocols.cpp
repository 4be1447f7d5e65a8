#include "services/medicine/dosing_protocols.h"

#include "models/json_error.h"
#include "models/medicine/medicine_form_helpers.h"
#include "utils/bangla_number.h"

#include <QJsonArray>

#include <cmath>

namespace orvanta {

namespace {

using Values = QList<int>;
const std::optional<QString> kNone;

ProtocolPhase phase(const char16_t *labelEn, const char16_t *labelBn, const char16_t *hintEn, const char16_t *hintBn,
                    const char16_t *value, const char16_t *unit, const char16_t *valueEn, const char16_t *unitEn,
                    Values values, std::optional<QString> food = kNone, std::optional<QString> frequency = kNone)
{
    auto s = [](const char16_t *t) { return QString::fromUtf16(t); };
    return ProtocolPhase{s(labelBn), s(labelEn), s(hintBn), s(hintEn), s(value), s(unit), s(valueEn), s(unitEn),
                         std::move(values), std::move(food), std::move(frequency)};
}

ProtocolTemplate protocol(const char16_t *id, const char16_t *nameEn, const char16_t *nameBn,
                          QList<ProtocolPhase> phases)
{
    return ProtocolTemplate{QString::fromUtf16(id), QString::fromUtf16(nameBn), QString::fromUtf16(nameEn),
                            std::move(phases)};
}

QList<ProtocolTemplate> buildBuiltIns()
{
    const QString withFood = QStringLiteral("withFood");
    return {
        protocol(u"anti_tb_standard", u"Anti-TB Standard (6 months)", u"যক্ষ্মার আদর্শ চিকিৎসা (৬ মাস)",
                 {phase(u"Intensive Phase (4FDC — HRZE)", u"তীব্র পর্যায় (4FDC — HRZE)", u"4FDC 2 tablets OD",
                        u"৪FDC ২ টা করে দিনে ১ বার", u"২", u"মাস", u"2", u"Month", {2, 0, 0}),
                  phase(u"Continuation Phase (2FDC — HR)", u"ধারাবাহিক পর্যায় (2FDC — HR)", u"2FDC 2 tablets OD",
                        u"২FDC ২ টা করে দিনে ১ বার", u"৪", u"মাস", u"4", u"Month", {2, 0, 0})}),
        protocol(u"anti_tb_pediatric", u"Anti-TB Pediatric", u"শিশু যক্ষ্মার চিকিৎসা",
                 {phase(u"Intensive Phase (Pediatric HRZE)", u"তীব্র পর্যায় (শিশু HRZE)", u"Weight-based dosing (mg/kg)",
                        u"ওজন অনুযায়ী মাত্রা (mg/kg)", u"২", u"মাস", u"2", u"Month", {1, 0, 0}),
                  phase(u"Continuation Phase (Pediatric HR)", u"ধারাবাহিক পর্যায় (শিশু HR)",
                        u"Weight-based dosing (mg/kg)", u"ওজন অনুযায়ী মাত্রা (mg/kg)", u"৪", u"মাস", u"4", u"Month",
                        {1, 0, 0})}),
        protocol(u"steroid_taper", u"Steroid Taper (Prednisolone)", u"স্টেরয়েড ক্রমশ কমানো (প্রেডনিসোলোন)",
                 {phase(u"Full dose", u"পূর্ণ মাত্রা (Full dose)", u"40 mg once daily (morning)", u"৪০ মি.গ্রা. সকালে",
                        u"১", u"সপ্তাহ", u"1", u"Week", {1, 0, 0}),
                  phase(u"Half dose", u"অর্ধ মাত্রা (Half dose)", u"20 mg once daily (morning)", u"২০ মি.গ্রা. সকালে",
                        u"১", u"সপ্তাহ", u"1", u"Week", {1, 0, 0}),
                  phase(u"Tapering dose", u"কমানো মাত্রা", u"10 mg once daily (morning)", u"১০ মি.গ্রা. সকালে", u"১",
                        u"সপ্তাহ", u"1", u"Week", {1, 0, 0}),
                  phase(u"Minimum dose (before stopping)", u"সর্বনিম্ন মাত্রা (বন্ধের আগে)",
                        u"5 mg once daily (morning)", u"৫ মি.গ্রা. সকালে", u"১", u"সপ্তাহ", u"1", u"Week", {1, 0, 0})}),
        protocol(u"deworming", u"Deworming (Single dose)", u"কৃমিনাশক (এককালীন)",
                 {phase(u"Single dose", u"এককালীন মাত্রা", u"Albendazole 400 mg single dose",
                        u"অ্যালবেন্ডাজল ৪০০ মি.গ্রা. একবার", u"১", u"দিন", u"1", u"Day", {1, 0, 0})}),
        protocol(u"azithromycin_zpack", u"Azithromycin Z-pack (3-day)", u"অ্যাজিথ্রোমাইসিন Z-প্যাক (৩ দিন)",
                 {phase(u"Day 1 (loading dose)", u"প্রথম দিন (লোডিং ডোজ)", u"500 mg once daily",
                        u"৫০০ মি.গ্রা. দিনে ১ বার", u"১", u"দিন", u"1", u"Day", {1, 0, 0}),
                  phase(u"Days 2–3", u"দ্বিতীয়–তৃতীয় দিন", u"250 mg once daily", u"২৫০ মি.গ্রা. দিনে ১ বার", u"২",
                        u"দিন", u"2", u"Day", {1, 0, 0})}),
        protocol(u"thyrox_alternating", u"Thyrox Alternating Dose", u"থাইরক্স বিকল্প মাত্রা (Mon–Thu / Fri–Sun)",
                 {phase(u"Mon–Thu (lower dose)", u"সোম–বৃহ (কম মাত্রা)", u"50 mcg empty stomach (morning)",
                        u"৫০ মাইক্রো.গ্রা. সকালে খালি পেটে", u"", u"চলবে", u"", u"Continue", {1, 0, 0}),
                  phase(u"Fri–Sun (higher dose)", u"শুক্র–রবি (বেশি মাত্রা)", u"100 mcg empty stomach (morning)",
                        u"১০০ মাইক্রো.গ্রা. সকালে খালি পেটে", u"", u"চলবে", u"", u"Continue", {1, 0, 0})}),
        protocol(u"h_pylori_triple", u"H. pylori Triple Therapy (14 days)", u"H. pylori ট্রিপল থেরাপি (১৪ দিন)",
                 {phase(u"PPI twice daily", u"PPI দিনে ২ বার", u"Omeprazole 20 mg BD", u"ওমিপ্রাজল ২০ মি.গ্রা. দিনে ২ বার",
                        u"১৪", u"দিন", u"14", u"Day", {1, 0, 1}),
                  phase(u"Amoxicillin twice daily", u"অ্যামোক্সিসিলিন দিনে ২ বার", u"Amoxicillin 1 g BD",
                        u"অ্যামোক্সিসিলিন ১ গ্রা. দিনে ২ বার", u"১৪", u"দিন", u"14", u"Day", {1, 0, 1}),
                  phase(u"Clarithromycin twice daily", u"ক্ল্যারিথ্রোমাইসিন দিনে ২ বার", u"Clarithromycin 500 mg BD",
                        u"ক্ল্যারিথ্রোমাইসিন ৫০০ মি.গ্রা. দিনে ২ বার", u"১৪", u"দিন", u"14", u"Day", {1, 0, 1})}),
        protocol(u"preop_premedication", u"Pre-op Premedication", u"প্রি-অপ প্রিমেডিকেশন",
                 {phase(u"Night before (sedative)", u"রাতে ঘুমানোর আগে", u"Diazepam 5 mg at bedtime",
                        u"ডায়াজেপাম ৫ মি.গ্রা. রাতে", u"১", u"দিন", u"1", u"Day", {0, 0, 1}),
                  phase(u"30 min before operation", u"অপারেশনের ৩০ মিনিট আগে", u"Midazolam 7.5 mg oral",
                        u"মিডাজোলাম ৭.৫ মি.গ্রা. মুখে", u"১", u"দিন", u"1", u"Day", {1, 0, 0})}),
        protocol(u"iron_deficiency_anaemia", u"Iron Deficiency Anaemia", u"আয়রন ঘাটতিজনিত রক্তশূন্যতা",
                 {phase(u"Treatment phase (3 months)", u"চিকিৎসা পর্যায় (৩ মাস)", u"Ferrous sulphate 200 mg TDS",
                        u"ফেরাস সালফেট ২০০ মি.গ্রা. দিনে ৩ বার", u"৩", u"মাস", u"3", u"Month", {1, 1, 1}),
                  phase(u"Maintenance phase (3 months)", u"রক্ষণাবেক্ষণ পর্যায় (৩ মাস)", u"Ferrous sulphate 200 mg OD",
                        u"ফেরাস সালফেট ২০০ মি.গ্রা. দিনে ১ বার", u"৩", u"মাস", u"3", u"Month", {1, 0, 0})}),
        protocol(u"cap_step_down", u"CAP Step-down Therapy", u"সম্প্রদায়-অর্জিত নিউমোনিয়া (CAP) ধাপ-নামা",
                 {phase(u"IV phase (3–5 days)", u"IV পর্যায় (৩–৫ দিন)", u"Co-amoxiclav 1.2 g IV q8h",
                        u"অ্যামোক্সিক্ল্যাভ ১.২ গ্রা. IV q8h", u"৩", u"দিন", u"3", u"Day", {1, 1, 1}),
                  phase(u"Oral phase (7 days)", u"মুখে খাওয়ার পর্যায় (৭ দিন)", u"Co-amoxiclav 625 mg TDS",
                        u"অ্যামোক্সিক্ল্যাভ ৬২৫ মি.গ্রা. দিনে ৩ বার", u"৭", u"দিন", u"7", u"Day", {1, 1, 1})}),
        protocol(u"vit_d_loading", u"Vitamin D Loading + Maintenance", u"ভিটামিন ডি লোডিং + রক্ষণাবেক্ষণ",
                 {phase(u"Loading dose (4 weeks)", u"লোডিং ডোজ (৪ সপ্তাহ)", u"Vitamin D3 60,000 IU once weekly",
                        u"ভিটামিন D3 ৬০,০০০ IU সপ্তাহে ১ বার", u"৪", u"সপ্তাহ", u"4", u"Week", {1, 0, 0}),
                  phase(u"Maintenance (monthly)", u"রক্ষণাবেক্ষণ (মাসে ১ বার)", u"Vitamin D3 60,000 IU once monthly",
                        u"ভিটামিন D3 ৬০,০০০ IU মাসে ১ বার", u"৩", u"মাস", u"3", u"Month", {1, 0, 0})}),
        protocol(u"uti_short_course", u"UTI Short Course (3 days)", u"মূত্রনালী সংক্রমণ (৩ দিন)",
                 {phase(u"Trimethoprim twice daily", u"ট্রিমেথোপ্রিম দিনে ২ বার", u"Trimethoprim 200 mg BD",
                        u"ট্রিমেথোপ্রিম ২০০ মি.গ্রা. দিনে ২ বার", u"৩", u"দিন", u"3", u"Day", {1, 0, 1})}),
        protocol(u"ort_protocol", u"Oral Rehydration (ORS)", u"ওরাল রিহাইড্রেশন (ORS)",
                 {phase(u"Acute phase (first 4 hours)", u"তীব্র পর্যায় (প্রথম ৪ ঘণ্টা)", u"ORS 75 mL/kg over 4 hours",
                        u"ORS ৭৫ mL/kg প্রথম ৪ ঘণ্টায়", u"১", u"দিন", u"1", u"Day", {1, 1, 1}),
                  phase(u"Maintenance phase", u"রক্ষণাবেক্ষণ পর্যায়", u"ORS 10 mL/kg after each loose stool",
                        u"ORS প্রতিটি পাতলা পায়খানার পরে", u"৩", u"দিন", u"3", u"Day", {1, 1, 1})}),
        protocol(u"generic_bd_5d", u"Twice daily — 5 days", u"দিনে ২ বার — ৫ দিন",
                 {phase(u"Twice daily", u"দিনে ২ বার", u"Morning and night", u"সকাল ও রাতে", u"৫", u"দিন", u"5", u"Day",
                        {1, 0, 1})}),
        protocol(u"generic_bd_7d", u"Twice daily — 7 days", u"দিনে ২ বার — ৭ দিন",
                 {phase(u"Twice daily", u"দিনে ২ বার", u"Morning and night", u"সকাল ও রাতে", u"৭", u"দিন", u"7", u"Day",
                        {1, 0, 1})}),
        protocol(u"generic_tds_5d", u"Three times daily — 5 days (with food)", u"দিনে ৩ বার — ৫ দিন (খাবারের সাথে)",
                 {phase(u"Three times daily", u"দিনে ৩ বার", u"Morning, noon and night with food",
                        u"সকাল, দুপুর ও রাতে খাবারের সাথে", u"৫", u"দিন", u"5", u"Day", {1, 1, 1}, withFood)}),
        protocol(u"od_ongoing", u"Once daily — ongoing", u"দিনে ১ বার — চলমান",
                 {phase(u"Once daily", u"দিনে ১ বার", u"Daily at noon", u"প্রতিদিন দুপুরে", u"", u"চলবে", u"",
                        u"Continue", {0, 1, 0})}),
        protocol(u"bd_ongoing", u"Twice daily — ongoing", u"দিনে ২ বার — চলমান",
                 {phase(u"Twice daily", u"দিনে ২ বার", u"Morning and night", u"সকাল ও রাতে", u"", u"চলবে", u"",
                        u"Continue", {1, 0, 1})}),
        protocol(u"od_before_breakfast", u"Before breakfast — ongoing", u"সকালের নাস্তার আগে — চলমান",
                 {phase(u"Before breakfast", u"সকালে নাস্তার আগে", u"30 minutes before breakfast",
                        u"সকালের নাস্তার ৩০ মিনিট আগে", u"", u"চলবে", u"", u"Continue", {1, 0, 0},
                        QStringLiteral("beforeBreakfast"))}),
        protocol(u"bedtime_dose", u"Bedtime dose — ongoing", u"রাতে ঘুমানোর আগে — চলমান",
                 {phase(u"At bedtime", u"রাতে ঘুমানোর আগে", u"At bedtime", u"রাতে ঘুমানোর আগে", u"", u"চলবে", u"",
                        u"Continue", {0, 0, 1}, QStringLiteral("atBedtime"))}),
        protocol(u"iron_tds_3m", u"Iron TDS — 3 months (with food)", u"আয়রন দিনে ৩ বার — ৩ মাস (খাবারের সাথে)",
                 {phase(u"Three times daily", u"দিনে ৩ বার", u"Iron tablet morning, noon and night with food",
                        u"আয়রন ট্যাবলেট সকাল, দুপুর ও রাতে খাবারের সাথে", u"৩", u"মাস", u"3", u"Month", {1, 1, 1},
                        withFood)}),
        protocol(u"folic_od_3m", u"Folic acid OD — 3 months", u"ফলিক অ্যাসিড দিনে ১ বার — ৩ মাস",
                 {phase(u"Once daily", u"দিনে ১ বার", u"Folic acid 5 mg once daily", u"ফলিক অ্যাসিড ৫ মি.গ্রা. দুপুরে",
                        u"৩", u"মাস", u"3", u"Month", {0, 1, 0})}),
        protocol(u"once_weekly", u"Once weekly — ongoing", u"সপ্তাহে একবার — চলমান",
                 {phase(u"Once weekly", u"সপ্তাহে ১ বার", u"Once per week", u"সপ্তাহে একদিন", u"", u"চলবে", u"",
                        u"Continue", {0, 1, 0}, kNone, QStringLiteral("weekly"))}),
        protocol(u"prn_only", u"As needed (PRN)", u"প্রয়োজনে (PRN)",
                 {phase(u"As needed", u"প্রয়োজনমতো", u"When required", u"প্রয়োজনে", u"", u"", u"", u"", {0, 1, 0}, kNone,
                        QStringLiteral("prn"))}),
    };
}

QString message(bool english, const char *en, const char16_t *bn)
{
    return english ? QString::fromUtf8(en) : QString::fromUtf16(bn);
}

// Where a generated step keeps its dose: forms with dose boxes in the first box as custom
// text (their schedules do not keep a frequency text), the others in the frequency text.
void putDose(GeneratedRows &out, ScheduleRowData &row, const QString &dose)
{
    const QString category = MedicineFormHelpers::getFormCategory(row.formType);
    if (category == QLatin1String("tablet") || category == QLatin1String("syrup")) {
        if (row.scheduleValues.isEmpty())
            row.scheduleValues = {0};
        row.scheduleValues[0] = -8;
        out.customTexts.insert(QString::number(out.rows.size()) + QStringLiteral("-0"), dose);
    } else {
        row.dosageText = dose;
    }
}

QString requireText(const QJsonObject &json, const char *key, const QString &fallback)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isString())
        throw FormatError(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return v.toString();
}

} // namespace

const QList<ProtocolTemplate> &DosingProtocols::builtIns()
{
    static const QList<ProtocolTemplate> list = buildBuiltIns();
    return list;
}

std::optional<ProtocolTemplate> DosingProtocols::builtIn(const QString &id)
{
    for (const ProtocolTemplate &p : builtIns()) {
        if (p.id == id)
            return p;
    }
    return std::nullopt;
}

QList<ScheduleRowData> DosingProtocols::apply(const ProtocolTemplate &protocol, bool useEnglish,
                                              const QString &lineType)
{
    QList<ScheduleRowData> rows;
    for (int i = 0; i < protocol.phases.size(); ++i) {
        const ProtocolPhase &p = protocol.phases.at(i);
        ScheduleRowData row;
        row.scheduleValues = p.defaultScheduleValues;
        row.scheduleCount = int(p.defaultScheduleValues.size());
        row.durationValue = useEnglish ? p.durationValueEn : p.durationValue;
        row.durationUnit = useEnglish ? p.durationUnitEn : p.durationUnit;
        row.frequencyType = fromName<ScheduleFrequencyType>(p.frequencyTypeName.value_or(QString()))
                                .value_or(ScheduleFrequencyType::daily);
        row.foodRelation = fromName<FoodRelation>(p.foodRelationName.value_or(QString())).value_or(FoodRelation::none);
        row.formType = lineType;
        // The line's dose unit, so "২+০+০" still reads "২+০+০ টি".
        row.unitType = MedicineFormHelpers::getDefaultUnitForForm(lineType);
        row.showTaraporOnPrint = i > 0;
        rows.append(row);
    }
    return rows;
}

std::variant<GeneratedRows, QString> DosingProtocols::steroidTaper(const TaperInput &in, const BlankRow &blankRow,
                                                                  bool english)
{
    const auto start = BanglaNumber::readInt(in.start);
    if (!start)
        return message(english, "Start dose is not a whole number", u"শুরুর ডোজ পূর্ণ সংখ্যা নয়");
    const auto step = BanglaNumber::readInt(in.step);
    if (!step)
        return message(english, "Step down is not a whole number", u"কমানো পূর্ণ সংখ্যা নয়");
    const auto days = BanglaNumber::readInt(in.interval);
    if (!days || *days <= 0)
        return message(english, "Interval must be a number of days above 0", u"ব্যবধান ০-এর বেশি দিন হতে হবে");
    if (*start <= 0 || *step <= 0)
        return message(english, "Start dose and step must be above 0", u"শুরুর ডোজ ও কমানো ০-এর বেশি হতে হবে");
    const qint64 steps = (qint64(*start) + *step - 1) / *step;
    if (steps > kMaxTaperRows)
        return message(english, "A taper has at most 52 steps", u"টেপারে সর্বোচ্চ ৫২টি ধাপ থাকতে পারে");

    GeneratedRows out;
    const QString interval = in.interval.trimmed();
    int i = 0;
    for (int dose = *start; dose > 0; dose -= *step, ++i) {
        ScheduleRowData row = blankRow(QStringLiteral("দিন"), interval, i)
                                  .copyWith({.showTaraporOnPrint = i > 0, .sequence = i});
        putDose(out, row, QString::number(dose) + QLatin1Char(' ') + in.unit);
        out.rows.append(row);
    }
    return out;
}

std::variant<GeneratedRows, QString> DosingProtocols::weeklyTitration(const TitrationInput &in,
                                                                     const BlankRow &blankRow, bool english)
{
    const auto start = BanglaNumber::readInt(in.start);
    if (!start)
        return message(english, "Starting dose is not a whole number", u"শুরুর ডোজ পূর্ণ সংখ্যা নয়");
    const auto target = BanglaNumber::readInt(in.target);
    if (!target)
        return message(english, "Target dose is not a whole number", u"লক্ষ্যমাত্রা পূর্ণ সংখ্যা নয়");
    const auto weeks = BanglaNumber::readInt(in.weeks);
    if (!weeks || *weeks <= 0)
        return message(english, "Weeks per step must be above 0", u"সপ্তাহ/ধাপ ০-এর বেশি হতে হবে");
    if (*start <= 0 || *target <= *start)
        return message(english, "The target must be above a starting dose above 0",
                       u"লক্ষ্যমাত্রা শুরুর ডোজের বেশি হতে হবে");

    const qint64 diff = qint64(*target) - *start;
    const qint64 steps = std::clamp<qint64>((diff + *start - 1) / *start, 1, 10);
    const qint64 stepSize = diff / steps;
    GeneratedRows out;
    const QString weeksText = in.weeks.trimmed();
    qint64 dose = *start;
    for (int i = 0; dose <= *target; ++i) {
        // Daily rows: only the step is weekly, and the step is the row's duration.
        ScheduleRowData row = blankRow(QStringLiteral("সপ্তাহ"), weeksText, i)
                                  .copyWith({.showTaraporOnPrint = i > 0,
                                             .frequencyType = ScheduleFrequencyType::daily,
                                             .repeatCycle = false,
                                             .sequence = i});
        putDose(out, row, QString::number(dose) + QLatin1Char(' ') + in.unit);
        out.rows.append(row);
        if (dose == *target)
            break;
        dose = std::clamp<qint64>(dose + stepSize, dose + 1, *target);
    }
    return out;
}

QJsonObject DosingProtocols::toJson(const ProtocolTemplate &p)
{
    QJsonArray phases;
    for (const ProtocolPhase &ph : p.phases) {
        QJsonArray values;
        for (int v : ph.defaultScheduleValues)
            values.append(v);
        QJsonObject o;
        o.insert(QStringLiteral("labelBn"), ph.labelBn);
        o.insert(QStringLiteral("labelEn"), ph.labelEn);
        o.insert(QStringLiteral("dosageHintBn"), ph.dosageHintBn);
        o.insert(QStringLiteral("dosageHintEn"), ph.dosageHintEn);
        o.insert(QStringLiteral("durationValue"), ph.durationValue);
        o.insert(QStringLiteral("durationUnit"), ph.durationUnit);
        o.insert(QStringLiteral("durationValueEn"), ph.durationValueEn);
        o.insert(QStringLiteral("durationUnitEn"), ph.durationUnitEn);
        o.insert(QStringLiteral("defaultScheduleValues"), values);
        phases.append(o);
    }
    QJsonObject json;
    json.insert(QStringLiteral("id"), p.id);
    json.insert(QStringLiteral("nameBn"), p.nameBn);
    json.insert(QStringLiteral("nameEn"), p.nameEn);
    json.insert(QStringLiteral("phases"), phases);
    return json;
}

ProtocolTemplate DosingProtocols::fromJson(const QJsonObject &json, qint64 nowMs)
{
    ProtocolTemplate p;
    p.id = requireText(json, "id", QStringLiteral("custom_") + QString::number(nowMs));
    p.nameBn = requireText(json, "nameBn", QString());
    p.nameEn = requireText(json, "nameEn", QString());
    const QJsonValue phases = json.value(QLatin1String("phases"));
    if (!phases.isArray())
        throw FormatError(QStringLiteral("\"phases\" is not a list"));
    for (const QJsonValue &v : phases.toArray()) {
        if (!v.isObject())
            throw FormatError(QStringLiteral("a phase is not a map"));
        const QJsonObject o = v.toObject();
        ProtocolPhase ph;
        ph.labelBn = requireText(o, "labelBn", QString());
        ph.labelEn = requireText(o, "labelEn", QString());
        ph.dosageHintBn = requireText(o, "dosageHintBn", QString());
        ph.dosageHintEn = requireText(o, "dosageHintEn", QString());
        ph.durationValue = requireText(o, "durationValue", QStringLiteral("১"));
        ph.durationUnit = requireText(o, "durationUnit", QStringLiteral("দিন"));
        ph.durationValueEn = requireText(o, "durationValueEn", QStringLiteral("1"));
        ph.durationUnitEn = requireText(o, "durationUnitEn", QStringLiteral("Day"));
        const QJsonValue values = o.value(QLatin1String("defaultScheduleValues"));
        if (!values.isUndefined() && !values.isNull()) {
            if (!values.isArray())
                throw FormatError(QStringLiteral("\"defaultScheduleValues\" is not a list"));
            ph.defaultScheduleValues.clear();
            for (const QJsonValue &cell : values.toArray()) {
                const double d = cell.toDouble(std::nan(""));
                if (!cell.isDouble() || d != std::trunc(d))
                    throw FormatError(QStringLiteral("a schedule value is not a whole number"));
                ph.defaultScheduleValues.append(static_cast<int>(d));
            }
        }
        p.phases.append(ph);
    }
    return p;
}

ProtocolTemplate DosingProtocols::copyOf(const ProtocolTemplate &p, qint64 nowMs)
{
    ProtocolTemplate copy = p;
    copy.id = QStringLiteral("custom_") + p.id + QLatin1Char('_') + QString::number(nowMs);
    copy.nameBn = p.nameBn + QStringLiteral(" (কপি)");
    copy.nameEn = p.nameEn + QStringLiteral(" (copy)");
    return copy;
}

} // namespace orvanta
