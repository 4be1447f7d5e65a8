#include "screens/dashboard/dashboard_menu.h"

#include "models/auth/user_model.h"
#include "services/config/env_config.h"

namespace orvanta {

namespace {
DashboardMenuItem entry(DashboardPage page, const QString &icon, const QString &assetIcon, AppSection section)
{
    return DashboardMenuItem{toName(page), icon, assetIcon, {}, section, page};
}
} // namespace

DashboardUser DashboardUser::fromUserModel(const UserModel &user)
{
    DashboardUser u;
    u.id = int(user.id);
    u.name = user.name;
    u.email = user.email;
    u.specialization = user.specialization.value_or(QString());
    u.isDoctorStaff = user.isDoctorStaff();
    return u;
}

QList<DashboardMenuItem> dashboardMenuItems(const std::optional<DashboardUser> &user)
{
    using P = DashboardPage;
    QList<DashboardMenuItem> items{
        entry(P::prescription, {}, QStringLiteral("assets/icons/rx_prescription.svg"), AppSection::medicines),
        entry(P::patients, QStringLiteral("people"), {}, AppSection::specialPopulations),
        entry(P::appointment, {}, QStringLiteral("assets/icons/appointment.svg"), AppSection::monitoring),
    };
    if (EnvConfig::_getEnvBool(QStringLiteral("ENABLE_RESEARCH_LAB"), false))
        items << entry(P::researchLab, QStringLiteral("science"), {}, AppSection::diagnosis);
    if (EnvConfig::enableMail())
        items << entry(P::mail, QStringLiteral("mail_outline"), {}, AppSection::notes);
    items << entry(P::formulary, QStringLiteral("import_contacts"), {}, AppSection::drugs);
    if (EnvConfig::enableKnowledgeHub())
        items << entry(P::knowledgeHub, QStringLiteral("menu_book"), {}, AppSection::education);
    items << entry(P::mealPlanning, QStringLiteral("eco"), {}, AppSection::recommendations);
    items << entry(P::settings, QStringLiteral("settings"), {}, AppSection::seeAlso);
    if (user && user->isDoctorStaff) {
        items.removeIf([](const DashboardMenuItem &m) {
            return m.page == P::prescription || m.page == P::researchLab || m.page == P::mail;
        });
    }
    return items;
}

} // namespace orvanta
