#include "widgets/medicine/medicine_list_advice.h"

#include "services/advice/advice_translation_service.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/text/bangla_input_provider.h"
#include "theme/app_tokens.h"
#include "widgets/advice/advice_popup.h"
#include "widgets/common/material_glyph.h"
#include "widgets/medicine/workspace_scroll.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

MedicineListAdvice::MedicineListAdvice(Deps deps, QWidget *parent) : QWidget(parent), _deps(std::move(deps))
{
    setObjectName(QStringLiteral("medicineListAdvice"));
    if (_deps.translation)
        _languageCode = _deps.translation->savedLanguage().code;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 16, 0, 0);
    col->setSpacing(12);
    auto *header = new QWidget(this);
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    auto *title = new QPushButton(header);
    _title = title;
    title->setObjectName(QStringLiteral("adviceHeader"));
    title->setFixedHeight(28);
    connect(title, &QPushButton::clicked, this, [this] { openAdviceEditor(); });
    line->addWidget(title, 1);
    _translate = new QPushButton(header);
    _translate->setObjectName(QStringLiteral("adviceTranslate"));
    _translate->setIcon(MaterialGlyph::icon(QStringLiteral("translate"), 14, QColor(0xFF1565C0)));
    _translate->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(_translate, &QPushButton::clicked, this, [this] { translate(); });
    // The language is changed from the chip's menu (a long press on touch screens).
    connect(_translate, &QPushButton::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        for (const AdviceLanguage &l : AdviceTranslationService::languages()) {
            QAction *a = menu.addAction(l.nativeName + QStringLiteral("  ·  ") + l.englishName);
            a->setCheckable(true);
            a->setChecked(l.code == _languageCode);
            connect(a, &QAction::triggered, this, [this, code = l.code] {
                setLanguage(code);
                translate();
            });
        }
        menu.exec(_translate->mapToGlobal(at));
    });
    line->addWidget(_translate);
    _undoButton = new QPushButton(QStringLiteral("Undo"), header);
    _undoButton->setObjectName(QStringLiteral("adviceUndo"));
    _undoButton->hide();
    connect(_undoButton, &QPushButton::clicked, this, [this] {
        if (_undo)
            _deps.state.setAdvice(*_undo);
        _undo.reset();
        _undoButton->hide();
    });
    line->addWidget(_undoButton);
    col->addWidget(header);
    auto *rows = new QWidget(this);
    _rows = new QVBoxLayout(rows);
    col->addWidget(rows);
    applySectionLook();
    _deps.look.follow(this, [this] {
        applySectionLook();
        rebuild();
    });
    connect(&_deps.state, &PrescriptionWorkspaceState::adviceChanged, this, &MedicineListAdvice::rebuild);
    rebuild();
}

void MedicineListAdvice::openAdviceEditor()
{
    if (_deps.openAdviceEditor)
        _deps.openAdviceEditor();
    else
        showAdviceOverlay();
}

void MedicineListAdvice::setOverlayOpen(bool open)
{
    _overlayOpen = open;
    layout()->setContentsMargins(0, open ? 0 : 16, 0, 0);
    if (_deps.overlayOpenChanged)
        _deps.overlayOpenChanged(open);
}

void MedicineListAdvice::showAdviceOverlay()
{
    if (_overlayOpen)
        return;
    setOverlayOpen(true);
    // The medicines give way first: the header has moved up once the layout has run.
    QPointer<MedicineListAdvice> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->bringAnchorToTop();
        showAdvicePopup(self->_deps.bangla,
                        {.anchor = self->_title,
                         .overMedicines = true,
                         .current = self->_deps.state.adviceLines(),
                         .onChanged =
                             [self](const QStringList &advice) {
                                 if (self)
                                     self->_deps.state.setAdvice(advice);
                             },
                         .onClosed =
                             [self] {
                                 if (self)
                                     self->setOverlayOpen(false);
                             }});
    });
}

void MedicineListAdvice::bringAnchorToTop()
{
    // The picker follows its anchor while the view scrolls, so it opens without waiting.
    QWidget *anchor = _deps.topAnchor ? _deps.topAnchor.data() : _title;
    if (QScrollArea *view = workspace_scroll::enclosingView(anchor))
        workspace_scroll::animateTo(*view, workspace_scroll::valueShowingAtTop(*view, *anchor), 180);
}

void MedicineListAdvice::applySectionLook()
{
    _title->setText(_deps.look.title(QStringLiteral("advice")));
    _title->setStyleSheet(_deps.look.headerStyleSheet(this));
    _rows->setContentsMargins(_deps.look.contentInsets(QStringLiteral("advice")));
}

QString MedicineListAdvice::languageCode() const { return _languageCode; }

void MedicineListAdvice::setLanguage(const QString &code)
{
    _languageCode = AdviceTranslationService::byCode(code).code;
    if (_deps.translation)
        _deps.translation->saveLanguage(code);
    rebuild();
}

