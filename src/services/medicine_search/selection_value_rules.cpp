#include "services/medicine_search/selection_value_rules.h"

#include "models/medicine/medicine_form_helpers.h"
#include "services/medicine/dosage_form_resolver.h"
#include "services/medicine_search/medicine_search_rules.h"

#include <QHash>
#include <QRegularExpression>

namespace orvanta {

namespace {

const QString kContinuing = SelectedMedicineLines::kContinuing;

bool isContinuingWord(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return t == kContinuing || t == QLatin1String("continue") || t == QLatin1String("continues")
           || t == QLatin1String("ongoing");
}

// A dose code of one slot (see the dose code table of the line editor), or none.
std::optional<int> readSlot(const QString &part)
{
    const QString t = medicine_search::banglaDigitsToAscii(part.trimmed());
    static const QRegularExpression kWhole(QStringLiteral("^\\d{1,2}$"));
    if (kWhole.match(t).hasMatch())
        return t.toInt();
    static const QHash<QString, int> kFractions{
        {"1/4", -1}, {"0.25", -1}, {".25", -1}, {"1/2", -2}, {"0.5", -2}, {".5", -2}, {"3/4", -3}, {"0.75", -3},
        {"¼", -1},   {"½", -2},    {"¾", -3},   {"1.5", -4}, {"2.5", -5}, {"3.5", -6},
    };
    if (const auto it = kFractions.constFind(t); it != kFractions.constEnd())
        return *it;
    return std::nullopt;
}

} // namespace

SelectedMedicineValues SelectionValueRules::forPick(const MedicineData &row)
{
    SelectedMedicineValues v;
    v.durationText = QString();
    v.durationUnit = QString();
    v.scheduleCount = 3;
    v.scheduleValues = QList<int>{0, 0, 0};
    v.formType = DosageFormResolver::resolve(row.dosageForm, row.genericName, row.medicineName);
    v.unitType = QString();
    return v;
}

MedicineData SelectionValueRules::rowForGroupItem(const MedicineGroupItem &item)
{
    return MedicineData(item.dosageForm, item.medicineName, item.genericName, item.powerStrength, item.company,
                        QString());
}

SelectedMedicineValues SelectionValueRules::forGroupItem(const MedicineGroupItem &item)
{
    SelectedMedicineValues v;
    v.durationText = QStringLiteral("৭");
    v.durationUnit = QStringLiteral("দিন");
    v.unitType = SelectedMedicineLines::kDefaultUnit;
    v.scheduleCount = 3;
    v.scheduleValues = QList<int>{1, 0, 1};
    v.interval = QString();
    v.tillNumber = QString();
    v.tillUnit = QStringLiteral("মাস");
    v.formType = DosageFormResolver::resolve(item.dosageForm, item.genericName, item.medicineName);
    if (item.dosage && !item.dosage->trimmed().isEmpty()) {
        v.dosage = *item.dosage;
        const QList<int> codes = SelectedMedicineLines::readCodes(*item.dosage);
        v.scheduleValues = codes;
        v.scheduleCount = int(codes.size());
    }
    if (item.duration && !item.duration->trimmed().isEmpty()) {
        const Duration d = readGroupDuration(*item.duration);
        v.durationText = d.text;
        v.durationUnit = d.unit;
    }
    return v;
}

SelectionValueRules::Duration SelectionValueRules::readGroupDuration(const QString &text)
{
    if (isContinuingWord(text))
        return {kContinuing, kContinuing};
    if (const auto parsed = SelectedMedicineLines::readDuration(text))
        return {parsed->first, parsed->second.trimmed()};
    return {text.trimmed(), QString()};
}

MedicineData SelectionValueRules::rowForAiSuggestion(const AiMedicineSuggestion &s)
{
    return MedicineData(s.dosageForm, s.brandName, s.genericName, s.strength, QString(), QString());
}

SelectedMedicineValues SelectionValueRules::forAiSuggestion(const AiMedicineSuggestion &s)
{
    SelectedMedicineValues v;
    if (const auto codes = readAiDose(s.dosage)) {
        v.scheduleValues = *codes;
        v.scheduleCount = int(codes->size());
    }
    const Duration d = readAiDuration(s.duration);
    v.durationText = d.text;
    v.durationUnit = d.unit;
    if (!s.advice.trimmed().isEmpty())
        v.adviceItems = QStringList{s.advice.trimmed()};
    v.formType = DosageFormResolver::resolve(s.dosageForm, s.genericName, s.brandName);
    v.interval = QString();
    v.tillNumber = QString();
    v.tillUnit = QStringLiteral("মাস");
    v.unitType = QString();
    return v;
}

std::optional<QList<int>> SelectionValueRules::readAiDose(const QString &dosage)
{
    if (dosage.trimmed().isEmpty())
        return std::nullopt;
    QList<int> codes;
    for (const QString &part : dosage.split(u'+')) {
        const auto slot = readSlot(part);
        if (!slot)
            return std::nullopt;
        codes.append(*slot);
    }
    return codes;
}

std::optional<QString> SelectionValueRules::banglaDurationUnit(const QString &englishWord)
{
    static const QHash<QString, QString> kUnits{
        {"hour", "ঘণ্টা"},  {"hours", "ঘণ্টা"}, {"day", "দিন"},    {"days", "দিন"},
        {"week", "সপ্তাহ"}, {"weeks", "সপ্তাহ"}, {"month", "মাস"},  {"months", "মাস"},
        {"year", "বছর"},   {"years", "বছর"},   {"continue", "চলবে"}, {"continues", "চলবে"},
    };
    const auto it = kUnits.constFind(englishWord.trimmed().toLower());
    if (it == kUnits.constEnd())
        return std::nullopt;
    return *it;
}

SelectionValueRules::Duration SelectionValueRules::readAiDuration(const QString &duration)
{
    if (isContinuingWord(duration))
        return {QString(), kContinuing};
    static const QRegularExpression kPattern(QStringLiteral("^\\s*([0-9০-৯]+)\\s*([A-Za-z]+)\\s*$"));
    const auto m = kPattern.match(duration);
    if (!m.hasMatch())
        return {};
    const auto unit = banglaDurationUnit(m.captured(2));
    if (!unit)
        return {};
    const QString number = medicine_search::banglaDigitsToAscii(m.captured(1));
    return {MedicineFormHelpers::convertToBanglaNumber(number), *unit};
}

} // namespace orvanta
