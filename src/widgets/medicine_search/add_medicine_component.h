#pragma once
// The card on which the doctor creates a medicine the catalogue lacks: brand name, dosage
// form, manufacturer and the generics with their strengths. A missing brand name or dosage
// form is refused with a message and every field keeps what was typed; the card stores
// nothing itself, it hands the record to its owner.

#include "models/medicine/medicine_data.h"

#include <QFrame>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace orvanta {

class AddMedicineComponent : public QFrame
{
    Q_OBJECT
public:
    struct Inputs
    {
        QString initialBrandName;
        // Suggestions from the catalogue (distinct, sorted); may be empty.
        QStringList manufacturers;
        QStringList generics;
    };
    struct Actions
    {
        std::function<void(const MedicineData &)> created;
        std::function<void()> cancel;
    };

    static const QStringList &builtInForms();

    AddMedicineComponent(Inputs inputs, Actions actions, QWidget *parent = nullptr);

    QLineEdit *brandField() const { return _brand; }
    QComboBox *formField() const { return _form; }
    QComboBox *manufacturerField() const { return _manufacturer; }
    QLabel *errorLabel() const { return _error; }
    // Adds a generic with its strength to the composition (nothing for a blank or repeated one).
    void addGeneric(const QString &name, const QString &strength);
    // Checks and hands the record over; shows the message and keeps the fields otherwise.
    void createMedicine();

private:
    Actions _actions;
    QLineEdit *_brand;
    QComboBox *_form;
    QComboBox *_manufacturer;
    QComboBox *_generic;
    QLineEdit *_strength;
    QListWidget *_generics;
    QLabel *_error;
};

} // namespace orvanta
