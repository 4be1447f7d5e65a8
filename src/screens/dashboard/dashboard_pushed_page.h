#pragma once
// A page opened over the whole main window from the user menu: a bar with a back arrow and
// the page's title above the page's body. It covers its host and follows its size; the back
// arrow closes and deletes it.
//
// Object names: "dashboardPushedPage", "dashboardPushedBar", "dashboardPushedBack".

#include <QWidget>

#include <functional>

namespace orvanta {

class DashboardPushedPage : public QWidget
{
    Q_OBJECT
public:
    // `makeBody` builds the body with the page as its parent.
    DashboardPushedPage(const QString &title, const std::function<QWidget *(QWidget *parent)> &makeBody, QWidget *host);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildBar(const QString &title);
};

} // namespace orvanta
