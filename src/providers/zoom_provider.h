#pragma once
// The doctor's zoom of the whole interface: 0.75 to 1.0 in steps of 0.05, stored (for every
// doctor on the machine) in "app_zoom_scale". The window is drawn at
// AdaptiveDisplayScale::uiScale(scale(), window size).

#include <QObject>

namespace orvanta {

class Preferences;

class ZoomProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kKey = "app_zoom_scale";
    static constexpr double kMin = 0.75;
    static constexpr double kMax = 1.0;
    static constexpr double kStep = 0.05;

    // The stored settings are read and written in `preferences`, which outlives the holder.
    explicit ZoomProvider(Preferences &preferences, QObject *parent = nullptr);

    double scale() const { return _scale; }
    int scalePercent() const;

    void zoomIn();
    void zoomOut();
    void resetZoom();
    void setScale(double value);

    // Two decimals through text, so repeated steps never drift (0.7999999 -> 0.8).
    static double round2(double v);

Q_SIGNALS:
    void changed();

private:
    void save();
    Preferences &_prefs;
    double _scale = 1.0;
};

} // namespace orvanta
