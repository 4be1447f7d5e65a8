#include "services/print/prescription_layout_settings_service.h"

#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"

#include <QSet>

namespace orvanta {

namespace {

const QStringList &rightOnlyKeys()
{
    static const QStringList keys{QStringLiteral("medicines"), QStringLiteral("advice"), QStringLiteral("signature")};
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

QString storedString(const QString &bareKey)
{
    return Preferences::instance().getString(DoctorScopedPrefs::key(bareKey)).value_or(QString());
}

QString placement(const QString &bareKey)
{
    return Preferences::instance().getString(DoctorScopedPrefs::key(bareKey)).value_or(QStringLiteral("left"));
}

QString headerText(const QString &bareKey, const QString &fallback)
{
    const auto text = Preferences::instance().getString(DoctorScopedPrefs::key(bareKey));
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

const QStringList &PrescriptionLayoutSettingsService::defaultRightSectionOrder() { return rightOnlyKeys(); }

bool PrescriptionLayoutSettingsService::isOffByDefault(const QString &section)
{
    return section == QLatin1String("history") || section == QLatin1String("comorbidities")
        || section == QLatin1String("notes");
}

QMap<QString, bool> PrescriptionLayoutSettingsService::printVisibilityFrom(
    const std::function<std::optional<bool>(const QString &)> &read)
{
    QMap<QString, bool> out;
    for (const QString &section : sectionKeys()) {
        auto value = read(QStringLiteral("print_setting_") + section);
        if (!value)
            value = read(QStringLiteral("print_show_") + snakeCase(section));
        out.insert(section, value.value_or(!isOffByDefault(section)));
    }
    for (const QString detail : {QStringLiteral("chiefComplaintDetails"), QStringLiteral("investigationDetails")})
        out.insert(detail, read(QStringLiteral("print_setting_") + detail).value_or(false));
    return out;
}

QCoro::Task<QMap<QString, bool>> PrescriptionLayoutSettingsService::loadPrintVisibility()
{
    const Preferences &prefs = Preferences::instance();
    const auto read = [&prefs](const QString &bare) { return prefs.getBool(DoctorScopedPrefs::key(bare)); };
    QMap<QString, bool> visibility = printVisibilityFrom(read);
    co_return visibility;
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

QCoro::Task<QStringList> PrescriptionLayoutSettingsService::loadLeftSectionOrder()
{
    co_return resolveLeftSectionOrder(storedString(QStringLiteral("layout_section_order_left")),
                                      storedString(QStringLiteral("layout_section_order_right")));
}

QCoro::Task<QStringList> PrescriptionLayoutSettingsService::loadRightSectionOrder()
{
    co_return resolveRightSectionOrder(storedString(QStringLiteral("layout_section_order_left")),
                                       storedString(QStringLiteral("layout_section_order_right")));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadPlanPlacement()
{
    co_return placement(QStringLiteral("print_plan_placement"));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadTreatmentPlanPlacement()
{
    co_return placement(QStringLiteral("print_treatment_plan_placement"));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadOtNotePlacement()
{
    co_return placement(QStringLiteral("print_otnote_placement"));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadPlanHeaderText()
{
    co_return headerText(QStringLiteral("print_plan_header_text"), QStringLiteral("Surgical Plan"));
}

QCoro::Task<QString> PrescriptionLayoutSettingsService::loadTreatmentPlanHeaderText()
{
    co_return headerText(QStringLiteral("print_treatment_plan_header_text"), QStringLiteral("Treatment Plan"));
}

} // namespace orvanta
