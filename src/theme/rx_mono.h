#pragma once
// Monochrome print-safe drawing of the prescription workspace.
//
// The mode is on at a widget when an RxForceMono mark stands on it or an ancestor, or when the
// prescription theme in force is "colorless". Colours passed through RxMono::map become navy
// and slate, except the red, orange and amber colours of safety findings, which never change.
// Scopes are widget properties, looked up through parentWidget(), so a dialog opened with a
// parent inside a scope inherits it.

#include <QColor>
#include <QString>

class QWidget;

namespace orvanta {

class PrescriptionThemeProvider;

class RxMono
{
public:
    constexpr explicit RxMono(bool enabled = false) : _enabled(enabled) {}
    bool enabled() const { return _enabled; }

    static constexpr RxMono off() { return RxMono(false); }
    static constexpr RxMono on() { return RxMono(true); }

    // The mode at `context`: on under a forced mark; else, with `theme`, on while that theme is
    // "colorless"; without it, the flag of the nearest RxMonoScope marker (which whoever holds
    // the theme keeps current). Widgets that draw in prescription colours listen to the
    // holder's changed() to repaint.
    static RxMono of(const QWidget *context, const PrescriptionThemeProvider *theme = nullptr);
    static RxMono read(const QWidget *context, const PrescriptionThemeProvider *theme = nullptr) { return of(context, theme); }

    QColor map(const QColor &color) const;

    bool operator==(const RxMono &) const = default;

private:
    bool _enabled;
};

// rxMono(context, c) = RxMono::read(context).map(c)
QColor rxMono(const QWidget *context, const QColor &color);

bool isRxSafetyColor(const QColor &color);

// Exposed for tests.
bool rxMonoIsInBand(const QColor &color);
QColor rxMonoNearestByLuminance(const QColor &color);

class RxForceMono
{
public:
    // Turns the mode on for `w` and everything under it (template-2 chrome).
    static void apply(QWidget *w, bool force = true);
    static bool active(const QWidget *context);
};

class RxMonoScope
{
public:
    // Places a marker on `w`, on under a forced mark or while `theme` is "colorless" (null: only
    // a forced mark counts): inside it AppTokensX::tokens answers the monochrome sets and
    // RxMono::of without a theme reads it. Call again when the prescription theme changes.
    static void apply(QWidget *w, const PrescriptionThemeProvider *theme = nullptr);
    // A marker with a fixed flag; false keeps a subtree in colour inside a monochrome scope.
    static void setMarker(QWidget *w, bool enabled);
    // The flag of the nearest marker on `context` or above; false without one.
    static bool isEnabled(const QWidget *context);
};

namespace RxMonoAlerts {
QColor alertFill(const RxMono &mono, const QString &kind, const QColor &color);
QColor alertAccent(const RxMono &mono, const QString &kind, const QColor &color);
} // namespace RxMonoAlerts

} // namespace orvanta
