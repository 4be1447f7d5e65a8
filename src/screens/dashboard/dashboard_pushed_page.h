#pragma once
// A page opened over the whole main window from the user menu: a bar with a back arrow and
// the page's title above the page's body. It covers its host and follows its size; the back
// arrow closes and deletes it. The bar draws in the window's theme, following a switch of it
// (the settings page opened here is where the doctor switches it), at the window's scale.
//
// Object names: "dashboardPushedPage", "dashboardPushedBar", "dashboardPushedBack",
// "dashboardPushedTitle".

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace orvanta {

class DashboardPushedPage : public QWidget
{
    Q_OBJECT
public:
    // `makeBody` builds the body with the page as its parent.
    DashboardPushedPage(const QString &title, const std::function<QWidget *(QWidget *parent)> &makeBody, QWidget *host,
                        double scale = 1.0);

    void setUiScale(double scale);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildBar(const QString &title);
    void _applyLook();

    double _scale;
    QWidget *_bar = nullptr;
    QPushButton *_back = nullptr;
    QLabel *_title = nullptr;
};

} // namespace orvanta
