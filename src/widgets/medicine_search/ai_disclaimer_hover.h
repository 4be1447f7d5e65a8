#pragma once
// Shows the AI disclaimer while the pointer rests on its "i" badge: one banner at a time,
// over the badge's window, 280 left of and 28 below the badge's corner, letting every pointer
// event through. It goes when the pointer leaves, the badge hides or the badge is deleted
// (this object is the badge's child).

#include <QObject>
#include <QPointer>

class QWidget;

namespace orvanta {

class AiDisclaimerBanner;

class AiDisclaimerHover : public QObject
{
    Q_OBJECT
public:
    explicit AiDisclaimerHover(QWidget *badge);
    ~AiDisclaimerHover() override;

    void showBanner();
    void hideBanner();
    AiDisclaimerBanner *banner() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_badge;
    QPointer<AiDisclaimerBanner> _banner;
};

} // namespace orvanta
