#pragma once
// One square button of an icon rail: an SVG asset, a short text or a Material Icons glyph in
// a rounded box tinted by its accent colour, with a hover and a selected look and an optional
// pulsing glow. It decides nothing: a single tap calls onTap, the second tap of a double tap
// (under 350 ms) calls onDoubleTap when one is set.
//
// Colours pass through the monochrome mapping of the place the button stands in.

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace orvanta {

class AppIconRailButton : public QAbstractButton
{
    Q_OBJECT
public:
    struct Spec
    {
        QColor accentColor;
        QString title;
        std::function<void()> onTap;
        std::function<void()> onDoubleTap;
        QString icon; // Material Icons glyph name
        QString customIcon; // short text shown instead of a glyph
        QString assetIcon; // the SVG file (a full path)
        bool selected = false;
        bool mutedIdle = false;
        bool glow = false;
        std::optional<QColor> glowColor;
        // The scale the window is drawn at; every size of the button follows it.
        double scale = 1.0;
    };

    static constexpr int kDoubleTapMs = 350;
    static constexpr int kPulseMs = 1400;
    // Design sizes, multiplied by the button's scale.
    static constexpr int kBoxHeight = 40;
    static constexpr int kInset = 8;

    explicit AppIconRailButton(Spec spec, QWidget *parent = nullptr);
    // `clock` gives the time taps are measured with (milliseconds); none: the system clock.
    AppIconRailButton(Spec spec, std::function<qint64()> clock, QWidget *parent = nullptr);
    ~AppIconRailButton() override;

    const Spec &spec() const { return _spec; }
    // Replaces the fields in place; starts or stops the pulse when `glow` changes.
    void setSpec(Spec spec);
    void setSelected(bool selected);

    bool isHovered() const { return _hovered; }
    bool isPulsing() const;
    // The pulse value t (0..1); 0 without glow.
    double pulseValue() const;

    // What the button draws, for tests: "asset", "text" or "glyph".
    QString contentKind() const;
    // Colours of the current look (after the monochrome mapping).
    QColor fillColor() const;
    QColor borderColor() const;
    QColor foregroundColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void _handleTap();
    void _startGlow();
    void _stopGlow();
    QColor idleColor() const;
    QColor mapped(const QColor &c) const;
    double px(double v) const { return v * _spec.scale; }
    void applySize();

    Spec _spec;
    bool _hovered = false;
    qint64 _lastTapMs = 0;
    QVariantAnimation *_pulse = nullptr;
    std::function<qint64()> _clock;
};

} // namespace orvanta
