#include "widgets/clinical/inline_panel_header.h"

#include "widgets/clinical/popup/expanded_workspace_scope.h"
#include "widgets/common/material_glyph.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace orvanta {

QToolButton *InlinePanelHeader::icon(const QString &glyph, std::function<void()> onTap, const QString &tooltip,
                                     bool active, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setFixedSize(22, 22);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(tooltip);
    b->setIcon(MaterialGlyph::icon(glyph, 16, active ? QColor(0xFF1565C0) : QColor(0xFF546E7A)));
    if (active)
        b->setStyleSheet(QStringLiteral("QToolButton{background:#E3EEF9;border-radius:4px;}"));
    QObject::connect(b, &QToolButton::clicked, b, [onTap] {
        if (onTap)
            onTap();
    });
    return b;
}

InlinePanelHeader::InlinePanelHeader(Parts parts, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inlinePanelHeader"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#inlinePanelHeader{background:#FAFAFA;border-bottom:1px solid #B0BEC5;}"));
    setFixedHeight(30);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    if (parts.onBack)
        row->addWidget(icon(QStringLiteral("chevron_left"), parts.onBack, tr("Back"), false, this));
    auto *title = new QLabel(parts.title, this);
    title->setObjectName(QStringLiteral("inlinePanelTitle"));
    title->setStyleSheet(QStringLiteral("font-size:11px;font-weight:800;color:#1E293B;"));
    row->addWidget(title);
    auto *divider = new QFrame(this);
    divider->setFixedSize(1, 18);
    divider->setStyleSheet(QStringLiteral("background:#E7E5E4;"));
    row->addWidget(divider);
    if (parts.selector)
        row->addWidget(parts.selector);
    if (parts.searchField)
        row->addWidget(parts.searchField, 1);
    else
        row->addStretch(1);
    if (!parts.status.isEmpty()) {
        auto *status = new QLabel(parts.status, this);
        status->setStyleSheet(QStringLiteral("font-size:11px;font-weight:600;color:#64748B;"));
        row->addWidget(status);
    }
    for (QWidget *a : parts.actions)
        row->addWidget(a);
    _showSections = icon(
        QStringLiteral("view_sidebar"),
        [this] {
            if (auto *scope = ExpandedWorkspaceScope::lookup(this))
                scope->showSections();
        },
        tr("Show clinical sections"), false, this);
    _showSections->setObjectName(QStringLiteral("showSectionsButton"));
    _showSections->hide();
    row->addWidget(_showSections);
    QToolButton *close = icon(QStringLiteral("close"), parts.onClose, tr("Close"), false, this);
    close->setObjectName(QStringLiteral("closeButton"));
    row->addWidget(close);
}

void InlinePanelHeader::showEvent(QShowEvent *event)
{
    // Only a header docked in the expanded host offers to bring the clinical column back.
    _showSections->setVisible(ExpandedWorkspaceScope::isCollapsed(this));
    QWidget::showEvent(event);
}

} // namespace orvanta
