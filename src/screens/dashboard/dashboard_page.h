#pragma once
// The pages of the main window. A page's name is what its rail entry and the app bar's title
// show, and what the doctor's saved default page stores.

#include <QString>

#include <cstddef>
#include <optional>

namespace orvanta {

enum class DashboardPage {
    prescription,
    patients,
    patientDetail,
    appointment,
    appointmentDetail,
    formulary,
    mealPlanning,
    settings,
    researchLab,
    mail,
    knowledgeHub,
};

inline constexpr std::size_t kDashboardPageCount = std::size_t(DashboardPage::knowledgeHub) + 1;

// "Prescription", "Patients", "Patient Detail", "Appointment", "Appointment Detail",
// "Drug Formulary", "Meal Planning", "Settings", "Research Lab", "Mail", "Knowledge Hub".
QString toName(DashboardPage page);
// The page of a name; none for any other text (names are compared exactly).
std::optional<DashboardPage> dashboardPageFromName(const QString &name);

} // namespace orvanta
