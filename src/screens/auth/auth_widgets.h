#pragma once
// Small pieces the sign-in screens and dialogs share: Material glyph labels, a busy spinner, a
// QR code view and the transient message bar at the bottom of a window.

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QTimer;

namespace orvanta::authui {

// The sign-in screens' brand colour, the opaque red-orange of the splash and the login panel.
inline const QColor kBrand = QColor(0xFE, 0x30, 0x01);

// A label drawing one Material Icons glyph (by ligature name, "qr_code_2") at `pixelSize`.
QLabel *glyphLabel(const QString &glyph, int pixelSize, const QColor &color, QWidget *parent);

// The same glyph as an icon (for actions and buttons).
QIcon glyphIcon(const QString &glyph, int pixelSize, const QColor &color);

// "#RRGGBB" or "rgba(...)" for style sheets.
QString css(const QColor &color);

// Shows page `index` of `stack` and lets the stack take that page's height only, so a dialog
// holding it shrinks to the short views instead of keeping the tallest one's height.
void showPage(QStackedWidget *stack, int index);

// An indeterminate circular progress indicator: an arc that turns while the widget is visible.
class BusySpinner : public QWidget
{
    Q_OBJECT
public:
    BusySpinner(int diameter, const QColor &color, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int _diameter;
    QColor _color;
    int _angle = 0;
    QTimer *_timer;
};

// Draws a text as a QR code (libqrencode, error correction M) with a quiet zone of two
// modules, scaled to the widget. An empty or unencodable text draws nothing.
class QrCodeView : public QWidget
{
    Q_OBJECT
public:
    explicit QrCodeView(QWidget *parent = nullptr);
    void setPayload(const QString &payload);
    QString payload() const { return _payload; }
    // Modules per side of the current code; 0 when none.
    int moduleCount() const { return _size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _payload;
    QByteArray _modules; // _size * _size bytes, 1 = dark
    int _size = 0;
};

// A message bar over the bottom of `context`'s window for `durationMs`: `title` and, when not
// empty, a smaller `detail` line under it. Returns the bar (object name `objectName`), or null
// without a window.
QWidget *showMessageBar(QWidget *context, const QString &title, const QString &detail, const QColor &background,
                        int durationMs, const QString &objectName);

} // namespace orvanta::authui
