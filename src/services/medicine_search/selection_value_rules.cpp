#include "services/medicine_search/selection_value_rules.h"

#include "models/medicine/dose_code.h"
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

// The dose code of one slot: a whole number, a fraction ("1/2", "১/২", "½", "1 1/2") or a
// decimal ("0.5") that some code holds; none for anything else.
std::optional<int> readSlot(const QString &part)
{
    QString t = medicine_search::banglaDigitsToAscii(part.trimmed());
    t.replace(QStringLiteral("¼"), QStringLiteral(" 1/4")).replace(QStringLiteral("½"), QStringLiteral(" 1/2"));
    t.replace(QStringLiteral("¾"), QStringLiteral(" 3/4"));
    t = t.simplified();
    static const QRegularExpression kAmount(QStringLiteral("^(?:(\\d{1,3})\\s+)?(\\d{1,3})(?:/(\\d{1,2})|(\\.\\d+))?$"));
    const auto m = kAmount.match(t.startsWith(u'.') ? u'0' + t : t);
    if (!m.hasMatch())
        return std::nullopt;
    double amount = m.captured(2).toDouble();
    if (!m.captured(3).isEmpty()) {
        const double below = m.captured(3).toDouble();
        if (below == 0)
            return std::nullopt;
        amount /= below;
    } else if (!m.captured(4).isEmpty()) {
        amount += m.captured(4).toDouble();
    }
    amount += m.captured(1).toDouble();
    return DoseCode::fromAmount(amount);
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
