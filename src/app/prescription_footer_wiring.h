#pragma once
// The workspace's footer area (action footer, alert chips, medicine alert chips) over the
// composition root's print pipeline and the platform's rendering, printing, sharing and links.

#include "services/prescription/prescription_save_service.h"
#include "widgets/prescription/prescription_footer_area.h"

#include <functional>

namespace orvanta {

class Composition;
class PlatformFacilityRegistry;
class PrescriptionWorkspacePage;
class PrescriptionWorkspaceState;

struct PrescriptionFooterInputs
{
    PrescriptionWorkspaceState &state;
    // The page's save (PrescriptionWorkspacePage::save's service), so both use one saver.
    std::function<QCoro::Task<PrescriptionSaveService::Outcome>(QPointer<PrescriptionWorkspaceState>,
                                                                PrescriptionSaveService::Options)>
        save;
    PrescriptionTheme theme;
    AppTokens tokens;
    bool premium = false;
    // The main window's toast; may be empty.
    std::function<void(PrescriptionSaveService::Message)> notify;
};

// Saves through the page, so the footer's saves take the page's questions, fields still being
// typed and its unsaved-work report; nothing once the page is gone. The wait for the upload
// keeps the save's default limit.
std::function<QCoro::Task<PrescriptionSaveService::Outcome>(QPointer<PrescriptionWorkspaceState>,
                                                            PrescriptionSaveService::Options)>
saveThrough(PrescriptionWorkspacePage &page);

// `services` and `facilities` outlive the area. Without the facilities (null), Save & Print
// saves and then says printing is not available; Send SMS does nothing.
PrescriptionFooterArea *makePrescriptionFooterArea(Composition &services, const PlatformFacilityRegistry *facilities,
                                                   PrescriptionFooterInputs inputs, QWidget *parent);

} // namespace orvanta
