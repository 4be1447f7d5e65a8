#pragma once
// The pills under the search field: "All", one per pinned formulation the catalogue knows, an
// extra marked pill for a selected formulation that is not pinned, and the button that opens
// or closes the formulation menu.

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
    };

    FormulationFilterBar(Inputs inputs, Actions actions, QWidget *parent = nullptr);

    QToolButton *menuButton() const { return _menuButton; }

private:
    QToolButton *pill(const QString &label, const QString &tooltip, bool marked);

    Inputs _inputs;
    Actions _actions;
    QToolButton *_menuButton = nullptr;
};

} // namespace orvanta
