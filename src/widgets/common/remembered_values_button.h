#pragma once
// A small drop-down arrow beside (or inside) a text field that lists the values the doctor
// typed before into this field of this item (the clinical field memory, read only) and puts
// the chosen one into the field.
//
// It takes no space until the memory has loaded and holds values for its key: a field without
// history shows no arrow. The values are read again each time the menu opens. Call refresh()
// after recording a new value to let the arrow appear.
//
// Object names: "rememberedValuesButton", the menu's list "rememberedValuesList".

#include <QCoro/QCoroTask>
#include <QColor>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <functional>

namespace orvanta {

class ClinicalFieldMemory;

class RememberedValuesButton : public QToolButton
{
    Q_OBJECT
public:
    struct Options
    {
        QPointer<QLineEdit> controller;  // receives the chosen value; may be null
        QString section;
        QString item;
        QString field;
        std::function<void(const QString &)> onSelected;  // after the controller is updated
        QColor iconColor = QColor(0x6B7280);
        double iconSize = 18;
    };

    // `memory` is the doctor's clinical field memory; it outlives the button.
    RememberedValuesButton(ClinicalFieldMemory &memory, Options options, QWidget *parent = nullptr);

    bool isLoaded() const { return _loaded; }
    // Shows or hides the arrow by whether the key has values now.
    void refresh();
    // The menu while it is open, else null.
    QMenu *openMenu() const { return _menu; }

private:
    QCoro::Task<void> load();
    void openValues();
    void _apply(const QString &value);

    ClinicalFieldMemory &_memory;
    Options _options;
    QPointer<QMenu> _menu;
    bool _loaded = false;
};

} // namespace orvanta
