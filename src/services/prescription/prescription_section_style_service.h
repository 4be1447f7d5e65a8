#pragma once
// Each section's style, per doctor, under "rx_section_style_<section key>" as its JSON text.
// Loading never fails: nothing stored, or a text that does not read as a style, gives the
// section's built-in default (the stored text stays as it is). Saving and resetting announce
// the change on the style bus. Event loop thread only.

#include "models/prescription/prescription_section_style.h"

#include <QObject>
#include <QString>

#include <functional>

namespace orvanta {

class Preferences;

class PrescriptionSectionStyleBus : public QObject
{
    Q_OBJECT
public:
    explicit PrescriptionSectionStyleBus(QObject *parent = nullptr) : QObject(parent) {}
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

class PrescriptionSectionStyleService
{
public:
    struct Deps
    {
        Preferences &prefs;
        // The signed-in doctor's key for a bare preference key.
        std::function<QString(const QString &bareKey)> scopedKey;
        PrescriptionSectionStyleBus &bus;
    };
    explicit PrescriptionSectionStyleService(Deps deps);

    PrescriptionSectionStyle load(const QString &sectionKey) const;
    // False when the store could not be written (the bus is told only of a stored change).
    bool save(const QString &sectionKey, const PrescriptionSectionStyle &style);
    bool reset(const QString &sectionKey);

    // Pixels to style units (8 px each), clamped to 0 ... 15.
    static double pxToUnits(double px);
    // 0 ... 120 pixels.
    static double clampPx(double px);
    // (top + bottom) x 8 pixels.
    static double contentMinHeight(const PrescriptionSectionStyle &style);

private:
    QString key(const QString &sectionKey) const;

    Deps _deps;
};

} // namespace orvanta
