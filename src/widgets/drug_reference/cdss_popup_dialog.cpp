#include "widgets/drug_reference/cdss_popup_dialog.h"

#include "services/database/medicine_database_service.h"
#include "services/medicine/dosage_form_resolver.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
constexpr int kRowRole = Qt::UserRole + 1;
}

CdssPopupDialog::CdssPopupDialog(MedicineDatabaseService &catalogue, Options options, QWidget *parent)
    : QDialog(parent), _catalogue(catalogue), _options(std::move(options))
{
    setObjectName(QStringLiteral("cdssPopupDialog"));
    setWindowTitle(QStringLiteral("Clinical Decision Support"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *col = new QVBoxLayout(this);
    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("cdssSearch"));
    _search->setPlaceholderText(QStringLiteral("Search a drug by brand or generic name"));
    col->addWidget(_search);
    _results = new QListWidget(this);
    _results->setObjectName(QStringLiteral("cdssResults"));
    col->addWidget(_results, 1);
    auto *add = new QPushButton(QStringLiteral("Add"), this);
    add->setObjectName(QStringLiteral("cdssAdd"));
    col->addWidget(add, 0, Qt::AlignRight);
    auto *footer = new QLabel(_options.addGenericName ? QStringLiteral("Generic name will be added")
                                                      : QStringLiteral("Brand name will be added"),
                              this);
    footer->setObjectName(QStringLiteral("cdssFooter"));
    footer->setStyleSheet(QStringLiteral("color:#64748B;font-size:11px;"));
    col->addWidget(footer);
    connect(_search, &QLineEdit::textChanged, this, &CdssPopupDialog::search);
    connect(add, &QPushButton::clicked, this, [this] { this->add(_results->currentRow()); });
    connect(_results, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { this->add(_results->row(item)); });
    resize(520, 480);
}

void CdssPopupDialog::search(const QString &text)
{
    _results->clear();
    for (const MedicineData &row : _catalogue.searchUnified(text.trimmed())) {
        auto *item = new QListWidgetItem(QString(row.dosageForm + QLatin1Char(' ') + row.medicineName + QLatin1Char(' ')
                                                 + row.powerStrength + QStringLiteral(" — ") + row.genericName)
                                             .trimmed(),
                                         _results);
        item->setData(kRowRole, QVariant::fromValue(QStringList{row.dosageForm, row.medicineName, row.genericName,
                                                                row.powerStrength, row.company}));
    }
    if (_results->count() > 0)
        _results->setCurrentRow(0);
}

void CdssPopupDialog::add(int row)
{
    QListWidgetItem *item = _results->item(row);
    if (!item)
        return;
    const QStringList f = item->data(kRowRole).toStringList();
    Medicine m;
    m.id = QString::number(_options.clock().toMSecsSinceEpoch());
    const QString form = DosageFormResolver::resolve(f.at(0), f.at(2), f.at(1));
    m.type = form.isEmpty() ? QStringLiteral("Tab.") : form;
    const QString brand = QString(f.at(1) + QLatin1Char(' ') + f.at(3)).trimmed();
    m.name = _options.addGenericName && !f.at(2).isEmpty() ? f.at(2) : brand;
    m.genericName = f.at(2);
    m.composition = f.at(4);
    if (_options.onAdd)
        _options.onAdd(m);
    if (_options.toast)
        _options.toast(QStringLiteral("✅ ") + m.name + QStringLiteral(" added to prescription"));
    close();
}

} // namespace orvanta
