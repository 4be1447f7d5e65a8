#include "widgets/medicine/medicine_info_similar_tab.h"

#include "services/database/medicine_database_service.h"
#include "widgets/common/busy_spinner.h"
#include "widgets/medicine/medicine_info_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace orvanta {

namespace {

class SimilarRow : public QFrame
{
public:
    SimilarRow(const MedicineData &row, std::function<void(const MedicineData &)> onPick, QWidget *parent)
        : QFrame(parent), _row(row), _onPick(std::move(onPick))
    {
        setObjectName(QStringLiteral("similarRow"));
        setProperty("brand", row.medicineName);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setStyleSheet(QStringLiteral("#similarRow{background:white;}#similarRow:hover{background:#F1F5F9;}"));
        auto *line = new QHBoxLayout(this);
        auto *texts = new QVBoxLayout;
        auto *title = new QLabel(QString(row.medicineName + QLatin1Char(' ') + row.powerStrength).trimmed(), this);
        title->setStyleSheet(QStringLiteral("font-weight:700;color:#0F172A;"));
        texts->addWidget(title);
        auto *meta = new QHBoxLayout;
        if (!row.dosageForm.isEmpty())
            meta->addWidget(medicine_info_style::badge(row.dosageForm, this));
        if (!row.genericName.isEmpty()) {
            auto *g = new QLabel(row.genericName, this);
            g->setStyleSheet(QStringLiteral("color:#64748B;font-size:12px;"));
            meta->addWidget(g, 1);
        }
        meta->addStretch();
        texts->addLayout(meta);
        line->addLayout(texts, 1);
        auto *chevron = new QLabel(QStringLiteral("›"), this);
        chevron->setStyleSheet(QStringLiteral("color:#94A3B8;font-size:18px;"));
        line->addWidget(chevron);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onPick)
            _onPick(_row);
    }

private:
    MedicineData _row;
    std::function<void(const MedicineData &)> _onPick;
};

} // namespace

MedicineInfoSimilarTab::MedicineInfoSimilarTab(MedicineDatabaseService *catalogue, Medicine medicine,
                                               std::function<void(const MedicineData &)> onSimilarSelected,
                                               QWidget *parent)
    : QWidget(parent), _catalogue(catalogue), _medicine(std::move(medicine)),
      _onSimilarSelected(std::move(onSimilarSelected))
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    _filter = new QLineEdit(this);
    _filter->setObjectName(QStringLiteral("similarFilter"));
    _filter->setPlaceholderText(QStringLiteral("Filter by manufacturer or medicine name"));
    _filter->setClearButtonEnabled(true);
    root->addWidget(_filter);
    connect(_filter, &QLineEdit::textChanged, this, [this](const QString &text) { show(filtered(_all, text)); });

    _stack = new QStackedWidget(this);
    auto *spin = new QWidget(_stack);
    (new QVBoxLayout(spin))->addWidget(new BusySpinner(24, 3, QColor(0xFF334155), spin), 0, Qt::AlignCenter);
    _stack->addWidget(spin);
    _empty = new QLabel(_stack);
    _empty->setObjectName(QStringLiteral("similarEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setStyleSheet(QStringLiteral("color:#64748B;"));
    _stack->addWidget(_empty);
    auto *scroll = new QScrollArea(_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _list = new QWidget(scroll);
    _listLayout = new QVBoxLayout(_list);
    _listLayout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(_list);
    _stack->addWidget(scroll);
    root->addWidget(_stack, 1);
    load();
}

MedicineInfoSimilarTab::Groups MedicineInfoSimilarTab::sortedByManufacturer(Groups groups)
{
    std::stable_sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
    });
    return groups;
}

MedicineInfoSimilarTab::Groups MedicineInfoSimilarTab::filtered(const Groups &all, const QString &text)
{
    if (text.isEmpty())
        return all;
    const QString query = text.toLower();
    Groups out;
    for (const auto &[maker, rows] : all) {
        if (maker.toLower().contains(query)) {
            out.append({maker, rows});
            continue;
        }
        std::vector<MedicineData> kept;
        for (const MedicineData &r : rows)
            if (r.medicineName.toLower().contains(query) || r.genericName.toLower().contains(query))
                kept.push_back(r);
        if (!kept.empty())
            out.append({maker, kept});
    }
    return out;
}

