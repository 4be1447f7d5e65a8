#include "services/print/prescription_layout_settings_service.h"

#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "services/prescription/print_settings_source.h"
#include "services/print/prescription_layout_buses.h"

#include <QSet>

namespace orvanta {

namespace {

const QStringList &rightOnlyKeys()
{
    static const QStringList keys{QStringLiteral("medicines"), QStringLiteral("advice"), QStringLiteral("signature")};
    return keys;
}

const QStringList &detailKeys()
{
    static const QStringList keys{QStringLiteral("chiefComplaintDetails"), QStringLiteral("investigationDetails")};
    return keys;
}

bool defaultVisible(const QString &section)
{
    static const QSet<QString> offByDefault{QStringLiteral("history"), QStringLiteral("comorbidities"),
                                            QStringLiteral("notes")};
    return !offByDefault.contains(section);
}

QStringList splitStored(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString key = part.trimmed();
        if (!key.isEmpty())
            out.append(key);
    }
    return out;
}

PrefsScope scopeOf(const DoctorScopedPrefs &prefs)
{
    return PrefsScope(prefs.preferences(), [prefs](const QString &bare) { return prefs.key(bare); });
}

QString storedString(const PrefsScope &scope, const QString &bareKey)
{
    return scope.getString(bareKey).value_or(QString());
}

QString placement(const PrefsScope &scope, const QString &bareKey)
{
    return scope.getString(bareKey).value_or(QStringLiteral("left"));
}

QString headerText(const PrefsScope &scope, const QString &bareKey, const QString &fallback)
{
    const auto text = scope.getString(bareKey);
    if (!text || text->trimmed().isEmpty())
        return fallback;
    return *text;
}

QString printSettingKey(const QString &section) { return QStringLiteral("print_setting_") + section; }

} // namespace

const QStringList &PrescriptionLayoutSettingsService::sectionKeys()
{
    static const QStringList keys{
        QStringLiteral("chiefComplaint"), QStringLiteral("systemicEnquiry"), QStringLiteral("history"),
        QStringLiteral("comorbidities"),  QStringLiteral("examination"),     QStringLiteral("diagnosis"),
        QStringLiteral("investigation"),  QStringLiteral("reports"),         QStringLiteral("plan"),
        QStringLiteral("otNote"),         QStringLiteral("treatmentPlan"),   QStringLiteral("riskFactor"),
        QStringLiteral("medicines"),      QStringLiteral("advice"),          QStringLiteral("followUp"),
        QStringLiteral("referral"),       QStringLiteral("notes"),           QStringLiteral("signature")};
    return keys;
}

const QStringList &PrescriptionLayoutSettingsService::defaultLeftSectionOrder()
{
    static const QStringList keys{
        QStringLiteral("chiefComplaint"), QStringLiteral("systemicEnquiry"), QStringLiteral("comorbidities"),
        QStringLiteral("history"),        QStringLiteral("examination"),     QStringLiteral("diagnosis"),
        QStringLiteral("investigation"),  QStringLiteral("reports"),         QStringLiteral("plan"),
        QStringLiteral("otNote"),         QStringLiteral("treatmentPlan"),   QStringLiteral("riskFactor"),
        QStringLiteral("followUp"),       QStringLiteral("referral"),        QStringLiteral("notes")};
    return keys;
}

const QStringList &PrescriptionLayoutSettingsService::defaultRightSectionOrder() { return rightOnlyKeys(); }

bool PrescriptionLayoutSettingsService::isOffByDefault(const QString &section) { return !defaultVisible(section); }

QMap<QString, bool> PrescriptionLayoutSettingsService::printVisibilityFrom(
    const std::function<std::optional<bool>(const QString &)> &read)
{
    QMap<QString, bool> out;
    for (const QString &section : sectionKeys()) {
        auto value = read(printSettingKey(section));
        if (!value)
            value = read(legacyPrintKey(section));
        out.insert(section, value.value_or(defaultVisible(section)));
    }
    for (const QString &detail : detailKeys())
        out.insert(detail, read(printSettingKey(detail)).value_or(false));
    return out;
}