void MedicineListAdvice::rebuild()
{
    if (_editor && _editing)
        _editText = _editor->text();
    while (QLayoutItem *item = _rows->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QStringList &lines = _deps.state.adviceLines();
    const AdviceLanguage language = AdviceTranslationService::byCode(_languageCode);
    _translate->setVisible(!lines.isEmpty() && !_translating);
    _translate->setText(language.nativeName);
    _translate->setToolTip(QStringLiteral("Translate advice to ") + language.nativeName
                           + QStringLiteral(" (long-press to change language)"));
    if (_editing && *_editing >= lines.size())
        _editing.reset();
    if (lines.isEmpty()) {
        if (const auto hint = _deps.look.emptyHint(QStringLiteral("advice"))) {
            auto *h = new QPushButton(*hint, this);
            h->setObjectName(QStringLiteral("adviceHint"));
            h->setFlat(true);
            h->setStyleSheet(QStringLiteral("font-style:italic;color:#9E9E9E;text-align:left;"));
            connect(h, &QPushButton::clicked, this, [this] { openAdviceEditor(); });
            _rows->addWidget(h);
        }
        return;
    }
    for (int i = 0; i < lines.size(); ++i)
        _rows->addWidget(_editing == i ? editingRow(i) : displayRow(i, lines.at(i)));
}

QWidget *MedicineListAdvice::displayRow(int index, const QString &text)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("adviceRow"));
    row->setProperty("index", index);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QString::number(index + 1) + QStringLiteral(". ") + text, row);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-family:'SolaimanLipi','Kalpurush','NotoSansBengali','HindSiliguri';"
                                        "font-size:15px;font-weight:600;color:%1;")
                             .arg(AppTokensX::tokens(this).ink.name()));
    line->addWidget(label, 1);
    auto *edit = new QToolButton(row);
    edit->setObjectName(QStringLiteral("adviceEdit"));
    edit->setIcon(MaterialGlyph::icon(QStringLiteral("edit"), 14, QColor(0xFF475569)));
    edit->setAutoRaise(true);
    connect(edit, &QToolButton::clicked, this, [this, index] { startEditing(index); });
    auto *remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("adviceRemove"));
    remove->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 14, QColor(0xFFDC2626)));
    remove->setAutoRaise(true);
    connect(remove, &QToolButton::clicked, this, [this, index] { removeLine(index); });
    line->addWidget(edit);
    line->addWidget(remove);
    return row;
}

QWidget *MedicineListAdvice::editingRow(int index)
{
    auto *row = new QFrame(this);
    row->setObjectName(QStringLiteral("adviceEditingRow"));
    row->setStyleSheet(QStringLiteral("#adviceEditingRow{border:2px solid #38BDF8;border-radius:8px;}"));
    auto *col = new QVBoxLayout(row);
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QString::number(index + 1) + QLatin1Char('.'), row));
    PhoneticAutocompleteField::Options options;
    options.maxLines = 6;
    auto *field = new PhoneticAutocompleteField(_deps.bangla, options, row);
    field->setObjectName(QStringLiteral("adviceEditor"));
    field->setText(_editText);
    _editor = field;
    line->addWidget(field, 1);
    col->addLayout(line);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), row);
    cancel->setObjectName(QStringLiteral("adviceCancel"));
    connect(cancel, &QPushButton::clicked, this, &MedicineListAdvice::cancelEditing);
    auto *save = new QPushButton(QStringLiteral("Save"), row);
    save->setObjectName(QStringLiteral("adviceSave"));
    connect(save, &QPushButton::clicked, this, &MedicineListAdvice::saveEditing);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    col->addLayout(buttons);
    return row;
}

void MedicineListAdvice::startEditing(int index)
{
    const QStringList &lines = _deps.state.adviceLines();
    if (index < 0 || index >= lines.size())
        return;
    _editing = index;
    _editText = lines.at(index);
    rebuild();
    if (_editor)
        _editor->editor()->setFocus();
}

void MedicineListAdvice::saveEditing()
{
    if (!_editing || !_editor)
        return;
    const QString text = _editor->text().trimmed();
    if (text.isEmpty()) {
        if (_deps.toast)
            _deps.toast(QStringLiteral("An empty advice line is not saved: write it, or remove the line."));
        return;
    }
    QStringList lines = _deps.state.adviceLines();
    if (*_editing >= lines.size())
        return;
    lines[*_editing] = text;
    _editing.reset();
    _editText.clear();
    _deps.state.setAdvice(lines);
}

void MedicineListAdvice::cancelEditing()
{
    _editing.reset();
    _editText.clear();
    rebuild();
}

void MedicineListAdvice::removeLine(int index)
{
    QStringList lines = _deps.state.adviceLines();
    if (index < 0 || index >= lines.size())
        return;
    if (_editing == index) {
        _editing.reset();
        _editText.clear();
    } else if (_editing && *_editing > index) {
        if (_editor)
            _editText = _editor->text();
        _editing = *_editing - 1;
    }
    lines.removeAt(index);
    _deps.state.setAdvice(lines);
}

QCoro::Task<void> MedicineListAdvice::translate()
{
    const QStringList snapshot = _deps.state.adviceLines();
    if (_translating || snapshot.isEmpty() || !_deps.translation)
        co_return;
    QPointer<MedicineListAdvice> self(this);
    const AdviceLanguage language = AdviceTranslationService::byCode(_languageCode);
    _translating = true;
    rebuild();
    const auto result = co_await _deps.translation->translateLines(snapshot, language);
    if (!self)
        co_return;
    _translating = false;
    if (!result) {
        rebuild();
        if (_deps.toast)
            _deps.toast(QStringLiteral("Could not translate advice to ") + language.nativeName
                        + QStringLiteral(" — check your AI connection or internet."));
        co_return;
    }
    _undo = snapshot;
    _undoButton->show();
    _deps.state.setAdvice(*result);
    if (_deps.toast)
        _deps.toast(QStringLiteral("Advice translated to ") + language.nativeName + QLatin1Char('.'));
}

} // namespace orvanta
