#include "widgets/prescription/drawer_placeholder.h"

#include "theme/app_tokens.h"
#include "widgets/prescription/workspace_side_drawer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

DrawerPlaceholder::DrawerPlaceholder(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("drawerPlaceholder"));
    setAttribute(Qt::WA_StyledBackground);
    const AppTokens t = AppTokensX::tokens(parent);
    setStyleSheet(QStringLiteral("QWidget#drawerPlaceholder { background: %1; border-left: 1px solid %2; }"
                                 "QLabel { color: %3; background: transparent; }"
                                 "QLabel#drawerPlaceholderTitle { font-size: 18px; font-weight: 600; }"
                                 "QLabel#drawerPlaceholderText { color: %4; }"
                                 "QPushButton#drawerPlaceholderClose { color: %3; background: %5; border: 1px solid %2;"
                                 " border-radius: 6px; padding: 6px 14px; }")
                      .arg(t.surface.name(), t.border.name(), t.ink.name(), t.inkSoft.name(), t.surfaceAlt.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("drawerPlaceholderTitle"));
    header->addWidget(heading, 1);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("drawerPlaceholderClose"));
    connect(close, &QPushButton::clicked, this, [this] { WorkspaceSideDrawer::dismissFrom(this); });
    header->addWidget(close);
    column->addLayout(header);
    auto *text = new QLabel(QStringLiteral("%1 is not available in this version yet.").arg(title), this);
    text->setObjectName(QStringLiteral("drawerPlaceholderText"));
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch(1);
}

} // namespace orvanta
