#pragma once
// What every workspace layout is handed: the one prescription it shows (none keeps a copy),
// the doctor's layout settings, the section editors, and the host slots other parts of the
// workspace fill (the medicine list and search). Owned by the page; outlives its layouts.

#include "services/prescription/prescription_workspace_settings.h"
#include "widgets/prescription/layout/workspace_geometry.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <utility>

class QWidget;

namespace orvanta {

class ClinicalPickerLauncher;
class ClinicalPatientRecords;
class PrescriptionLayoutEditBus;
class PrescriptionWorkspaceState;

// Where the medicine search opens: beside its anchor (the medicines block) and, in the
// two-column layouts, at the overlay placement and within the clamp rectangle (global
// coordinates, read when called, so they follow the window).
struct MedicineSearchRequest
{
    QPointer<QWidget> anchor;
    std::function<std::optional<workspace_geometry::OverlayLayout>()> layout;
    std::function<QRectF()> clampBounds;
    bool genericNames = false;
};

// Which parts of the medicine list a layout asks for.
struct MedicineListParts
{
    bool medicines = true;
    bool advice = true;
    // The list's own section header ("MEDICINES (RX)" with its chips).
    bool header = true;
};

struct WorkspaceLayoutContext
{
    PrescriptionWorkspaceState *state = nullptr;
    PrescriptionWorkspaceSettings settings;
    int template2Percent = 40;
    int template3Percent = 45;
    // Required: the floating section editors.
    ClinicalPickerLauncher *pickers = nullptr;
    ClinicalPatientRecords *patients = nullptr;
    // May be null: no layout editing.
    PrescriptionLayoutEditBus *layoutEdit = nullptr;
    // The medicine list of the right column or the medicines block; `parts` says which of its own
    // parts it shows, so a layout that titles the block itself gets no second title.
    std::function<QWidget *(QWidget *parent, MedicineListParts parts)> makeMedicineList;
    // Opens the medicine search.
    std::function<void(const MedicineSearchRequest &)> openMedicineSearch;
    // The page's footer: popups keep above it. May be null.
    QPointer<QWidget> footer;
    // The "Clinical Decision" dialog over `context`, adding by generic name when asked; no
    // button without it.
    std::function<void(QWidget *context, bool genericNames)> openDecisionSupport;
    // Opens the advice editor (beside `anchor` when given).
    std::function<void(QWidget *anchor)> openAdviceEditor;
    // The patient entry dialog and the profile button.
    std::function<void()> editPatient;
    std::function<void()> showPatientDetails;
    // The signature's name and subtitle.
    std::function<std::pair<QString, QString>()> signature;
    std::function<void(const QString &)> showMessage;
    std::function<qint64()> nowMs;
    // The asset folder of the Rx mark (the application's when empty).
    QString assets;
};

} // namespace orvanta
