#include "services/prescription/print_settings_source.h"

#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "services/print/patient_print_header_prefs.h"
#include "services/print/prescription_layout_settings_service.h"
#include "services/print/print_layout_prefs.h"
#include "services/text/plan_bangla_lines.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvanta {

PreferencePrintSettingsSource::PreferencePrintSettingsSource(Deps deps) : _deps(std::move(deps)) {}

SignaturePlacement PreferencePrintSettingsSource::placementFromText(const QString &text)
{
    if (text == QLatin1String("left"))
        return SignaturePlacement::left;
    if (text == QLatin1String("both"))
        return SignaturePlacement::both;
    return SignaturePlacement::right;
}

SignatureSectionStyle PreferencePrintSettingsSource::styleFromText(const QString &text)
{
    static constexpr std::array<double, 8> kFactors{1.0, 0.65, 0.75, 0.85, 1.0, 1.15, 1.3, 1.5};
    SignatureSectionStyle style;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return style;
    const QJsonObject o = doc.object();
    const QJsonValue show = o.value(QStringLiteral("showInPrint"));
    const QJsonValue size = o.value(QStringLiteral("fontSize"));
    // A value of the wrong kind makes the whole style the default.
    if ((!show.isUndefined() && !show.isBool()) || (!size.isUndefined() && !size.isDouble())
        || (size.isDouble() && size.toDouble() != std::floor(size.toDouble())))
        return style;
    style.showInPrint = show.toBool(true);
    style.fontSizeFactor = kFactors.at(std::clamp(size.toInt(0), 0, 7));
    return style;
}

QCoro::Task<StoredPrintSettings> PreferencePrintSettingsSource::load()
{
    // One doctor for the whole load, whoever signs in meanwhile.
    const DoctorScopedPrefs p(_deps.prefs, _deps.doctor);
    StoredPrintSettings s;
    s.layout = co_await PrintLayoutPrefs::load(p);
    s.printVisibility = co_await PrescriptionLayoutSettingsService::loadPrintVisibility(p);
    const auto key = [](const char *bare) { return QString::fromLatin1(bare); };
    s.signaturePlacement = placementFromText(p.getString(key("layout_signature_placement")).value_or(QString()));
    s.signatureStyle = styleFromText(p.getString(key("rx_section_style_signature")).value_or(QString()));
    s.showExamCategorySubheadings = p.getBool(key("prescription_exam_category_subheadings")).value_or(true);
    s.prescriptionTemplateId = p.getString(key("prescription_ui_template_id")).value_or(QString());
    s.patientHeader = co_await PatientPrintHeaderPrefs::load(p);
    s.planShowBangla = PlanBanglaLines::storedValue(_deps.prefs);
    s.signatureOverrides = co_await _deps.signatureContent.load();
    co_return s;
}

} // namespace orvanta
