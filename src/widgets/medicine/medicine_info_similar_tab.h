#pragma once
// Two pages of the medicine information dialog. "Similar": the catalogue's other brands of the
// line's generic, one card per manufacturer (names in code-unit order), filtered as the doctor
// types (a manufacturer whose name matches keeps all its rows). "Generic": the line's generic
// name, composition and form.
//
// Object names: "similarFilter", "similarEmpty", "similarManufacturer" (property
// "manufacturer"), "similarRow" (property "brand"); "genericInfoCard" (property "label").

#include "models/medicine/medicine.h"
#include "models/medicine/medicine_data.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace orvanta {

class MedicineDatabaseService;

class MedicineInfoSimilarTab : public QWidget
{
    Q_OBJECT
public:
    using Groups = QList<QPair<QString, std::vector<MedicineData>>>;

    // `catalogue` may be null: nothing is similar then.
    MedicineInfoSimilarTab(MedicineDatabaseService *catalogue, Medicine medicine,
                           std::function<void(const MedicineData &)> onSimilarSelected, QWidget *parent = nullptr);

    QCoro::Task<void> load();
    bool isLoading() const { return _isLoading; }
    // Manufacturers by name in code-unit order; each keeps its rows' order.
    static Groups sortedByManufacturer(Groups groups);
    // The filter's rule: empty text lets everything through.
    static Groups filtered(const Groups &all, const QString &text);

private:
    void show(const Groups &groups);

    MedicineDatabaseService *_catalogue;
    Medicine _medicine;
    std::function<void(const MedicineData &)> _onSimilarSelected;
    Groups _all;
    bool _isLoading = true;
    QLineEdit *_filter = nullptr;
    QStackedWidget *_stack = nullptr;
    QLabel *_empty = nullptr;
    QWidget *_list = nullptr;
    QVBoxLayout *_listLayout = nullptr;
};

class MedicineInfoGenericTab : public QWidget
{
    Q_OBJECT
public:
    explicit MedicineInfoGenericTab(const Medicine &medicine, QWidget *parent = nullptr);
};

} // namespace orvanta
