#pragma once
// How a medicine line is named on screen: the name in bold and, when the doctor shows the
// generic with the brand ("medicine_show_generic_subtitle", installation-wide, absent means
// shown), the other name in parentheses after it.

#include <QString>

#include <optional>

namespace orvanta {

struct Medicine;
class Preferences;

class MedicineListDisplaySettings
{
public:
    MedicineListDisplaySettings() = delete;

    static inline const QString kShowGenericSubtitleKey = QStringLiteral("medicine_show_generic_subtitle");

    static bool loadShowGenericSubtitle(const Preferences &prefs);
    static QString primaryName(const Medicine &medicine, bool genericAsPrimary, bool showGenericSubtitle);
    static std::optional<QString> subtitleParenthetical(const Medicine &medicine, bool genericAsPrimary,
                                                        bool showGenericSubtitle);
    // Drops a trailing "(generic)" and then one more trailing parenthesised group.
    static QString stripTrailingParenthetical(const QString &text, const QString &generic);
};

} // namespace orvanta
