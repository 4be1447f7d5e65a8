#pragma once
// The Rx mark: the bundled drawing tinted in one colour (the drawing's own colours are
// replaced), optionally followed by a comma in the Rx text face. Without the drawing it shows
// "Rx" (or "Rx,") in that face. The face is the serif the font registry serves for
// "LibreBaskerville", bold; any serif at weight 800 when that is missing.

#include <QColor>
#include <QWidget>

namespace orvanta {

class RxSymbol : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kAsset = "icons/rx_mark.svg";

    // `assetFolder`: where the drawing is looked for (the application's assets by default).
    RxSymbol(double size, const QColor &color, bool withComma, QWidget *parent = nullptr,
             const QString &assetFolder = QString());

    static QFont textFont(double size);
    bool usesDrawing() const { return !_picture.isNull(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double _size;
    QColor _color;
    bool _comma;
    QImage _picture;
};

} // namespace orvanta
