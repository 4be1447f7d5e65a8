#include "widgets/medicine_search/medicine_selection_pane.h"

#include "services/medicine_search/medicine_selection.h"
#include "widgets/common/material_glyph.h"
#include "widgets/medicine/pre_medication_picker.h"
#include "widgets/medicine_search/selected_medicine_drag_row.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

MedicineSelectionPane::MedicineSelectionPane(MedicineSelection &selection, EditorFactory factory, QString emptyHint,
                                             QWidget *parent)
    : QWidget(parent), _selection(selection), _factory(std::move(factory))
{
    setObjectName(QStringLiteral("medicine_selection_pane"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _empty = new QLabel(emptyHint, this);
    _empty->setObjectName(QStringLiteral("selection_empty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setStyleSheet(QStringLiteral("color: palette(mid); font-size: 14px;"));
    column->addWidget(_empty, 1);
    _scroll = new QScrollArea(this);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(_scroll);
    _list = new QVBoxLayout(body);
    _list->setContentsMargins(6, 6, 6, 6);
    _list->setSpacing(6);
    _list->addStretch();
    _scroll->setWidget(body);
    column->addWidget(_scroll, 1);
    sync();
}

QWidget *MedicineSelectionPane::editorOf(const QString &id) const
{
    const auto it = _rows.constFind(id);
    return it == _rows.constEnd() ? nullptr : it->editor;
}

MedicineSelectionPane::EditorHandle MedicineSelectionPane::standInEditor(const Medicine &line, int index, bool,
                                                                         EditorHooks hooks, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("medicine_editor_stand_in"));
    frame->setStyleSheet(QStringLiteral("#medicine_editor_stand_in { border: 1px solid palette(mid);"
                                        " border-radius: 8px; background: palette(base); }"));
    auto *row = new QHBoxLayout(frame);
    auto *label = new QLabel(frame);
    const auto text = [line](int i) {
        const QString dose = line.schedulesDisplayString();
        return QStringLiteral("<b>%1. %2 %3</b><br>%4 %5")
            .arg(i + 1)
            .arg(line.type.toHtmlEscaped(), line.name.toHtmlEscaped(), dose.toHtmlEscaped(),
                 line.genericName.toHtmlEscaped());
    };
    label->setText(text(index));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    auto *remove = new QPushButton(QStringLiteral("Remove"), frame);
    remove->setObjectName(QStringLiteral("remove_medicine"));
    QObject::connect(remove, &QPushButton::clicked, frame, [hooks] {
        if (hooks.remove)
            hooks.remove();
    });
    row->addWidget(remove);
    return {frame, [label, text](int i) { label->setText(text(i)); }};
}

void MedicineSelectionPane::sync()
{
    const auto &items = _selection.items();
    QSet<QString> live;
    for (const auto &item : items)
        live.insert(item.id);
    for (auto it = _rows.begin(); it != _rows.end();) {
        const auto *values = _selection.values(it.key());
        if (!live.contains(it.key()) || !values || values->editorGeneration != it->generation) {
            if (it->row)
                it->row->deleteLater();
            it = _rows.erase(it);
        } else {
            ++it;
        }
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto &item = items[i];
        Row &row = _rows[item.id];
        if (!row.row) {
            const auto *values = _selection.values(item.id);
            const Medicine line = _selection.lineOf(item.id).value_or(Medicine());
            const QString id = item.id;
            EditorHooks hooks;
            hooks.changed = [this, id](const Medicine &m) { _selection.lineEdited(id, m); };
            hooks.remove = [this, id] { QTimer::singleShot(0, this, [this, id] { _selection.remove(id); }); };
            hooks.expandedChanged = [this, id](bool on) {
                _selection.setExpanded(on ? std::optional<QString>(id) : std::nullopt);
            };
            const bool expanded = _selection.expandedItemId() == id;
            EditorHandle handle = _factory ? _factory(line, int(i), expanded, hooks, this)
                                           : standInEditor(line, int(i), expanded, hooks, this);
            row.editor = handle.widget;
            row.setIndex = handle.setIndex;
            row.generation = values ? values->editorGeneration : 0;
            QWidget *content = _premed ? withPremedButton(id, handle.widget, row) : handle.widget;
            if (_selection.reorderEnabled()) {
                row.row = new SelectedMedicineDragRow(
                    id, QStringLiteral("%1. %2").arg(i + 1).arg(item.medicine.medicineName),
                    [this](const QString &dragged, const QString &target, bool after) {
                        _selection.move(dragged, target, after);
                    },
                    content, this);
            } else {
                row.row = content;
            }
        }
        _list->removeWidget(row.row);
        _list->insertWidget(int(i), row.row);
        if (row.setIndex)
            row.setIndex(int(i));
    }
    _empty->setVisible(items.isEmpty());
    _scroll->setVisible(!items.isEmpty());
    refreshPremedButtons();
}

void MedicineSelectionPane::setPremedLinkOffered(bool offered)
{
    if (offered == _premed)
        return;
    _premed = offered;
    for (const Row &row : std::as_const(_rows)) {
        if (row.row) {
            row.row->hide();
            row.row->deleteLater();
        }
    }
    _rows.clear();
    sync();
}

QWidget *MedicineSelectionPane::withPremedButton(const QString &id, QWidget *editor, Row &row)
{
    auto *holder = new QWidget(this);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    line->addWidget(editor, 1);
    auto *link = new QToolButton(holder);
    link->setObjectName(QStringLiteral("medicine_premed_link"));
    link->setAutoRaise(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFixedSize(24, 24);
    connect(link, &QToolButton::clicked, this, [this, id] { openPremedPicker(id); });
    line->addWidget(link, 0, Qt::AlignTop);
    row.premed = link;
    return holder;
}

QToolButton *MedicineSelectionPane::premedButtonOf(const QString &id) const
{
    const auto it = _rows.constFind(id);
    return it == _rows.constEnd() ? nullptr : it->premed.data();
}

void MedicineSelectionPane::refreshPremedButtons()
{
    for (auto it = _rows.cbegin(); it != _rows.cend(); ++it) {
        if (!it->premed)
            continue;
        const auto line = _selection.lineOf(it.key());
        const bool linked = line && line->premedForId.has_value();
        it->premed->setIcon(MaterialGlyph::icon(linked ? QStringLiteral("link") : QStringLiteral("add_link"), 16,
                                                linked ? QColor(0xFF1565C0) : QColor(0xFF546E7A)));
        it->premed->setToolTip(linked ? QStringLiteral("Edit premedication link")
                                      : QStringLiteral("Link as premedication"));
        it->premed->setProperty("linked", linked);
    }
}

void MedicineSelectionPane::openPremedPicker(const QString &id)
{
    const auto line = _selection.lineOf(id);
    if (!line)
        return;
    QList<Medicine> candidates;
    for (const auto &item : _selection.items()) {
        const auto other = item.id == id ? std::nullopt : _selection.lineOf(item.id);
        if (other && !other->isNote())
            candidates.append(*other);
    }
    // Opened here rather than awaited: the choice is read as the picker accepts, before it
    // deletes itself.
    auto *picker = new PreMedicationPicker(*line, candidates, false, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &QDialog::accepted, this, [this, picker, id] {
        if (const auto &c = picker->choice())
            _selection.setPremedLink(id, c->forId, c->offsetMinutes, c->relation, c->customText);
    });
    picker->open();
}

void MedicineSelectionPane::scrollToEnd()
{
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            _scroll->verticalScrollBar()->setValue(_scroll->verticalScrollBar()->maximum());
    });
}

} // namespace orvanta
