#pragma once
// Receives the custom-scheme links for the main window. On creation it registers with the
// deep-link service, which hands over a link that arrived before the shell existed; a link
// still pending is taken too. Each link is logged by the fields it carries (never their
// values). One without patient id, name, phone and appointment id stops there; any other
// opens, after the next frame, a fresh prescription for the linked patient and says so in a
// message: "Patient opened from link: " and the link's name ("Unknown" without one).
//
// The service keeps the callback until another shell registers; it does nothing once this
// handler is gone.

#include "models/patient/deep_link_patient_data.h"

#include <QCoro/QCoroTask>
#include <QObject>

namespace orvanta {

class DashboardRouter;
class DashboardToast;
class DeepLinkService;

class DashboardDeepLinks : public QObject
{
    Q_OBJECT
public:
    struct Deps
    {
        DeepLinkService *service = nullptr;
        DashboardRouter *router = nullptr;
        DashboardToast *toast = nullptr;
    };

    explicit DashboardDeepLinks(Deps deps, QObject *parent = nullptr);

private:
    void _handle(const DeepLinkPatientData &data);
    QCoro::Task<void> _open(DeepLinkPatientData data);

    Deps _deps;
};

} // namespace orvanta
