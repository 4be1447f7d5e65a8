#pragma once
// The main window's transient message: a glyph and a line of text on a coloured pill, centred
// 24 pixels above the bottom of the window it belongs to, gone after its duration. A new
// message replaces the one shown. Object name "dashboardToast".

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QString _message;
    QTimer _timer;
};

} // namespace orvanta
