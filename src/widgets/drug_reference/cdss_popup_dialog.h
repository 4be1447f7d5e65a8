#pragma once
// The decision-support dialog's least form: search the drug catalogue and add one drug to the
// prescription (as its generic or its brand, as the list shows names). Browsing by diagnosis
// comes with the drug reference screens.
//
// Object names: "cdssPopupDialog", "cdssSearch", "cdssResults", "cdssAdd", "cdssFooter".

#include "models/medicine/medicine.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;

namespace orvanta {

class MedicineDatabaseService;

class CdssPopupDialog : public QDialog
{
    Q_OBJECT
public:
    struct Options
    {
        // Receives the chosen drug as a new line.
        std::function<void(const Medicine &)> onAdd;
        bool addGenericName = false;
        QStringList diagnoses;
        std::function<void(const QString &)> toast;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    CdssPopupDialog(MedicineDatabaseService &catalogue, Options options, QWidget *parent = nullptr);

    void search(const QString &text);
    // Adds the result at `row`; nothing for a row that is not there.
    void add(int row);

private:
    MedicineDatabaseService &_catalogue;
    Options _options;
    QLineEdit *_search = nullptr;
    QListWidget *_results = nullptr;
};

} // namespace orvanta
