#pragma once
// What surrounds the prescription being written at the foot of the workspace: the medicine
// alert chip bar, the alert chips (gender, follow-up, lab monitoring) and the action footer
// (Save, Send SMS, Save & Print) with their flows. Built over the workspace state; the page
// places it and opens the patient dialog or the follow-up editor when asked.
//
// Event loop only. A save or print started here finishes (or stops) safely when the area goes
// first: the flow is shared with the running action.

#include "services/prescription/medicine_alert_coordinator.h"
#include "services/prescription/prescription_alert_overlay.h"
#include "services/prescription/save_and_print_flow.h"
#include "widgets/prescription/prescription_footer_bar.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace orvanta {

class MedicineAlertChipBar;
class PrescriptionAlertOverlayView;
class PrescriptionWorkspaceState;

class PrescriptionFooterArea : public QWidget
{
    Q_OBJECT
public:
    struct Deps
    {
        PrescriptionWorkspaceState &state;
        // Save, preview, share, messages. An empty confirmIdentity asks with
        // PatientIdentityConfirmDialog over this area.
        SaveAndPrintFlow::Deps flow;
        const ChronicMedMonitoringService *monitoring = nullptr;
        VantrelAgent *agent = nullptr;
        // The findings view under an open alert chip; may be empty.
        std::function<QWidget *(const PrescriptionAlertSection &, QWidget *parent)> alertBody;
        PrescriptionTheme theme;
        AppTokens tokens;
        bool premium = false;
        std::function<bool()> severeUnacknowledged;
    };

    explicit PrescriptionFooterArea(Deps deps, QWidget *parent = nullptr);
    ~PrescriptionFooterArea() override;

    // The interaction check changed.
    void refresh();

    PrescriptionFooterBar *footer() const { return _footer; }
    PrescriptionAlertOverlay &alerts() { return *_alerts; }
    PrescriptionAlertOverlayView *alertView() const { return _alertView; }
    MedicineAlertChipBar *chipBar() const { return _chipBar; }
    MedicineAlertCoordinator *coordinator() const { return _coordinator; }

    QCoro::Task<PrescriptionSaveService::Outcome> save();
    QCoro::Task<SaveAndPrintFlow::PrintResult> saveAndPrint();
    QCoro::Task<void> share();

Q_SIGNALS:
    void setGenderRequested();
    void setFollowUpRequested();

private:
    void _buildChipBar();

    Deps _deps;
    std::shared_ptr<SaveAndPrintFlow> _flow;
    PrescriptionAlertOverlay *_alerts = nullptr;
    MedicineAlertCoordinator *_coordinator = nullptr;
    QString _coordinatorPatient;
    MedicineAlertChipBar *_chipBar = nullptr;
    PrescriptionAlertOverlayView *_alertView = nullptr;
    PrescriptionFooterBar *_footer = nullptr;
};

} // namespace orvanta
