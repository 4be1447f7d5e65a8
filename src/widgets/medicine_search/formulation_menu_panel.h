#pragma once
// The list of every formulation by category, laid over the search dialog's catalogue while the
// formulation menu is open: "All formulations", a heading per category with its formulations
// in catalogue order, and "Customize tabs…". The selected one is ticked. It holds no state; the
// dialog builds a new one for each opening.
//
// Object names: "formulation_menu", rows "formulation_row_all" and "formulation_row_" + code,
// "formulation_customize".

#include <QFrame>

#include <functional>
#include <optional>

namespace orvanta {

class FormulationMenuPanel : public QFrame
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void(std::optional<QString>)> select;
        std::function<void()> customize;
    };

    FormulationMenuPanel(std::optional<QString> selectedCode, bool compact, Actions actions, QWidget *parent = nullptr);

    // At most 280 high in the compact form, 360 otherwise; the list scrolls when longer.
    int maxHeight() const { return _compact ? 280 : 360; }

private:
    void addRow(QWidget *list, const QString &name, const QString &text, bool ticked, std::function<void()> onTap);

    bool _compact;
};

} // namespace orvanta
