#include "services/print/prescription_layout_settings_service.h"

#include "services/config/doctor_scoped_prefs.h"

#include <QSet>

namespace orvanta {

namespace {

const QStringList &rightOnlyKeys()
{
    static const QStringList keys{QStringLiteral("medicines"), QStringLiteral("advice"),
                                  QStringLiteral("signature")};
    return keys;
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

// "chiefComplaint" -> "chief_complaint": the older keys were snake case.
QString snakeCase(const QString &camel)
{
    QString out;
    for (const QChar c : camel) {
        if (c.isUpper()) {
            out.append(QLatin1Char('_'));
            out.append(c.toLower());
        } else {
            out.append(c);
        }
    }
    return out;
}

QString storedString(const DoctorScopedPrefs &prefs, const QString &bareKey)
{
    return prefs.getString(bareKey).value_or(QString());
}

QString placement(const DoctorScopedPrefs &prefs, const QString &bareKey)
{
    return prefs.getString(bareKey).value_or(QStringLiteral("left"));
}

QString headerText(const DoctorScopedPrefs &prefs, const QString &bareKey, const QString &fallback)
{
    const auto text = prefs.getString(bareKey);
    if (!text || text->trimmed().isEmpty())
        return fallback;
    return *text;
}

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

const QStringList &PrescriptionLayoutSettingsService::defaultRightSectionOrder()
{
    return rightOnlyKeys();
}

QCoro::Task<QMap<QString, bool>> PrescriptionLayoutSettingsService::loadPrintVisibility(DoctorScopedPrefs prefs)
{
    static const QSet<QString> offByDefault{QStringLiteral("history"), QStringLiteral("comorbidities"),
                                            QStringLiteral("notes")};
    QMap<QString, bool> out;
    for (const QString &section : sectionKeys()) {
        auto value = prefs.getBool(QStringLiteral("print_setting_") + section);
        if (!value)
            value = prefs.getBool(QStringLiteral("print_show_") + snakeCase(section));
        out.insert(section, value.value_or(!offByDefault.contains(section)));
    }
    for (const QString detail : {QStringLiteral("chiefComplaintDetails"), QStringLiteral("investigationDetails")}) {
        out.insert(detail, prefs.getBool(QStringLiteral("print_setting_") + detail).value_or(false));
    }
    co_return out;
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

QCoro::Task<QStringList> PrescriptionLayoutSettingsService::loadLeftSectionOrder(DoctorScopedPrefs prefs)
{
    co_return resolveLeftSectionOrder(storedString(prefs, QStringLiteral("layout_section_order_left")),
                                      storedString(prefs, QStringLiteral("layout_section_order_right")));
}

QCoro::Task<QStringList> PrescriptionLayoutSettingsService::loadRightSectionOrder(DoctorScopedPrefs prefs)
{
    co_return resolveRightSectionOrder(storedString(prefs, QStringLiteral("layout_section_order_left")),
                                       storedString(prefs, QStringLiteral("layout_section_order_right")));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadPlanPlacement(DoctorScopedPrefs prefs)
{
    co_return placement(prefs, QStringLiteral("print_plan_placement"));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadTreatmentPlanPlacement(DoctorScopedPrefs prefs)
{
    co_return placement(prefs, QStringLiteral("print_treatment_plan_placement"));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadOtNotePlacement(DoctorScopedPrefs prefs)
{
    co_return placement(prefs, QStringLiteral("print_otnote_placement"));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadPlanHeaderText(DoctorScopedPrefs prefs)
{
    co_return headerText(prefs, QStringLiteral("print_plan_header_text"), QStringLiteral("Surgical Plan"));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadTreatmentPlanHeaderText(DoctorScopedPrefs prefs)
{
    co_return headerText(prefs, QStringLiteral("print_treatment_plan_header_text"), QStringLiteral("Treatment Plan"));
}

} // namespace orvanta
