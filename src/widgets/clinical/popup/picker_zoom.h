#pragma once
// One picker's zoom: loaded from the installation's preferences when the picker opens, changed
// by its zoom control, applied to the picker's content and stored again at each change.
//
// The content is zoomed by scaling its fonts (widgets lay themselves out around their text),
// which keeps controls crisp and usable; fixed pixel sizes inside the content do not scale.

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

namespace orvanta {

class ClinicalOverlayZoomControl;
class Preferences;

class PickerZoom : public QObject
{
    Q_OBJECT
public:
    // `picker` names the stored key ("examination" -> "examination_popup_zoom_scale");
    // `buttonPrefix` names the control's buttons. `prefs` outlives this object.
    PickerZoom(Preferences &prefs, const QString &picker, const QString &buttonPrefix, QObject *parent = nullptr);

    double zoom() const { return _zoom; }
    // The control for the picker's header; owned by `parent`.
    ClinicalOverlayZoomControl *makeControl(QWidget *parent);
    // Scales `content`'s font (and so its children's) by the zoom, now and after each change.
    void apply(QWidget *content);
    void setZoom(double zoom);

Q_SIGNALS:
    void zoomChanged(double zoom);

private:
    Preferences &_prefs;
    QString _key;
    QString _buttonPrefix;
    double _zoom;
    QPointer<QWidget> _content;
    QFont _baseFont;
    QPointer<ClinicalOverlayZoomControl> _control;
};

} // namespace orvanta
