#pragma once
// The soft tab bar of the template-2 pickers: equal-width rounded tabs, the selected one blue.

#include <QWidget>

#include <functional>

class QPushButton;

namespace orvanta {

class T2SoftTabBar : public QWidget
{
    Q_OBJECT
public:
    struct Tab
    {
        QString label;
        std::function<void()> onTap;
        bool selected = false;
    };

    explicit T2SoftTabBar(const QList<Tab> &tabs, QWidget *parent = nullptr);
    QList<QPushButton *> tabs() const { return _tabs; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPushButton *> _tabs;
};

} // namespace orvanta
