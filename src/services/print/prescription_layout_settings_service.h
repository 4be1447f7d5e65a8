#pragma once
// Per-doctor layout of the prescription: which sections stand in the left (clinical) and the
// right (medicines) column and in what order, which print and which show on the workspace,
// where the plan sections and the operation note print, the plans' printed titles, whether
// comorbidities stand alone and on which side the signature prints.
//
// Every operation takes the doctor's PrefsScope and reads or writes only his keys. Reads never
// fail and never write back; writes return false when the store could not be written (a group
// is then left as it was). The reads also take the doctor's DoctorScopedPrefs.

#include "services/config/doctor_scoped_prefs.h"
#include "services/print/prefs_scope.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {

class SectionOrderBus;
class SignatureLayoutBus;

enum class SignaturePlacement;

struct SectionOrders
{
    QStringList left;
    QStringList right;
};

class PrescriptionLayoutSettingsService
{
public:
    // The 18 printable section keys, in their fixed order.
    static const QStringList &sectionKeys();
    // The fifteen clinical section keys, in the default left order.
    static const QStringList &defaultLeftSectionOrder();
    static const QStringList &defaultRightSectionOrder();
    // The older print key of a section ("print_show_otnote" for "otNote"); empty for none.
    static QString legacyPrintKey(const QString &sectionKey);

    static QCoro::Task<SectionOrders> loadSectionOrders(PrefsScope scope);
    // Both lists joined by ",", left first, one write; then the bus, when given.
    static QCoro::Task<bool> saveSectionOrder(PrefsScope scope, QStringList left, QStringList right,
                                              SectionOrderBus *bus);

    // Section key -> prints, for the 18 sections and "chiefComplaintDetails",
    // "investigationDetails": "print_setting_<key>", else the older print key, else the default.
    static QCoro::Task<QMap<QString, bool>> loadPrintVisibility(PrefsScope scope);
    // "print_setting_<key>" and the older print key, together.
    static QCoro::Task<bool> setPrintVisible(PrefsScope scope, QString sectionKey, bool visible);
    // Several sections in one write (the print settings' section group).
    static QCoro::Task<bool> setPrintVisibleAll(PrefsScope scope, QList<QPair<QString, bool>> visible);
    // "layout_screen_<key>", else "print_setting_<key>", else the default.
    static QCoro::Task<QMap<QString, bool>> loadScreenVisibility(PrefsScope scope);
    static QCoro::Task<bool> saveScreenVisibility(PrefsScope scope, QList<QPair<QString, bool>> visible);
    // The same rule over a reader of the doctor's stored bools (bare key in, value or none
    // out), for callers that read their preferences themselves.
    static QMap<QString, bool> printVisibilityFrom(const std::function<std::optional<bool>(const QString &)> &read);
    // The sections off by default on screen and in print: history, comorbidities, notes.
    static bool isOffByDefault(const QString &section);

    // "left", "rightAboveAdvice" or "rightBelowAdvice" as stored; "left" when nothing is stored.
    static QCoro::Task<QString> loadPlanPlacement(PrefsScope scope);
    static QCoro::Task<QString> loadTreatmentPlanPlacement(PrefsScope scope);
    static QCoro::Task<QString> loadOtNotePlacement(PrefsScope scope);
    static QCoro::Task<bool> savePlanPlacement(PrefsScope scope, QString placement);
    static QCoro::Task<bool> saveTreatmentPlanPlacement(PrefsScope scope, QString placement);
    static QCoro::Task<bool> saveOtNotePlacement(PrefsScope scope, QString placement);

    // The stored text, or the default title when it is absent or blank. Saved untrimmed.
    static QCoro::Task<QString> loadPlanHeaderText(PrefsScope scope);
    static QCoro::Task<QString> loadTreatmentPlanHeaderText(PrefsScope scope);
    static QCoro::Task<bool> savePlanHeaderText(PrefsScope scope, QString text);
    static QCoro::Task<bool> saveTreatmentPlanHeaderText(PrefsScope scope, QString text);

    // "insideHistory" (default) or "standalone".
    static QCoro::Task<QString> loadComorbiditiesPlacement(PrefsScope scope);
    static QCoro::Task<bool> saveComorbiditiesPlacement(PrefsScope scope, QString placement);
    static bool comorbiditiesIsStandalone(const QString &placement);

    // "left" and "both" as named; anything else, absent included, the right side.
    static QCoro::Task<SignaturePlacement> loadSignaturePlacement(PrefsScope scope);
    static QCoro::Task<bool> saveSignaturePlacement(PrefsScope scope, SignaturePlacement placement,
                                                    SignatureLayoutBus *bus);

    // The same reads for the doctor `prefs` belongs to.
    static QCoro::Task<QMap<QString, bool>> loadPrintVisibility(DoctorScopedPrefs prefs);
    static QCoro::Task<QStringList> loadLeftSectionOrder(DoctorScopedPrefs prefs);
    static QCoro::Task<QStringList> loadRightSectionOrder(DoctorScopedPrefs prefs);
    static QCoro::Task<QString> loadPlanPlacement(DoctorScopedPrefs prefs);
    static QCoro::Task<QString> loadTreatmentPlanPlacement(DoctorScopedPrefs prefs);
    static QCoro::Task<QString> loadOtNotePlacement(DoctorScopedPrefs prefs);
    static QCoro::Task<QString> loadPlanHeaderText(DoctorScopedPrefs prefs);
    static QCoro::Task<QString> loadTreatmentPlanHeaderText(DoctorScopedPrefs prefs);

    // The section-order rules on already read comma lists; the loaders above use these.
    static QStringList resolveLeftSectionOrder(const QString &storedLeft, const QString &storedRight);
    static QStringList resolveRightSectionOrder(const QString &storedLeft, const QString &storedRight);
};

} // namespace orvanta
