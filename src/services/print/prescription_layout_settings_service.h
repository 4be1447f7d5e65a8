#pragma once
// Per-doctor print layout settings the PDF builder and the print snapshot read:
// which sections print, the order of the two printed columns, where the plan sections go.
// Every key goes through DoctorScopedPrefs::key. None of these reads fails.

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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
    static QCoro::Task<QMap<QString, bool>> loadPrintVisibility();
    // The same rule over a reader of the doctor's stored bools (bare key in, value or none
    // out), for callers that read their preferences themselves.
    static QMap<QString, bool> printVisibilityFrom(const std::function<std::optional<bool>(const QString &)> &read);
    // The sections off by default on screen and in print: history, comorbidities, notes.
    static bool isOffByDefault(const QString &section);

    // From "layout_section_order_left" / "layout_section_order_right" (comma lists).
    static QCoro::Task<QStringList> loadLeftSectionOrder();
    static QCoro::Task<QStringList> loadRightSectionOrder();

    // "left", "rightAboveAdvice" or "rightBelowAdvice"; "left" when nothing is stored.
    static QCoro::Task<QString> loadPlanPlacement();
    static QCoro::Task<QString> loadTreatmentPlanPlacement();
    static QCoro::Task<QString> loadOtNotePlacement();

    // The stored text, or the default header when it is absent or blank.
    static QCoro::Task<QString> loadPlanHeaderText();
    static QCoro::Task<QString> loadTreatmentPlanHeaderText();

    // The section-order rules on already read comma lists; the loaders above use these.
    static QStringList resolveLeftSectionOrder(const QString &storedLeft, const QString &storedRight);
    static QStringList resolveRightSectionOrder(const QString &storedLeft, const QString &storedRight);
};

} // namespace orvanta