QString PrescriptionLayoutSettingsService::legacyPrintKey(const QString &sectionKey)
{
    static const QMap<QString, QString> keys{
        {QStringLiteral("chiefComplaint"), QStringLiteral("print_show_chief_complaint")},
        {QStringLiteral("systemicEnquiry"), QStringLiteral("print_show_systemic_enquiry")},
        {QStringLiteral("comorbidities"), QStringLiteral("print_show_comorbidities")},
        {QStringLiteral("history"), QStringLiteral("print_show_history")},
        {QStringLiteral("examination"), QStringLiteral("print_show_examination")},
        {QStringLiteral("diagnosis"), QStringLiteral("print_show_diagnosis")},
        {QStringLiteral("investigation"), QStringLiteral("print_show_investigation")},
        {QStringLiteral("reports"), QStringLiteral("print_show_reports")},
        {QStringLiteral("plan"), QStringLiteral("print_show_plan")},
        {QStringLiteral("otNote"), QStringLiteral("print_show_otnote")},
        {QStringLiteral("treatmentPlan"), QStringLiteral("print_show_treatment_plan")},
        {QStringLiteral("riskFactor"), QStringLiteral("print_show_risk_factor")},
        {QStringLiteral("followUp"), QStringLiteral("print_show_follow_up")},
        {QStringLiteral("referral"), QStringLiteral("print_show_referral")},
        {QStringLiteral("notes"), QStringLiteral("print_show_notes")},
        {QStringLiteral("medicines"), QStringLiteral("print_show_medicines")},
        {QStringLiteral("advice"), QStringLiteral("print_show_advice")},
        {QStringLiteral("signature"), QStringLiteral("print_show_signature")}};
    return keys.value(sectionKey);
}

QStringList PrescriptionLayoutSettingsService::resolveRightSectionOrder(const QString &storedLeft,
                                                                        const QString &storedRight)
{
    const QStringList left = splitStored(storedLeft);
    const QStringList right = splitStored(storedRight);
    if (left.isEmpty() && right.isEmpty())
        return defaultRightSectionOrder();

    const QStringList &clinical = defaultLeftSectionOrder();
    QStringList out;
    for (const QString &key : right) {
        if ((clinical.contains(key) || rightOnlyKeys().contains(key)) && !out.contains(key))
            out.append(key);
    }
    for (const QString &key : rightOnlyKeys()) {
        if (!out.contains(key))
            out.append(key);
    }
    return out;
}

QStringList PrescriptionLayoutSettingsService::resolveLeftSectionOrder(const QString &storedLeft,
                                                                       const QString &storedRight)
{
    const QStringList left = splitStored(storedLeft);
    const QStringList right = splitStored(storedRight);
    if (left.isEmpty() && right.isEmpty())
        return defaultLeftSectionOrder();

    const QStringList &clinical = defaultLeftSectionOrder();
    QStringList out;
    for (const QString &key : left) {
        if (clinical.contains(key) && !right.contains(key) && !out.contains(key))
            out.append(key);
    }
    // Sections added after a doctor saved his order still have to print somewhere.
    for (const QString &key : clinical) {
        if (out.contains(key) || right.contains(key))
            continue;
        qsizetype anchor = -1;
        if (key == QLatin1String("reports"))
            anchor = out.indexOf(QStringLiteral("investigation"));
        else if (key == QLatin1String("otNote"))
            anchor = out.indexOf(QStringLiteral("plan"));
        if (anchor >= 0)
            out.insert(anchor + 1, key);
        else
            out.append(key);
    }
    return out;
}

QCoro::Task<SectionOrders> PrescriptionLayoutSettingsService::loadSectionOrders(PrefsScope scope)
{
    const QString left = storedString(scope, QStringLiteral("layout_section_order_left"));
    const QString right = storedString(scope, QStringLiteral("layout_section_order_right"));
    co_return SectionOrders{resolveLeftSectionOrder(left, right), resolveRightSectionOrder(left, right)};
}

