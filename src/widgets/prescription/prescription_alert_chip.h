#pragma once
// One alert chip above the footer: white icon and text on its accent colour, an optional pill
// action, a close cross. Fades out over 400 ms when told to.

#include <QColor>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QToolButton;

namespace orvanta {

class PrescriptionAlertChip : public QWidget
{
    Q_OBJECT
public:
    PrescriptionAlertChip(const QColor &accent, const QString &glyph, const QString &actionLabel,
                          QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    // Fading: towards transparent over 400 ms; otherwise fully opaque at once.
    void setFading(bool fading);
    QPushButton *actionButton() const { return _action; }
    QToolButton *closeButton() const { return _close; }

Q_SIGNALS:
    void actionClicked();
    void closeClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor _accent;
    QLabel *_text = nullptr;
    QPushButton *_action = nullptr;
    QToolButton *_close = nullptr;
    QGraphicsOpacityEffect *_opacity = nullptr;
    QPropertyAnimation *_fade = nullptr;
};

} // namespace orvanta
