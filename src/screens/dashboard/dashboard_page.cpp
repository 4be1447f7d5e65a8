#include "screens/dashboard/dashboard_page.h"

#include <array>

namespace orvanta {

namespace {
// In the enum's order.
const std::array<QString, kDashboardPageCount> &names()
{
    static const std::array<QString, kDashboardPageCount> all{
        QStringLiteral("Prescription"),  QStringLiteral("Patients"),           QStringLiteral("Patient Detail"),
        QStringLiteral("Appointment"),   QStringLiteral("Appointment Detail"), QStringLiteral("Drug Formulary"),
        QStringLiteral("Meal Planning"), QStringLiteral("Settings"),           QStringLiteral("Research Lab"),
        QStringLiteral("Mail"),          QStringLiteral("Knowledge Hub"),
    };
    return all;
}
} // namespace

QString toName(DashboardPage page) { return names()[std::size_t(page)]; }

std::optional<DashboardPage> dashboardPageFromName(const QString &name)
{
    for (std::size_t i = 0; i < kDashboardPageCount; ++i) {
        if (names()[i] == name)
            return DashboardPage(i);
    }
    return std::nullopt;
}

} // namespace orvanta
