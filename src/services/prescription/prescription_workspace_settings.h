#pragma once
// The doctor's settings the workspace reads: what it shows and prints, the column orders and
// signature placement, where comorbidities live, dividers, docked or expanded editors per
// section, the medicine panel, the appointments panel, automatic safety popups and chips,
// medicine subtitles, history subheadings and the online switch.
//
// Per-doctor keys go through Deps::scopedKey (DoctorScopedPrefs::key), so each doctor has his
// own values; "medicine_show_generic_subtitle" and "app_online_mode" are the installation's.
// A value of the wrong stored type counts as absent; an out-of-range index is the first value.
// Print visibility keeps the older "print_show_<snake_key>" keys as the fallback.

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvanta {

class Preferences;

struct PrescriptionWorkspaceSettings
{
    // The 13 section keys of the docked and expanded editor maps.
    static const QStringList &editorSectionKeys();

    struct Deps
    {
        const Preferences &preferences;
        std::function<QString(const QString &bareKey)> scopedKey;
    };

    static PrescriptionWorkspaceSettings load(const Deps &deps);

    bool historyGroupSubheadings = true;
    bool autoAlertPopups = true;
    bool showMedicineAlertChips = true;
    bool showGenericSubtitle = true;
    bool onlineMode = true;
    bool showAppointmentPreview = true;
    // 0 all, 1 present and completed, 2 present only.
    int apptPreviewFilter = 0;
    bool showDividers = true;
    quint32 dividerColor = 0xFF94A3B8;
    double dividerThickness = 1.0;
    QMap<QString, bool> innerPopupBySection;
    QMap<QString, bool> expandedPopupBySection;
    bool medicinePanelRepositionEnabled = true;
    // 0 centre, 1 left dock.
    int medicinePanelDefaultPlacement = 0;
    QMap<QString, bool> screenVisibility;
    QMap<QString, bool> printVisibility;
    bool printMedicines = true;
    // "left", "both" or "right".
    QString signaturePlacement = QStringLiteral("right");
    QStringList leftSectionOrder;
    QStringList rightSectionOrder;
    bool comorbiditiesStandalone = false;
};

} // namespace orvanta
