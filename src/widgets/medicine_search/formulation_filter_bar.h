#pragma once
// The pills under the search field: "All", one per pinned formulation the catalogue knows, an
// extra marked pill for a selected formulation that is not pinned, and the menu button that
// lists every formulation by category with "Customize tabs…" at the end.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace orvanta {

class FormulationFilterBar : public QWidget
{
    Q_OBJECT
public:
    struct Inputs
    {
        std::optional<QString> selectedCode;
        QStringList tabCodes;
        bool menuOpen = false;
        bool wrap = false;
    };
    struct Actions
    {
        std::function<void(std::optional<QString>)> select;
        std::function<void()> toggleMenu;
        std::function<void()> customize;
    };

    FormulationFilterBar(Inputs inputs, Actions actions, QWidget *parent = nullptr);

    QToolButton *menuButton() const { return _menuButton; }
    // The menu of every formulation by category, as shown by the menu button.
    void showMenu();

private:
    QToolButton *pill(const QString &label, const QString &tooltip, bool marked);

    Inputs _inputs;
    Actions _actions;
    QToolButton *_menuButton = nullptr;
};

} // namespace orvanta
