#pragma once
// The working values a medicine starts with when it is picked, added from a saved group or
// taken from an AI suggestion.
//
// Doses and durations are read, never guessed: a continuing duration stays continuing, a
// duration without digits is kept as written (groups) or left empty (AI), and an AI dose
// that does not read gives no dose at all rather than a made-up one.

#include "models/ai/ai_medicine_suggestion.h"
#include "models/medicine/medicine_group_item.h"
#include "services/medicine_search/selected_medicine.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class SelectionValueRules
{
public:
    SelectionValueRules() = delete;

    struct Duration
    {
        QString text;
        QString unit;
        bool operator==(const Duration &) const = default;
    };

    // A catalogue medicine picked from the results or the medicines tab: no dose yet.
    static SelectedMedicineValues forPick(const MedicineData &row);
    static SelectedMedicineValues forGroupItem(const MedicineGroupItem &item);
    static SelectedMedicineValues forAiSuggestion(const AiMedicineSuggestion &suggestion);
    static MedicineData rowForAiSuggestion(const AiMedicineSuggestion &suggestion);
    static MedicineData rowForGroupItem(const MedicineGroupItem &item);

    // "১০ দিন" -> {"১০", "দিন"}, "চলবে" -> continuing, "as needed" -> {"as needed", ""}.
    static Duration readGroupDuration(const QString &text);
    // One dose slot per "+"-separated part: whole numbers in ASCII or Bangla digits and the
    // fractions ¼, ½, ¾ (as 1/4, 0.5, ১/২ ...). None when any part does not read.
    static std::optional<QList<int>> readAiDose(const QString &dosage);
    // "2 weeks" -> {"২", "সপ্তাহ"}, "Continue" -> continuing; empty when it does not read.
    static Duration readAiDuration(const QString &duration);
    // The Bangla unit of an English duration word, ignoring case; none for other words.
    static std::optional<QString> banglaDurationUnit(const QString &englishWord);
};

} // namespace orvanta
