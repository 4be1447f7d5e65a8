#pragma once
// Per-doctor print layout settings the PDF builder and the print snapshot read:
// which sections print, the order of the two printed columns, where the plan sections go.
// Every key is read as the doctor `prefs` belongs to has it. None of these reads fails.

#include "services/config/doctor_scoped_prefs.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>

namespace orvanta {

class PrescriptionLayoutSettingsService
{
public:
    // The 18 printable section keys, in their fixed order.
    static const QStringList &sectionKeys();
    // The fifteen clinical section keys, in the default left order.
    static const QStringList &defaultLeftSectionOrder();
    static const QStringList &defaultRightSectionOrder();

    // Section key -> prints, for the 18 sections and "chiefComplaintDetails",
    // "investigationDetails": "print_setting_<key>", else the older "print_show_<snake_key>",
    // else the default.
    static QCoro::Task<QMap<QString, bool>> loadPrintVisibility(DoctorScopedPrefs prefs);

    // From "layout_section_order_left" / "layout_section_order_right" (comma lists).
    static QCoro::Task<QStringList> loadLeftSectionOrder(DoctorScopedPrefs prefs);
    static QCoro::Task<QStringList> loadRightSectionOrder(DoctorScopedPrefs prefs);

    // "left", "rightAboveAdvice" or "rightBelowAdvice"; "left" when nothing is stored.
    static QCoro::Task<QString> loadPlanPlacement(DoctorScopedPrefs prefs);
    static QCoro::Task<QString> loadTreatmentPlanPlacement(DoctorScopedPrefs prefs);
    static QCoro::Task<QString> loadOtNotePlacement(DoctorScopedPrefs prefs);

    // The stored text, or the default header when it is absent or blank.
    static QCoro::Task<QString> loadPlanHeaderText(DoctorScopedPrefs prefs);
    static QCoro::Task<QString> loadTreatmentPlanHeaderText(DoctorScopedPrefs prefs);

    // The section-order rules on already read comma lists; the loaders above use these.
    static QStringList resolveLeftSectionOrder(const QString &storedLeft, const QString &storedRight);
    static QStringList resolveRightSectionOrder(const QString &storedLeft, const QString &storedRight);
};

} // namespace orvanta
