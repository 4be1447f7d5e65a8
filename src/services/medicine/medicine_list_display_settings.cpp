#include "services/medicine/medicine_list_display_settings.h"

#include "models/medicine/medicine.h"
#include "models/medicine/medicine_form_helpers.h"
#include "services/config/preferences.h"

#include <QRegularExpression>

namespace orvanta {

bool MedicineListDisplaySettings::loadShowGenericSubtitle(const Preferences &prefs)
{
    return prefs.getBool(kShowGenericSubtitleKey).value_or(true);
}

QString MedicineListDisplaySettings::stripTrailingParenthetical(const QString &text, const QString &generic)
{
    static const QRegularExpression anyGroup(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
    QString out = text.trimmed();
    const QString g = generic.trimmed();
    if (!g.isEmpty()) {
        const QRegularExpression own(QStringLiteral("\\s*\\(") + QRegularExpression::escape(g)
                                     + QStringLiteral("\\)\\s*$"));
        const auto m = own.match(out);
        if (m.hasMatch())
            out.remove(m.capturedStart(), m.capturedLength());
    }
    const auto m = anyGroup.match(out);
    if (m.hasMatch())
        out.remove(m.capturedStart(), m.capturedLength());
    return out.trimmed();
}

QString MedicineListDisplaySettings::primaryName(const Medicine &medicine, bool genericAsPrimary,
                                                 bool showGenericSubtitle)
{
    QString base = genericAsPrimary && !medicine.genericName.trimmed().isEmpty() ? medicine.genericName : medicine.name;
    base = MedicineFormHelpers::stripFormPrefix(base);
    if (!showGenericSubtitle)
        base = stripTrailingParenthetical(base, medicine.genericName);
    return base.trimmed();
}

std::optional<QString> MedicineListDisplaySettings::subtitleParenthetical(const Medicine &medicine,
                                                                          bool genericAsPrimary,
                                                                          bool showGenericSubtitle)
{
    if (!showGenericSubtitle)
        return std::nullopt;
    const QString text = (genericAsPrimary ? medicine.name : medicine.genericName).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace orvanta
