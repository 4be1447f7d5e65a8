#include "services/print/patient_print_header_prefs.h"

#include "services/config/doctor_scoped_prefs.h"

#include <QJsonDocument>

namespace orvanta {

namespace {
constexpr const char *kPrefKey = "print_patient_header_layout_v1";
} // namespace

QCoro::Task<PatientPrintHeaderConfig> PatientPrintHeaderPrefs::load(DoctorScopedPrefs prefs)
{
    const auto text = prefs.getString(QLatin1String(kPrefKey));
    PatientPrintHeaderConfig config = PatientPrintHeaderConfig::decode(text.value_or(QString()));
    PatientPrintHeaderConfig::listenable().publish(config);
    co_return config;
}

QCoro::Task<void> PatientPrintHeaderPrefs::save(DoctorScopedPrefs prefs, PatientPrintHeaderConfig config)
{
    prefs.setString(QLatin1String(kPrefKey),
                    QString::fromUtf8(QJsonDocument(config.toJson()).toJson(QJsonDocument::Compact)));
    PatientPrintHeaderConfig::listenable().publish(config);
    co_return;
}

} // namespace orvanta
