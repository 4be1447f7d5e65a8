#include "widgets/medicine_search/ai_disclaimer_hover.h"

#include "widgets/ai/ai_disclaimer_banner.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace orvanta {

namespace {

constexpr int kMaxWidth = 340;
const QPoint kOffset(-280, 28);

} // namespace

AiDisclaimerHover::AiDisclaimerHover(QWidget *badge) : QObject(badge), _badge(badge)
{
    badge->setCursor(Qt::WhatsThisCursor);
    badge->installEventFilter(this);
}

AiDisclaimerHover::~AiDisclaimerHover() { hideBanner(); }

AiDisclaimerBanner *AiDisclaimerHover::banner() const { return _banner; }

void AiDisclaimerHover::showBanner()
{
    QWidget *window = _badge->window();
    if (_banner || !window || !_badge->isVisible())
        return;
    const bool dark = window->palette().color(QPalette::Window).lightness() < 128;
    _banner = new AiDisclaimerBanner(dark, window);
    _banner->setAttribute(Qt::WA_TransparentForMouseEvents);
    _banner->setFixedWidth(std::min(kMaxWidth, window->width()));
    _banner->adjustSize();
    QPoint at = _badge->mapTo(window, kOffset);
    at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - _banner->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, window->height() - _banner->height())));
    _banner->move(at);
    _banner->raise();
    _banner->show();
}

void AiDisclaimerHover::hideBanner() { delete _banner.data(); }

bool AiDisclaimerHover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _badge) {
        if (event->type() == QEvent::Enter)
            showBanner();
        else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
            hideBanner();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvanta
