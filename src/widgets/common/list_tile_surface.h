#pragma once
// A rounded surface with a 1-point outline on which list rows are placed, so that their
// hover and press highlights stay inside the corners; shadows only when asked for.

#include "theme/app_deco.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QWidget>

namespace orvanta {

class ListTileSurface : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QColor color = Qt::white;
        double borderRadius = 8;
        QColor borderColor = QColor(0xE2E8F0);
        QMargins margin;            // space outside the surface
        QList<BoxShadow> boxShadow; // Qt draws the first one
    };

    ListTileSurface(QWidget *child, Options options, QWidget *parent = nullptr);

    QWidget *child() const { return _child; }
    // The surface inside the margin.
    QRect surfaceRect() const;

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_child;
    Options _options;
};

} // namespace orvanta