QCoro::Task<bool> PrescriptionLayoutSettingsService::saveSectionOrder(PrefsScope scope, QStringList left,
                                                                      QStringList right, SectionOrderBus *bus)
{
    const bool ok = scope.setGroup({{QStringLiteral("layout_section_order_left"), left.join(QLatin1Char(','))},
                                    {QStringLiteral("layout_section_order_right"), right.join(QLatin1Char(','))}});
    if (ok && bus)
        bus->notify();
    co_return ok;
}

QCoro::Task<QMap<QString, bool>> PrescriptionLayoutSettingsService::loadPrintVisibility(PrefsScope scope)
{
    QMap<QString, bool> out;
    for (const QString &section : sectionKeys()) {
        auto value = scope.getBool(printSettingKey(section));
        if (!value)
            value = scope.getBool(legacyPrintKey(section));
        out.insert(section, value.value_or(defaultVisible(section)));
    }
    for (const QString &detail : detailKeys())
        out.insert(detail, scope.getBool(printSettingKey(detail)).value_or(false));
    co_return out;
}

QCoro::Task<bool> PrescriptionLayoutSettingsService::setPrintVisible(PrefsScope scope, QString sectionKey, bool visible)
{
    QList<QPair<QString, bool>> one{{sectionKey, visible}};
    co_return co_await setPrintVisibleAll(std::move(scope), std::move(one));
}

QCoro::Task<bool> PrescriptionLayoutSettingsService::setPrintVisibleAll(PrefsScope scope,
                                                                        QList<QPair<QString, bool>> visible)
{
    QList<QPair<QString, QVariant>> group;
    for (const auto &[section, shown] : visible) {
        group.append({printSettingKey(section), shown});
        // Kept in step: older installs read only the legacy key.
        const QString legacy = legacyPrintKey(section);
        if (!legacy.isEmpty())
            group.append({legacy, shown});
    }
    co_return group.isEmpty() || scope.setGroup(group);
}

QCoro::Task<QMap<QString, bool>> PrescriptionLayoutSettingsService::loadScreenVisibility(PrefsScope scope)
{
    QMap<QString, bool> out;
    const auto read = [&scope](const QString &key, bool fallback) {
        auto value = scope.getBool(QStringLiteral("layout_screen_") + key);
        if (!value)
            value = scope.getBool(printSettingKey(key));
        return value.value_or(fallback);
    };
    for (const QString &section : sectionKeys())
        out.insert(section, read(section, defaultVisible(section)));
    for (const QString &detail : detailKeys())
        out.insert(detail, read(detail, false));
    co_return out;
}

