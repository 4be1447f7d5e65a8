#include "widgets/clinical/clinical_selected_item_row.h"

#include "widgets/common/material_glyph.h"
#include "widgets/common/remembered_text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QToolButton>

namespace orvanta {

ClinicalSelectedItemRow::ClinicalSelectedItemRow(Options options, QWidget *parent)
    : QWidget(parent), _o(std::move(options))
{
    setObjectName(QStringLiteral("clinicalSelectedItemRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    auto *nameArea = new QWidget(this);
    _nameStack = new QStackedLayout(nameArea);
    _nameLabel = new QLabel(QString::number(_o.index + 1) + QStringLiteral(". ") + _o.name, nameArea);
    _nameLabel->setWordWrap(true);
    _nameLabel->setToolTip(tr("Double-click to edit"));
    _nameLabel->installEventFilter(this);
    _nameField = new QLineEdit(_o.name, nameArea);
    _nameField->setObjectName(QStringLiteral("nameField"));
    _nameField->setMaxLength(500);
    _nameField->installEventFilter(this);
    connect(_nameField, &QLineEdit::returnPressed, this, &ClinicalSelectedItemRow::commitName);
    _nameStack->addWidget(_nameLabel);
    _nameStack->addWidget(_nameField);
    row->addWidget(nameArea, 3);

    RememberedTextField::Options note;
    note.suggestionsFor = [this](const QString &query) {
        return _o.rememberedNotes ? _o.rememberedNotes(_o.name, query) : QStringList{};
    };
    note.onChanged = [this](const QString &text) {
        if (_o.onNoteChanged)
            _o.onNoteChanged(text);
    };
    note.onCommit = [this](const QString &text) {
        if (!text.isEmpty() && !_o.name.trimmed().isEmpty() && _o.rememberNote)
            _o.rememberNote(_o.name, text);
    };
    _note = new RememberedTextField(std::move(note), this);
    _note->setPlaceholderText(tr("Add Note"));
    _note->setMaxLength(500);
    _note->setText(_o.note);
    row->addWidget(_note, 4);

    auto *remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("removeButton"));
    remove->setFixedSize(22, 22);
    remove->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 14, Qt::white));
    remove->setStyleSheet(QStringLiteral("QToolButton{background:#EF4444;border-radius:11px;border:none;}"));
    connect(remove, &QToolButton::clicked, this, [this] {
        if (_o.onRemove)
            _o.onRemove();
    });
    row->addWidget(remove);
}

bool ClinicalSelectedItemRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _nameLabel && event->type() == QEvent::MouseButtonDblClick)
        startEditingName();
    else if (watched == _nameField && event->type() == QEvent::FocusOut && _editing)
        commitName();
    return QWidget::eventFilter(watched, event);
}

void ClinicalSelectedItemRow::startEditingName()
{
    _editing = true;
    _nameField->setText(_o.name);
    _nameStack->setCurrentWidget(_nameField);
    _nameField->setFocus();
}

void ClinicalSelectedItemRow::commitName()
{
    if (!_editing)
        return;
    const QString typed = _nameField->text().trimmed();
    _editing = false;
    _nameStack->setCurrentWidget(_nameLabel);
    if (!typed.isEmpty() && typed != _o.name) {
        if (_o.onRename)
            _o.onRename(typed);
        return;
    }
    _nameField->setText(_o.name);
}

void ClinicalSelectedItemRow::update(const QString &name, const QString &note)
{
    if (note != _o.note && note != _note->text())
        _note->setText(note);
    _o.note = note;
    if (name != _o.name) {
        _o.name = name;
        _nameLabel->setText(QString::number(_o.index + 1) + QStringLiteral(". ") + name);
        if (!_editing)
            _nameField->setText(name);
    }
}

} // namespace orvanta
