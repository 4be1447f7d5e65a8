#pragma once
// The side rail's entries for the signed-in user. Staff (the user's staff flag, or a role of
// receptionist, nurse, assistant or manager) never see "Prescription", "Research Lab" or
// "Mail"; the three feature switches are read from the configuration at each call.

#include "screens/dashboard/dashboard_page.h"
#include "theme/app_section.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class UserModel;

// What the shell needs of the signed-in user.
struct DashboardUser
{
    int id = 0;
    QString name;
    QString email;
    QString specialization;
    bool isDoctorStaff = false;

    static DashboardUser fromUserModel(const UserModel &user);
};

// One side-rail entry: a title with a glyph, an asset icon or a short text, and an accent.
struct DashboardMenuItem
{
    QString title; // the page's name
    QString icon; // Material Icons glyph
    QString assetIcon; // "assets/icons/x.svg"
    QString customIcon; // none of the built-in entries sets it
    AppSection section;
    DashboardPage page;
};

// The entries in rail order; none is signed in counts as not staff.
QList<DashboardMenuItem> dashboardMenuItems(const std::optional<DashboardUser> &user);

} // namespace orvanta
