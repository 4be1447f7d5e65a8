#include "widgets/clinical/popup/picker_zoom.h"

#include "services/clinical/clinical_overlay_zoom_store.h"
#include "widgets/clinical/popup/clinical_overlay_zoom_control.h"

#include <cmath>

namespace orvanta {

PickerZoom::PickerZoom(Preferences &prefs, const QString &picker, const QString &buttonPrefix, QObject *parent)
    : QObject(parent), _prefs(prefs), _key(ClinicalOverlayZoomStore::keyFor(picker)), _buttonPrefix(buttonPrefix),
      _zoom(ClinicalOverlayZoomStore::load(prefs, _key))
{}

ClinicalOverlayZoomControl *PickerZoom::makeControl(QWidget *parent)
{
    auto *control = new ClinicalOverlayZoomControl(_buttonPrefix, _zoom, parent);
    connect(control, &ClinicalOverlayZoomControl::zoomRequested, this, &PickerZoom::setZoom);
    _control = control;
    return control;
}

void PickerZoom::apply(QWidget *content)
{
    _content = content;
    _baseFont = content->font();
    setZoom(_zoom);
}

void PickerZoom::setZoom(double zoom)
{
    const double z = ClinicalOverlayZoomStore::normalise(zoom);
    const bool changed = std::abs(z - _zoom) >= 0.001;
    _zoom = z;
    if (_control)
        _control->setZoom(z);
    if (_content) {
        QFont f = _baseFont;
        if (f.pointSizeF() > 0)
            f.setPointSizeF(_baseFont.pointSizeF() * z);
        else
            f.setPixelSize(std::max(1, int(std::lround(_baseFont.pixelSize() * z))));
        _content->setFont(f);
    }
    if (!changed)
        return;
    ClinicalOverlayZoomStore::save(_prefs, _key, z);
    Q_EMIT zoomChanged(z);
}

} // namespace orvanta
