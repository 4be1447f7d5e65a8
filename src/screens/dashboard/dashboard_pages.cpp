#include "screens/dashboard/dashboard_pages.h"

#include "theme/app_tokens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvanta {

DashboardPlaceholderPage::DashboardPlaceholderPage(const QString &title, QWidget *parent)
    : QWidget(parent), _title(title)
{
    setObjectName(QStringLiteral("dashboardPlaceholderPage"));
    const AppTokens t = AppTokensX::tokens(parent);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dashboardPlaceholderTitle"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 700; color: %1;").arg(t.ink.name()));
    auto *line = new QLabel(QStringLiteral("This page is not available yet."), this);
    line->setAlignment(Qt::AlignCenter);
    line->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(t.inkMuted.name()));
    layout->addWidget(heading);
    layout->addSpacing(6);
    layout->addWidget(line);
    layout->addStretch();
}

PlaceholderPrescriptionPage::PlaceholderPrescriptionPage(PrescriptionPageInputs inputs, QWidget *parent)
    : DashboardPlaceholderPage(QStringLiteral("Prescription"), parent), _inputs(std::move(inputs))
{
}

QCoro::Task<bool> PlaceholderPrescriptionPage::savePrescription() { co_return false; }

QWidget *buildAccessDeniedPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("dashboardAccessDenied"));
    auto *layout = new QVBoxLayout(page);
    layout->addStretch();
    auto *icon = new QLabel(QStringLiteral("admin_panel_settings"), page);
    QFont glyphs(QStringLiteral("Material Icons"));
    glyphs.setPixelSize(64);
    icon->setFont(glyphs);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    auto *title = new QLabel(QStringLiteral("Access Restricted"), page);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 700;"));
    auto *line = new QLabel(QStringLiteral("You do not have permission to access this page."), page);
    line->setAlignment(Qt::AlignCenter);
    line->setStyleSheet(QStringLiteral("font-size: 14px; color: #757575;"));
    layout->addWidget(icon);
    layout->addSpacing(16);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(line);
    layout->addStretch();
    return page;
}

} // namespace orvanta