QCoro::Task<void> MedicineInfoSimilarTab::load()
{
    QPointer<MedicineInfoSimilarTab> self(this);
    _isLoading = true;
    _stack->setCurrentIndex(0);
    Groups groups;
    if (_catalogue) {
        try {
            groups = co_await _catalogue->getAllSimilarMedicinesByManufacturer(_medicine.name, _medicine.genericName);
        } catch (const std::exception &) {
            groups.clear();
        }
    }
    if (!self)
        co_return;
    _all = sortedByManufacturer(groups);
    _isLoading = false;
    show(filtered(_all, _filter->text()));
}

void MedicineInfoSimilarTab::show(const Groups &groups)
{
    if (_isLoading)
        return;
    while (QLayoutItem *item = _listLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (groups.isEmpty()) {
        _empty->setText(_filter->text().isEmpty() ? QStringLiteral("No similar medicines found")
                                                  : QStringLiteral("No medicine found matching your search"));
        _stack->setCurrentIndex(1);
        return;
    }
    for (const auto &[maker, rows] : groups) {
        auto *card = new QFrame(_list);
        card->setObjectName(QStringLiteral("similarManufacturer"));
        card->setProperty("manufacturer", maker);
        card->setStyleSheet(QStringLiteral("#similarManufacturer{border:1px solid #E2E8F0;border-radius:10px;"
                                           "background:white;}"));
        auto *col = new QVBoxLayout(card);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        auto *head = new QLabel(maker.toUpper(), card);
        head->setStyleSheet(QStringLiteral("background:#F1F5F9;color:#334155;font-weight:700;font-size:11px;"
                                           "padding:6px 10px;border-top-left-radius:10px;border-top-right-radius:10px;"));
        col->addWidget(head);
        for (size_t i = 0; i < rows.size(); ++i) {
            col->addWidget(new SimilarRow(rows[i], _onSimilarSelected, card));
            if (i + 1 < rows.size()) {
                auto *rule = new QFrame(card);
                rule->setFixedHeight(1);
                rule->setStyleSheet(QStringLiteral("background:#EEF2F7;"));
                col->addWidget(rule);
            }
        }
        _listLayout->addWidget(card);
    }
    _listLayout->addStretch();
    _stack->setCurrentIndex(2);
}

MedicineInfoGenericTab::MedicineInfoGenericTab(const Medicine &medicine, QWidget *parent) : QWidget(parent)
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->addWidget(medicine_info_style::sectionLabel(QStringLiteral("COMPOSITION RECORD"), this));
    const QList<QPair<QString, QString>> cards{{QStringLiteral("Generic Name"), medicine.genericName},
                                               {QStringLiteral("Composition"), medicine.composition},
                                               {QStringLiteral("Form / Type"), medicine.type}};
    for (const auto &[label, value] : cards) {
        auto *card = new QFrame(this);
        card->setObjectName(QStringLiteral("genericInfoCard"));
        card->setProperty("label", label);
        card->setStyleSheet(QStringLiteral("#genericInfoCard{background:white;border:1px solid #E2E8F0;border-radius:10px;}"));
        auto *col = new QVBoxLayout(card);
        col->addWidget(medicine_info_style::sectionLabel(label, card));
        auto *v = new QLabel(value.isEmpty() ? QStringLiteral("— Not available —") : value, card);
        v->setObjectName(QStringLiteral("genericInfoValue"));
        v->setWordWrap(true);
        v->setStyleSheet(value.isEmpty() ? QStringLiteral("color:#94A3B8;")
                                         : QStringLiteral("font-family:'SolaimanLipi','Kalpurush','NotoSansBengali',"
                                                          "'HindSiliguri';font-size:15px;font-weight:700;color:#0F172A;"));
        col->addWidget(v);
        root->addWidget(card);
    }
    root->addStretch();
}

} // namespace orvanta
