#include "widgets/clinical/sections/examination_quick_search.h"

#include "models/examination/custom_exam_item_block.h"
#include "services/prescription/prescription_workspace_state.h"
#include "widgets/clinical/sections/clinical_item_row.h"
#include "widgets/clinical/sections/clinical_picker_launcher.h"
#include "widgets/clinical/sections/examination_section_view.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {
QList<CustomExamItem> itemsOf(const PrescriptionWorkspaceState &state)
{
    const auto &data = state.clinicalData().examinationData;
    return data ? CustomExamItemBlock::loadFromExamination(data->value(QStringLiteral("examination")).toMap())
                : QList<CustomExamItem>{};
}
} // namespace

ExaminationQuickSearch::ExaminationQuickSearch(PrescriptionWorkspaceState &state, const ExamSearchCatalogue *catalogue,
                                               const QColor &accent, QWidget *parent)
    : QWidget(parent), _state(state), _catalogue(catalogue), _accent(accent)
{
    setObjectName(QStringLiteral("examinationQuickSearch"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);
    _field = new QLineEdit(this);
    _field->setObjectName(QStringLiteral("customExamSearch"));
    _field->setPlaceholderText(tr("Search or type examination…"));
    _field->setClearButtonEnabled(true);
    column->addWidget(_field);
    _matches = new QListWidget(this);
    _matches->setObjectName(QStringLiteral("customExamMatches"));
    _matches->setMaximumHeight(248);
    _matches->hide();
    column->addWidget(_matches);
    _items = new QWidget(this);
    _itemsLayout = new QVBoxLayout(_items);
    _itemsLayout->setContentsMargins(0, 0, 0, 0);
    _itemsLayout->setSpacing(2);
    column->addWidget(_items);

    _debounce = new QTimer(this);
    _debounce->setSingleShot(true);
    _debounce->setInterval(kDebounceMs);
    connect(_debounce, &QTimer::timeout, this, &ExaminationQuickSearch::recompute);
    connect(_field, &QLineEdit::textChanged, this, &ExaminationQuickSearch::onQueryChanged);
    connect(_field, &QLineEdit::returnPressed, this, [this] {
        const QString typed = _field->text().trimmed();
        if (!typed.isEmpty())
            add(typed);
    });
    connect(_matches, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { add(item->data(Qt::UserRole).toString()); });
    refresh();
}

void ExaminationQuickSearch::onQueryChanged(const QString &text)
{
    const bool hadQuery = !_query.trimmed().isEmpty();
    _query = text;
    _debounce->stop();
    if (text.trimmed().isEmpty()) {
        _matches->clear();
        _matches->hide();
        return;
    }
    if (hadQuery)
        _debounce->start();
    else
        recompute(); // the first character searches at once
}

void ExaminationQuickSearch::recompute()
{
    _matches->clear();
    const QString q = _query.trimmed();
    if (q.isEmpty() || !_catalogue) {
        _matches->hide();
        return;
    }
    QSet<QString> exclude;
    for (const CustomExamItem &i : itemsOf(_state))
        exclude.insert(i.name.toLower());
    for (const ExamSearchEntry &e : _catalogue->search(q, exclude)) {
        const QString subtitle
            = e.systemLabel + QStringLiteral(" · ") + (e.finding ? e.fieldLabel : QStringLiteral("Section"));
        auto *row = new QListWidgetItem((e.finding ? QStringLiteral("＋ ") : QStringLiteral("▸ ")) + e.label
                                        + QLatin1Char('\n') + subtitle);
        row->setData(Qt::UserRole, e.label);
        _matches->addItem(row);
    }
    _matches->setVisible(_matches->count() > 0);
}

void ExaminationQuickSearch::add(const QString &name)
{
    _debounce->stop();
    QList<CustomExamItem> items = itemsOf(_state);
    const bool known = std::any_of(items.begin(), items.end(), [&](const CustomExamItem &i) {
        return i.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    _field->clear();
    if (known)
        return;
    items << CustomExamItem{name, {}};
    save(items);
    _field->setFocus();
}

void ExaminationQuickSearch::save(const QList<CustomExamItem> &items)
{
    QString preview;
    _state.editClinicalData(QStringLiteral("examination"), [&](ClinicalData &d) {
        // Without a record the shown text goes in front of the items block: it is not lost.
        const QString before = d.examinationData ? d.examinationData->value(QStringLiteral("preview")).toString()
                                                 : ExaminationSectionView::display(_state);
        QVariantMap record = d.examinationData.value_or(QVariantMap{});
        QVariantMap exam = record.value(QStringLiteral("examination")).toMap();
        CustomExamItemBlock::writeToExamination(exam, items);
        record.insert(QStringLiteral("examination"), exam);
        preview = CustomExamItemBlock::mergePreview(before, items);
        record.insert(QStringLiteral("preview"), preview);
        d.examinationData = record;
    });
    _state.updateClinicalText(QStringLiteral("examination"), preview);
}

QStringList ExaminationQuickSearch::itemLabels() const
{
    QStringList out;
    for (const CustomExamItem &i : itemsOf(_state))
        out << i.displayLabel();
    return out;
}

void ExaminationQuickSearch::refresh()
{
    while (QLayoutItem *it = _itemsLayout->takeAt(0)) {
        if (QWidget *w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    const QList<CustomExamItem> items = itemsOf(_state);
    const bool listedInText = ExaminationSectionView::display(_state).contains(QStringLiteral("Custom Examination:"));
    _items->setVisible(!items.isEmpty() && !listedInText);
    for (int i = 0; i < items.size(); ++i) {
        ClinicalItemRow::Actions actions;
        actions.onRemove = [this, i] {
            QList<CustomExamItem> now = itemsOf(_state);
            if (i < now.size()) {
                now.removeAt(i);
                save(now);
            }
        };
        _itemsLayout->addWidget(new ClinicalItemRow(items[i].displayLabel(), _accent, std::move(actions), _items));
    }
}

} // namespace orvanta
