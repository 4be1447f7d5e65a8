#include "services/prescription/prescription_workspace_settings.h"

#include "services/config/preferences.h"
#include "services/print/prescription_layout_settings_service.h"

namespace orvanta {

namespace {

int indexIn(std::optional<int> stored, int count) { return stored && *stored >= 0 && *stored < count ? *stored : 0; }

} // namespace

const QStringList &PrescriptionWorkspaceSettings::editorSectionKeys()
{
    static const QStringList keys{QStringLiteral("chiefComplaint"), QStringLiteral("systemicEnquiry"),
                                  QStringLiteral("comorbidities"),  QStringLiteral("history"),
                                  QStringLiteral("examination"),    QStringLiteral("diagnosis"),
                                  QStringLiteral("investigation"),  QStringLiteral("plan"),
                                  QStringLiteral("otNote"),         QStringLiteral("treatmentPlan"),
                                  QStringLiteral("followUp"),       QStringLiteral("medicines"),
                                  QStringLiteral("advice")};
    return keys;
}

PrescriptionWorkspaceSettings PrescriptionWorkspaceSettings::load(const Deps &deps)
{
    const Preferences &p = deps.preferences;
    const auto bit = [&](const QString &bare) { return p.getBool(deps.scopedKey(bare)); };
    PrescriptionWorkspaceSettings s;
    s.historyGroupSubheadings = bit(QStringLiteral("history_group_subheadings")).value_or(true);
    s.autoAlertPopups = bit(QStringLiteral("prescription_auto_alert_popups_enabled")).value_or(true);
    s.showMedicineAlertChips = bit(QStringLiteral("prescription_show_medicine_alert_chips")).value_or(true);
    s.showGenericSubtitle = p.getBool(QStringLiteral("medicine_show_generic_subtitle")).value_or(true);
    s.onlineMode = p.getBool(QStringLiteral("app_online_mode")).value_or(true);
    s.showAppointmentPreview = bit(QStringLiteral("prescription_show_appointment_preview")).value_or(true);
    s.apptPreviewFilter = indexIn(p.getInt(deps.scopedKey(QStringLiteral("prescription_appt_preview_filter"))), 3);
    s.showDividers = bit(QStringLiteral("prescription_show_dividers")).value_or(true);
    if (const auto colour = p.getInt(deps.scopedKey(QStringLiteral("prescription_divider_color"))))
        s.dividerColor = quint32(*colour);
    s.dividerThickness = p.getDouble(deps.scopedKey(QStringLiteral("prescription_divider_thickness"))).value_or(1.0);

    for (const QString &k : editorSectionKeys()) {
        auto docked = bit(QStringLiteral("prescription_inner_popup_section_") + k);
        if (!docked && k == QLatin1String("medicines"))
            docked = bit(QStringLiteral("prescription_inner_popup_medicine")).value_or(false);
        else if (!docked && k == QLatin1String("advice"))
            docked = bit(QStringLiteral("prescription_inner_popup_advice")).value_or(true);
        else if (!docked)
            docked = bit(QStringLiteral("prescription_use_inner_popup")).value_or(true);
        s.innerPopupBySection.insert(k, *docked);
        auto expanded = bit(QStringLiteral("prescription_expanded_popup_section_") + k);
        if (!expanded)
            expanded = bit(QStringLiteral("prescription_expanded_popup_workspace")).value_or(false);
        s.expandedPopupBySection.insert(k, *expanded);
    }
    s.medicinePanelRepositionEnabled
        = bit(QStringLiteral("prescription_medicine_panel_reposition_enabled")).value_or(true);
    s.medicinePanelDefaultPlacement
        = indexIn(p.getInt(deps.scopedKey(QStringLiteral("prescription_medicine_panel_default_placement"))), 2);

    s.printVisibility = PrescriptionLayoutSettingsService::printVisibilityFrom(bit);
    s.printMedicines = s.printVisibility.value(QStringLiteral("medicines"), true);
    QStringList screenKeys = PrescriptionLayoutSettingsService::sectionKeys();
    screenKeys << QStringLiteral("chiefComplaintDetails") << QStringLiteral("investigationDetails");
    for (const QString &k : screenKeys) {
        auto shown = bit(QStringLiteral("layout_screen_") + k);
        if (!shown)
            shown = bit(QStringLiteral("print_setting_") + k);
        const bool detail = k.endsWith(QLatin1String("Details"));
        s.screenVisibility.insert(k, shown.value_or(!detail && !PrescriptionLayoutSettingsService::isOffByDefault(k)));
    }
    const QString signature
        = p.getString(deps.scopedKey(QStringLiteral("layout_signature_placement"))).value_or(QString());
    s.signaturePlacement = signature == QLatin1String("left") || signature == QLatin1String("both")
        ? signature
        : QStringLiteral("right");
    const QString left = p.getString(deps.scopedKey(QStringLiteral("layout_section_order_left"))).value_or(QString());
    const QString right = p.getString(deps.scopedKey(QStringLiteral("layout_section_order_right"))).value_or(QString());
    s.leftSectionOrder = PrescriptionLayoutSettingsService::resolveLeftSectionOrder(left, right);
    s.rightSectionOrder = PrescriptionLayoutSettingsService::resolveRightSectionOrder(left, right);
    s.comorbiditiesStandalone
        = p.getString(deps.scopedKey(QStringLiteral("layout_comorbidities_placement"))) == QStringLiteral("standalone");
    return s;
}

} // namespace orvanta