QCoro::Task<bool> PrescriptionLayoutSettingsService::saveScreenVisibility(PrefsScope scope,
                                                                          QList<QPair<QString, bool>> visible)
{
    QList<QPair<QString, QVariant>> group;
    for (const auto &[section, shown] : visible)
        group.append({QStringLiteral("layout_screen_") + section, shown});
    co_return group.isEmpty() || scope.setGroup(group);
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadPlanPlacement(PrefsScope scope)
{
    co_return placement(scope, QStringLiteral("print_plan_placement"));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadTreatmentPlanPlacement(PrefsScope scope)
{
    co_return placement(scope, QStringLiteral("print_treatment_plan_placement"));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadOtNotePlacement(PrefsScope scope)
{
    co_return placement(scope, QStringLiteral("print_otnote_placement"));
}

QCoro::Task<bool> PrescriptionLayoutSettingsService::savePlanPlacement(PrefsScope scope, QString text)
{
    co_return scope.setString(QStringLiteral("print_plan_placement"), text);
}

QCoro::Task<bool> PrescriptionLayoutSettingsService::saveTreatmentPlanPlacement(PrefsScope scope, QString text)
{
    co_return scope.setString(QStringLiteral("print_treatment_plan_placement"), text);
}

QCoro::Task<bool> PrescriptionLayoutSettingsService::saveOtNotePlacement(PrefsScope scope, QString text)
{
    co_return scope.setString(QStringLiteral("print_otnote_placement"), text);
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadPlanHeaderText(PrefsScope scope)
{
    co_return headerText(scope, QStringLiteral("print_plan_header_text"), QStringLiteral("Surgical Plan"));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadTreatmentPlanHeaderText(PrefsScope scope)
{
    co_return headerText(scope, QStringLiteral("print_treatment_plan_header_text"), QStringLiteral("Treatment Plan"));
}

QCoro::Task<bool> PrescriptionLayoutSettingsService::savePlanHeaderText(PrefsScope scope, QString text)
{
    co_return scope.setString(QStringLiteral("print_plan_header_text"), text);
}

QCoro::Task<bool> PrescriptionLayoutSettingsService::saveTreatmentPlanHeaderText(PrefsScope scope, QString text)
{
    co_return scope.setString(QStringLiteral("print_treatment_plan_header_text"), text);
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadComorbiditiesPlacement(PrefsScope scope)
{
    co_return scope.getString(QStringLiteral("layout_comorbidities_placement"))
        .value_or(QStringLiteral("insideHistory"));
}

QCoro::Task<bool> PrescriptionLayoutSettingsService::saveComorbiditiesPlacement(PrefsScope scope, QString text)
{
    co_return scope.setString(QStringLiteral("layout_comorbidities_placement"), text);
}

bool PrescriptionLayoutSettingsService::comorbiditiesIsStandalone(const QString &placementText)
{
    return placementText == QLatin1String("standalone");
}

QCoro::Task<SignaturePlacement> PrescriptionLayoutSettingsService::loadSignaturePlacement(PrefsScope scope)
{
    co_return PreferencePrintSettingsSource::placementFromText(
        storedString(scope, QStringLiteral("layout_signature_placement")));
}

QCoro::Task<bool> PrescriptionLayoutSettingsService::saveSignaturePlacement(PrefsScope scope, SignaturePlacement where,
                                                                            SignatureLayoutBus *bus)
{
    const QString text = where == SignaturePlacement::left ? QStringLiteral("left")
        : where == SignaturePlacement::both                ? QStringLiteral("both")
                                                           : QStringLiteral("right");
    const bool ok = scope.setString(QStringLiteral("layout_signature_placement"), text);
    if (ok && bus)
        bus->notify();
    co_return ok;
}

QCoro::Task<QMap<QString, bool>> PrescriptionLayoutSettingsService::loadPrintVisibility(DoctorScopedPrefs prefs)
{
    co_return co_await loadPrintVisibility(scopeOf(prefs));
}

QCoro::Task<QStringList> PrescriptionLayoutSettingsService::loadLeftSectionOrder(DoctorScopedPrefs prefs)
{
    co_return (co_await loadSectionOrders(scopeOf(prefs))).left;
}

QCoro::Task<QStringList> PrescriptionLayoutSettingsService::loadRightSectionOrder(DoctorScopedPrefs prefs)
{
    co_return (co_await loadSectionOrders(scopeOf(prefs))).right;
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadPlanPlacement(DoctorScopedPrefs prefs)
{
    co_return co_await loadPlanPlacement(scopeOf(prefs));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadTreatmentPlanPlacement(DoctorScopedPrefs prefs)
{
    co_return co_await loadTreatmentPlanPlacement(scopeOf(prefs));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadOtNotePlacement(DoctorScopedPrefs prefs)
{
    co_return co_await loadOtNotePlacement(scopeOf(prefs));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadPlanHeaderText(DoctorScopedPrefs prefs)
{
    co_return co_await loadPlanHeaderText(scopeOf(prefs));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadTreatmentPlanHeaderText(DoctorScopedPrefs prefs)
{
    co_return co_await loadTreatmentPlanHeaderText(scopeOf(prefs));
}

} // namespace orvanta
