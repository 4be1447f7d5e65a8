#pragma once
// The "Drug Info" page of the medicine information dialog: one drug's label sections from the
// outside source the doctor picks, newest lookup shown. Only sources that are really queried
// are offered.
//
// Object names: "drugInfoSource" (the menu), "drugInfoRefresh", "drugInfoWaiting",
// "drugInfoFailed", "drugInfoRetry", "drugInfoNothing", "drugInfoTryRxNorm", "drugInfoSection"
// (property "title"), "drugInfoSimilarNote".

#include "models/cdss/drug_information.h"
#include "services/drug_knowledge/drug_information_service.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QComboBox;
class QStackedWidget;
class QVBoxLayout;

namespace orvanta {

class MedicineInfoDrugTab : public QWidget
{
    Q_OBJECT
public:
    // `service` may be null: every lookup then finds nothing.
    MedicineInfoDrugTab(DrugInformationService *service, QString drugName, QWidget *parent = nullptr);

    DrugInfoSource selectedSource() const { return _source; }
    void selectSource(DrugInfoSource source);
    QCoro::Task<void> load();

    // The section texts as shown: bullet paragraphs one per line, others a blank line apart.
    static QString sectionText(const QStringList &paragraphs);

private:
    void showResult(const DrugInformation &info);
    void showNothing();
    void showFailed(const QString &error);

    DrugInformationService *_service;
    QString _drugName;
    DrugInfoSource _source = DrugInfoSource::rxNormEnhanced;
    int _lookup = 0;
    QComboBox *_menu = nullptr;
    QStackedWidget *_stack = nullptr;
    QWidget *_result = nullptr;
    QVBoxLayout *_resultLayout = nullptr;
    QWidget *_failed = nullptr;
    QWidget *_nothing = nullptr;
};

} // namespace orvanta
