#pragma once
// What a side drawer shows while the document or tool it stands for is not part of this
// version yet: its title, a line saying so, and a close button.
//
// Object names: "drawerPlaceholder", "drawerPlaceholderTitle", "drawerPlaceholderClose".

#include <QWidget>

namespace orvanta {

class DrawerPlaceholder : public QWidget
{
public:
    explicit DrawerPlaceholder(const QString &title, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {440, 600}; }
};

} // namespace orvanta
