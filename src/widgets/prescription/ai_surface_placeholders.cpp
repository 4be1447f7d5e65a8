#include "widgets/prescription/ai_surface_placeholders.h"

#include "screens/dashboard/dashboard_pages.h"

#include <QDialog>
#include <QVBoxLayout>

namespace orvanta {

AiSurfacePlaceholders::AiSurfacePlaceholders(QWidget *context) : _context(context) {}

QCoro::Task<void> AiSurfacePlaceholders::show(ScrivetChatRequest)
{
    _showPlaceholder(QStringLiteral("Scrivet"));
    co_return;
}

QCoro::Task<void> AiSurfacePlaceholders::open(QVariantMap, std::function<bool(QVariantMap)>)
{
    _showPlaceholder(QStringLiteral("AI Tools"));
    co_return;
}

QCoro::Task<void> AiSurfacePlaceholders::open(ScribeRequest)
{
    _showPlaceholder(QStringLiteral("Scribe"));
    co_return;
}

void AiSurfacePlaceholders::_showPlaceholder(const QString &title) const
{
    if (!_context)
        return;
    auto *dialog = new QDialog(_context->window());
    dialog->setObjectName(QStringLiteral("aiSurfacePlaceholder"));
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(dialog);
    column->addWidget(new DashboardPlaceholderPage(title, dialog));
    dialog->resize(480, 320);
    dialog->open();
}

} // namespace orvanta
