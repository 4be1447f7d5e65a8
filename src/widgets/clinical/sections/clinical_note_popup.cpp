#include "widgets/clinical/sections/clinical_note_popup.h"

#include "services/clinical/clinical_section_texts.h"
#include "services/config/preferences.h"
#include "widgets/clinical/clinical_detail_solid_header.h"
#include "widgets/common/material_glyph.h"
#include "widgets/text_input/flow_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace orvanta {

QPoint ClinicalNotePopup::placement(const QPoint &anchor, const QSize &screen, int cardHeight)
{
    int left = anchor.x() + kWidth;
    if (anchor.x() + 2 * kWidth > screen.width())
        left = screen.width() - (kWidth + 20);
    int top = anchor.y();
    if (anchor.y() + cardHeight > screen.height())
        top = screen.height() - (cardHeight + 20);
    return {left, std::max(top, 80)};
}

QString ClinicalNotePopup::memoryKey(const QString &prefix, const QString &name)
{
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QStringList ClinicalNotePopup::memory(const Preferences &prefs, const QString &prefix, const QString &name)
{
    return prefs.getStringList(memoryKey(prefix, name)).value_or(QStringList{});
}

QPointer<ClinicalNotePopup> ClinicalNotePopup::open(QWidget *anchor, Preferences &prefs, Options options)
{
    auto *popup = new ClinicalNotePopup(prefs, std::move(options), anchor ? anchor->window() : nullptr);
    const bool shown = anchor && anchor->isVisible();
    // Positions are taken in the window, the way the workspace measures its boxes.
    const QWidget *window = anchor ? anchor->window() : nullptr;
    const QPoint inWindow = shown ? anchor->mapTo(window, QPoint(0, 0)) : QPoint(0, 0);
    const QSize area = window ? window->size() : QSize(1280, 800);
    const int cardHeight = popup->_options.withQueryAndDuration ? 420 : 280;
    const QPoint at = placement(inWindow, area, cardHeight);
    popup->move(window ? window->mapToGlobal(at) : at);
    popup->show();
    popup->_note->setFocus();
    return popup;
}

ClinicalNotePopup::ClinicalNotePopup(Preferences &prefs, Options options, QWidget *parent)
    : QFrame(parent, Qt::Popup), _prefs(prefs), _options(std::move(options))
{
    setObjectName(QStringLiteral("clinicalNotePopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(kWidth);
    if (_options.title.isEmpty())
        _options.title = _options.withQueryAndDuration ? QStringLiteral("Diagnosis") : QStringLiteral("Investigation");
    build();
}

void ClinicalNotePopup::build()
{
    const QString accent = _options.accent.isValid() ? _options.accent.name() : QStringLiteral("#334155");
    setStyleSheet(
        QStringLiteral("#clinicalNotePopup{background:palette(base);border:1px solid #CBD5E1;border-radius:10px;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);

    column->addWidget(new ClinicalDetailSolidHeader(
        QColor(accent), _options.title, QString(), [this] { close(); }, 2, this));

    if (_options.withQueryAndDuration) {
        _query = new QCheckBox(tr("Query — ? will show before name on prescription"), this);
        _query->setObjectName(QStringLiteral("queryBox"));
        _query->setChecked(_options.initial.query);
        _query->setStyleSheet(
            QStringLiteral("QCheckBox{background:#FFF7E6;border-radius:6px;padding:6px;color:#92400E;}"));
        column->addWidget(_query);
        column->addWidget(new QLabel(tr("Duration"), this));
        auto *row = new QHBoxLayout;
        _amount = new QLineEdit(_options.initial.amount, this);
        _amount->setObjectName(QStringLiteral("amountField"));
        _amount->setPlaceholderText(tr("Value"));
        _unit = new QComboBox(this);
        _unit->setObjectName(QStringLiteral("unitBox"));
        _unit->addItems(
            {QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Months"), QStringLiteral("Years")});
        const int at = _unit->findText(_options.initial.unit);
        _unit->setCurrentIndex(at < 0 ? 0 : at);
        row->addWidget(_amount, 2);
        row->addWidget(_unit, 3);
        column->addLayout(row);
    }

    column->addWidget(new QLabel(tr("Note"), this));
    _note = new QPlainTextEdit(_options.initial.note, this);
    _note->setObjectName(QStringLiteral("noteField"));
    _note->setPlaceholderText(tr("Add note..."));
    _note->setFixedHeight(64);
    column->addWidget(_note);

    const QStringList remembered = memory(_prefs, _options.memoryPrefix, _options.title);
    if (!remembered.isEmpty()) {
        auto *chips = new QWidget(this);
        auto *flow = new FlowLayout(chips, 6);
        for (const QString &m : remembered) {
            auto *chip = new QPushButton(m, chips);
            chip->setObjectName(QStringLiteral("memoryChip"));
            chip->setCheckable(true);
            chip->setChecked(m == _options.initial.note.trimmed());
            chip->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;border-radius:6px;padding:2px 8px;}"
                                               "QPushButton:checked{background:%1;color:white;}")
                                    .arg(accent));
            connect(chip, &QPushButton::clicked, this, [this, m] { _note->setPlainText(m); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }

    auto *saveButton = new QPushButton(_options.withQueryAndDuration ? tr("Save") : tr("Save Note"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:white;border-radius:6px;padding:6px;}").arg(accent));
    connect(saveButton, &QPushButton::clicked, this, &ClinicalNotePopup::save);
    column->addWidget(saveButton);
}

void ClinicalNotePopup::save()
{
    Values v;
    v.note = _note->toPlainText().trimmed();
    if (_query)
        v.query = _query->isChecked();
    if (_amount)
        v.amount = _amount->text().trimmed();
    if (_unit)
        v.unit = _unit->currentText();
    if (!v.note.isEmpty()) {
        const QString key = memoryKey(_options.memoryPrefix, _options.title);
        _prefs.setStringList(
            key, ClinicalSectionTexts::rememberNote(memory(_prefs, _options.memoryPrefix, _options.title), v.note));
    }
    if (_options.onSave)
        _options.onSave(v);
    close();
}

} // namespace orvanta
