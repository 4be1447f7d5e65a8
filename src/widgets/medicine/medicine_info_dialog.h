#pragma once
// The medicine information dialog: for one medicine line, the remembered and default doses
// (Suggestions), dosing protocols (Presets), other brands (Similar), the composition (Generic)
// and drug reference information (Drug Info). It never changes a prescription or a line: every
// choice goes back through the opener's callbacks, and the opener decides whether to close it.
// It writes only to the doctor's dose memory and default overrides.
//
// All five pages are built when the dialog opens and keep their state while the doctor
// switches tabs; it always opens on Suggestions. A click outside closes it.
//
// Object names: "medicineInfoDialog", "medicineInfoTitle", "medicineInfoSubtitle",
// "medicineInfoClose", "medicineInfoTab" (five chips, property "index").

#include "models/medicine/dose_memory.h"
#include "models/medicine/medicine.h"
#include "models/medicine/medicine_data.h"
#include "widgets/medicine/medicine_info_suggestions_tab.h"

#include <QDialog>
#include <QList>
#include <QMargins>

#include <functional>
#include <optional>

class QPushButton;
class QStackedWidget;

namespace orvanta {

class DrugInformationService;
class MedicineDatabaseService;

class MedicineInfoDialog : public QDialog
{
    Q_OBJECT
public:
    struct Deps
    {
        MedicineInfoSuggestionsTab::Deps suggestions;
        MedicineDatabaseService *catalogue = nullptr;
        DrugInformationService *drugInfo = nullptr;
        // Builds the Presets page (the dosing protocols); null leaves it empty.
        std::function<QWidget *(QWidget *parent, QDialog *dialog)> presetsPage;
    };

    struct Options
    {
        Medicine medicine;
        std::function<void(const DoseMemory &)> onDoseSelected;
        std::function<void(const MedicineData &)> onSimilarSelected;
        bool useEnglish = false;
        // Absent: 24 left and right, 32 top and bottom.
        std::optional<QMargins> insetPadding;
    };

    MedicineInfoDialog(Deps deps, Options options, QWidget *parent = nullptr);

    int currentTab() const;
    void selectTab(int index);
    MedicineInfoSuggestionsTab *suggestions() const { return _suggestions; }
    const Medicine &medicine() const { return _options.medicine; }

    // The Drug Info page's drug: the generic name; without one, the composition up to its
    // first blank.
    static QString drugNameFor(const Medicine &medicine);

    // The card inside the dialog's backdrop: what the doctor sees as the dialog.
    QWidget *card() const { return _card; }

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitToWindow();

    Deps _deps;
    Options _options;
    QWidget *_card = nullptr;
    QStackedWidget *_pages = nullptr;
    QList<QPushButton *> _chips;
    MedicineInfoSuggestionsTab *_suggestions = nullptr;
};

} // namespace orvanta
