#pragma once
// The main window's transient message: a glyph and a line of text on a coloured pill, centred
// 24 pixels above the bottom of the window it belongs to, gone after its duration. A new
// message replaces the one shown; sizes follow the window's scale. Object name
// "dashboardToast".

#include <QLabel>
#include <QTimer>

namespace orvanta {

class DashboardToast : public QLabel
{
    Q_OBJECT
public:
    // Stays over `host` (its parent) and follows its size.
    explicit DashboardToast(QWidget *host);

    void showMessage(const QString &text, const QColor &color, const QString &icon, int durationMs);
    // The text shown now; empty when none is.
    QString message() const;
    // The scale the window is drawn at; a message shown is redrawn at once.
    void setUiScale(double scale);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void draw();

    QString _message;
    QColor _color;
    QString _icon;
    double _scale = 1.0;
    QTimer _timer;
};

} // namespace orvanta
