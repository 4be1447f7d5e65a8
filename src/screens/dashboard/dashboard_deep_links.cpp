#include "screens/dashboard/dashboard_deep_links.h"

#include "utils/guarded.h"
#include "screens/dashboard/dashboard_router.h"
#include "screens/dashboard/dashboard_toast.h"
#include "services/deep_link/deep_link_service.h"

#include <QColor>
#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace orvanta {

namespace {
// Which fields a link carries, never their values (they name a patient).
QString linkFields(const DeepLinkPatientData &d)
{
    QStringList present;
    const auto add = [&present](const char *name, const std::optional<QString> &v) {
        if (v)
            present << QString::fromLatin1(name);
    };
    add("patientId", d.patientId);
    add("appointmentId", d.appointmentId);
    add("name", d.name);
    add("phone", d.phone);
    add("age", d.age);
    add("gender", d.gender);
    return QStringLiteral("DeepLinkPatientData(") + present.join(QStringLiteral(", ")) + QLatin1Char(')');
}
} // namespace

DashboardDeepLinks::DashboardDeepLinks(Deps deps, QObject *parent) : QObject(parent), _deps(deps)
{
    Q_ASSERT_X(_deps.service && _deps.router && _deps.toast, "DashboardDeepLinks",
               "needs the service, router and toast");
    _deps.service->setCallback(guarded(this, &DashboardDeepLinks::_handle));
    if (std::optional<DeepLinkPatientData> pending = _deps.service->consumePendingDeepLink())
        QTimer::singleShot(0, this, [this, data = *pending] { _handle(data); });
}

void DashboardDeepLinks::_handle(const DeepLinkPatientData &data)
{
    qInfo().noquote() << QStringLiteral("🔗 Dashboard received deep link: ") + linkFields(data);
    if (!data.patientId && !data.name && !data.phone && !data.appointmentId)
        return;
    QTimer::singleShot(0, this, [this, data] { _open(data); });
}

QCoro::Task<void> DashboardDeepLinks::_open(DeepLinkPatientData data)
{
    QPointer<DashboardDeepLinks> self(this);
    QPointer<DashboardRouter> router = _deps.router;
    if (!router)
        co_return;
    auto opening = router->openFromDeepLink(data);
    const bool opened = co_await opening;
    if (!self || !opened)
        co_return;
    // Links come from the browser, another launch's command line or the desktop: the message
    // names the link, not where it came from.
    _deps.toast->showMessage(QStringLiteral("Patient opened from link: ")
                                 + data.name.value_or(QStringLiteral("Unknown")),
                             QColor::fromRgb(0xFF4CAF50), QStringLiteral("link"), 3000);
}

} // namespace orvanta
