#include "widgets/advice/advice_popup.h"

#include "widgets/clinical/popup/clinical_popup.h"
#include "widgets/common/material_glyph.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

AdvicePopup::AdvicePopup(BanglaInputProvider &bangla, QStringList current, Changed onChanged,
                         std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), _selection(std::move(current)), _onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("advicePopup"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#advicePopup{background:white;border-radius:10px;}"
                                 "#advicePopup QLabel{color:#1E293B;}"
                                 "#advicePopup QLineEdit{background:white;color:#1E293B;border:1px solid #CBD5E1;"
                                 "border-radius:6px;padding:4px 8px;}"
                                 "#advicePopup QScrollArea,"
                                 "#advicePopup QScrollArea>QWidget>QWidget{background:transparent;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    auto *head = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Advice"), this);
    title->setStyleSheet(QStringLiteral("font-size:15px;font-weight:700;"));
    head->addWidget(title, 1);
    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("advicePopupClose"));
    close->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 18, QColor(0xFF475569)));
    close->setFlat(true);
    close->setToolTip(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    head->addWidget(close);
    column->addLayout(head);

    auto *entry = new QHBoxLayout;
    _field = new PhoneticAutocompleteField(bangla, this);
    _field->setObjectName(QStringLiteral("advicePopupField"));
    if (auto *edit = qobject_cast<QLineEdit *>(_field->editor()))
        edit->setPlaceholderText(QStringLiteral("Type advice..."));
    entry->addWidget(_field, 1);
    auto *addButton = new QPushButton(QStringLiteral("Add"), this);
    addButton->setObjectName(QStringLiteral("advicePopupAdd"));
    addButton->setCursor(Qt::PointingHandCursor);
    entry->addWidget(addButton);
    column->addLayout(entry);
    connect(addButton, &QPushButton::clicked, this, &AdvicePopup::commitTyped);
    connect(_field, &PhoneticAutocompleteField::submitted, this, &AdvicePopup::commitTyped);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    _rows = new QVBoxLayout(body);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(4);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    rebuild();
}

bool AdvicePopup::add(const QString &text)
{
    const QString line = text.trimmed();
    if (line.isEmpty() || _selection.contains(line))
        return false;
    _selection.append(line);
    rebuild();
    if (_onChanged)
        _onChanged(_selection);
    return true;
}

void AdvicePopup::commitTyped()
{
    if (add(_field->text()))
        _field->setText(QString());
}

void AdvicePopup::remove(int index)
{
    if (index < 0 || index >= _selection.size())
        return;
    _selection.removeAt(index);
    rebuild();
    if (_onChanged)
        _onChanged(_selection);
}

void AdvicePopup::rebuild()
{
    while (QLayoutItem *item = _rows->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (_selection.isEmpty()) {
        auto *empty = new QLabel(QStringLiteral("No advice yet: type one above"), this);
        empty->setObjectName(QStringLiteral("advicePopupEmpty"));
        empty->setStyleSheet(QStringLiteral("color:#94A3B8;font-style:italic;"));
        _rows->addWidget(empty);
    }
    for (int i = 0; i < _selection.size(); ++i) {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("advicePopupRow"));
        row->setProperty("index", i);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *text = new QLabel(QString::number(i + 1) + QStringLiteral(". ") + _selection.at(i), row);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        auto *remove = new QPushButton(row);
        remove->setObjectName(QStringLiteral("advicePopupRemove"));
        remove->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 14, QColor(0xFFDC2626)));
        remove->setFlat(true);
        remove->setToolTip(QStringLiteral("Remove"));
        connect(remove, &QPushButton::clicked, this, [this, i] { this->remove(i); });
        line->addWidget(remove);
        _rows->addWidget(row);
    }
    _rows->addStretch();
}

QPointer<ClinicalPopup> showAdvicePopup(BanglaInputProvider &bangla, AdvicePopupRequest request)
{
    const QPointer<QWidget> anchor(request.anchor);
    const QPointer<QWidget> column(request.column);
    const QPointer<QWidget> footer(request.footer);
    ClinicalPopupOptions options;
    options.layoutBuilder
        = [anchor, column, footer, overMedicines = request.overMedicines]() -> std::optional<ClinicalOverlayLayout> {
        if (!anchor || !anchor->window())
            return std::nullopt;
        QWidget *window = anchor->window();
        const auto box = [window](const QPointer<QWidget> &w) -> std::optional<QRectF> {
            if (!w || !w->isVisible())
                return std::nullopt;
            return QRectF(w->mapTo(window, QPoint(0, 0)), QSizeF(w->size()));
        };
        const QSizeF screen = window->size();
        const std::optional<QRectF> at = box(anchor);
        if (!at)
            return std::nullopt;
        if (overMedicines)
            return ClinicalOverlayLayout::overMedicinesColumn(box(column), box(footer), screen, *at);
        return ClinicalOverlayLayout::overClinicalColumn(box(column), box(footer), screen, at);
    };
    auto builder = [&bangla, current = request.current,
                    onChanged = request.onChanged](const ClinicalPopupBuilderArgs &args) -> QWidget * {
        auto *picker = new AdvicePopup(bangla, current, onChanged, args.onClose);
        // A line typed but not yet added is kept when the popup closes.
        args.registerCommit([picker = QPointer<AdvicePopup>(picker)] {
            if (picker)
                picker->commitTyped();
        });
        return picker;
    };
    return ClinicalPopup::show(request.anchor, builder, std::move(request.onClosed), std::move(options));
}

} // namespace orvanta
