#include "widgets/medicine/medicine_card.h"

#include "models/medicine/medicine_card_texts.h"
#include "models/medicine/schedule_print_formatter.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "services/medicine/medicine_line_rows.h"
#include "services/medicine/medicine_list_display_settings.h"
#include "services/print/clinical_list_marker_cache.h"
#include "theme/app_tokens.h"
#include "widgets/common/material_glyph.h"
#include "widgets/medicine/medicine_card_parts.h"
#include "widgets/medicine/medicine_edit_component.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace orvanta {

namespace texts = medicine_card_texts;

namespace {

const QString kBanglaFamilies = QStringLiteral("'SolaimanLipi','Kalpurush','NotoSansBengali','HindSiliguri'");

QString css(const QColor &c) { return c.name(QColor::HexArgb); }

QToolButton *action(const QString &glyph, const QString &tip, const QString &name, const QColor &color, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(MaterialGlyph::icon(glyph, 16, color));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(24, 24);
    return b;
}

// A label that reports a press.
class PressLabel : public QLabel
{
public:
    PressLabel(const QString &text, QWidget *parent, std::function<void()> onPress)
        : QLabel(text, parent), _onPress(std::move(onPress))
    {}

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onPress)
            _onPress();
    }

private:
    std::function<void()> _onPress;
};

QLabel *plain(const QString &text, const QString &name, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setStyleSheet(style);
    return l;
}

} // namespace

MedicineCard::MedicineCard(Deps deps, Inputs inputs, Hooks hooks, QWidget *parent)
    : QFrame(parent), _deps(std::move(deps)), _inputs(std::move(inputs)), _hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("medicineCard"));
    setAccessibleName(QStringLiteral("ওষুধ সম্পাদনা করুন / Edit medicine"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (_deps.markers)
        connect(_deps.markers, &ClinicalListMarkerCache::changed, this, &MedicineCard::rebuild);
    rebuild();
}

MedicineEditComponent *MedicineCard::editor() const { return _editor; }

void MedicineCard::setInputs(Inputs inputs)
{
    const bool wasEditing = _inputs.isEditing && !_inputs.medicine.isNote();
    const bool sameLine = inputs.medicine.id == _inputs.medicine.id;
    const bool sameNoteStyle = inputs.medicine.noteStyle == _inputs.medicine.noteStyle;
    _inputs = std::move(inputs);
    // The editor keeps its phases for the same line; the note field keeps the doctor's typing.
    if (wasEditing && _inputs.isEditing && sameLine && _editor) {
        _editor->setMedicine(_inputs.medicine);
        _editor->setIndex(_inputs.index);
        return;
    }
    if (_inputs.medicine.isNote() && _noteField && sameLine && sameNoteStyle) {
        if (_noteField->text().trimmed() != _inputs.medicine.name && !_noteField->editor()->hasFocus())
            _noteField->setText(_inputs.medicine.name);
        return;
    }
    rebuild();
}

void MedicineCard::rebuild()
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (_body) {
        column->removeWidget(_body);
        _body->deleteLater();
    }
    _body = new QWidget(this);
    auto *inner = new QVBoxLayout(_body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(2);
    if (_inputs.medicine.isNote())
        buildNote(inner);
    else if (_inputs.isEditing && _deps.editor)
        buildEditor(inner);
    else
        buildDisplay(inner);
    column->addWidget(_body);
}

// ---- instruction lines ------------------------------------------------------------------

void MedicineCard::buildNote(QVBoxLayout *column)
{
    const AppTokens t = AppTokensX::tokens(this);
    const bool header = _inputs.medicine.noteStyle == QLatin1String("header");
    auto *row = new QWidget(_body);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(header ? 10 : 26, header ? 6 : 2, 10, 2);
    PhoneticAutocompleteField::Options options;
    options.overlayWidth = 260;
    options.borderless = true;
    auto *field = new PhoneticAutocompleteField(_deps.bangla, options, row);
    field->setObjectName(QStringLiteral("noteField"));
    field->setText(_inputs.medicine.name);
    field->editor()->setStyleSheet(
        QStringLiteral("font-family:%1;font-size:%2px;font-weight:%3;color:%4;background:transparent;border:none;")
            .arg(kBanglaFamilies)
            .arg(header ? 13 : 12.5)
            .arg(header ? 700 : 500)
            .arg(css(header ? t.accent : t.ink)));
    if (auto *edit = qobject_cast<QLineEdit *>(field->editor()))
        edit->setPlaceholderText(QStringLiteral("নির্দেশনা লিখুন / Write an instruction…"));
    connect(field, &PhoneticAutocompleteField::changed, this, &MedicineCard::commitNote);
    connect(field, &PhoneticAutocompleteField::editingComplete, this, [this, field] { commitNote(field->text()); });
    _noteField = field;
    line->addWidget(field, 1);
    auto *style = action(header ? QStringLiteral("title") : QStringLiteral("notes"),
                         header ? QStringLiteral("Section heading — switch to plain line")
                                : QStringLiteral("Plain line — switch to section heading"),
                         QStringLiteral("noteStyle"), t.inkSoft, row);
    connect(style, &QToolButton::clicked, this, &MedicineCard::toggleNoteStyle);
    auto *remove = action(QStringLiteral("close"), QStringLiteral("Remove instruction line"), QStringLiteral("noteRemove"),
                          t.danger, row);
    connect(remove, &QToolButton::clicked, this, [this] {
        if (_hooks.onRemove)
            _hooks.onRemove(_inputs.medicine.id);
    });
    line->addWidget(style);
    line->addWidget(remove);
    column->addWidget(row);
}

void MedicineCard::commitNote(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == _inputs.medicine.name || !_hooks.onUpdate)
        return;
    _hooks.onUpdate(_inputs.medicine.id, _inputs.medicine.copyWith({.name = trimmed}));
}

void MedicineCard::toggleNoteStyle()
{
    const QString text = _noteField ? _noteField->text().trimmed() : _inputs.medicine.name;
    const QString next = _inputs.medicine.noteStyle == QLatin1String("header") ? QStringLiteral("plain")
                                                                               : QStringLiteral("header");
    if (_hooks.onUpdate)
        _hooks.onUpdate(_inputs.medicine.id, _inputs.medicine.copyWith({.name = text, .noteStyle = next}));
}

// ---- the inline editor ------------------------------------------------------------------

void MedicineCard::buildEditor(QVBoxLayout *column)
{
    if (_inputs.medicine.premedForId)
        column->addWidget(premedChip());
    const QString id = _inputs.medicine.id;
    MedicineEditComponent::Hooks hooks;
    // The editor keeps the line's link, note fields and repeat cycle; its lines go to the list.
    hooks.onMedicineChanged = [this, id](const Medicine &line) {
        if (_hooks.onUpdate)
            _hooks.onUpdate(id, line);
    };
    hooks.onRemove = [this, id] {
        if (_hooks.onRemove)
            _hooks.onRemove(id);
    };
    hooks.onExpandedChanged = [this](bool expanded) {
        if (!expanded && _hooks.onEditingChanged)
            _hooks.onEditingChanged(false);
    };
    hooks.openInfoDialog = [this](MedicineEditComponent &editor) {
        if (_deps.openInfoDialog)
            _deps.openInfoDialog(*this, editor.medicine(), &editor);
    };
    _editor = new MedicineEditComponent(*_deps.editor, {_inputs.medicine, _inputs.index, false, true}, hooks, _body);
    column->addWidget(_editor);
}

// ---- the display form -------------------------------------------------------------------

void MedicineCard::buildDisplay(QVBoxLayout *column)
{
    const AppTokens t = AppTokensX::tokens(this);
    setStyleSheet(QStringLiteral("#medicineCard{background:%1;border-radius:8px;}")
                      .arg(css(_hovered ? QColor(0xFFEFF6FF) : t.surface)));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QWidget(_body);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 4, 6);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(nameLine());
    if (_inputs.medicine.premedForId)
        texts->addWidget(premedChip());
    texts->addWidget(connectedRows());
    line->addLayout(texts, 1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(0);
    if (!_inputs.medicine.name.isEmpty()) {
        auto *options = action(QStringLiteral("menu"), QStringLiteral("Medicine options"), QStringLiteral("cardOptions"),
                               t.inkSoft, row);
        connect(options, &QToolButton::clicked, this, [this] {
            if (_deps.openInfoDialog)
                _deps.openInfoDialog(*this, _inputs.medicine, nullptr);
        });
        actions->addWidget(options);
    }
    const bool linked = _inputs.medicine.premedForId.has_value();
    auto *link = action(linked ? QStringLiteral("link") : QStringLiteral("add_link"),
                        linked ? QStringLiteral("Edit premedication link") : QStringLiteral("Link as premedication"),
                        QStringLiteral("cardLink"), linked ? t.accent : t.inkSoft, row);
    connect(link, &QToolButton::clicked, this, [this] {
        if (_deps.openPremedPicker)
            _deps.openPremedPicker(*this, _inputs.medicine);
    });
    auto *remove = action(QStringLiteral("close"), QStringLiteral("Remove"), QStringLiteral("cardRemove"), t.danger, row);
    connect(remove, &QToolButton::clicked, this, [this] {
        if (_hooks.onRemove)
            _hooks.onRemove(_inputs.medicine.id);
    });
    actions->addWidget(link);
    actions->addWidget(remove);
    line->addLayout(actions);
    line->setAlignment(actions, Qt::AlignTop);
    column->addWidget(row);
}

QWidget *MedicineCard::nameLine()
{
    const AppTokens t = AppTokensX::tokens(this);
    const Medicine &m = _inputs.medicine;
    auto *w = new QWidget(_body);
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    const QColor prefix = lerpColor(t.ink, t.inkSoft, 0.4);
    QString html = QStringLiteral("<span style='color:%1'>%2. </span><span style='color:%1;font-size:11px'>%3 </span>")
                       .arg(css(t.inkSoft))
                       .arg(_inputs.index + 1)
                       .arg(m.type.toHtmlEscaped());
    const QString name = MedicineListDisplaySettings::primaryName(m, _inputs.preferGenericName, _inputs.showGenericSubtitle);
    html += QStringLiteral("<b style='color:%1'>%2</b>")
                .arg(css(m.name.isEmpty() ? t.inkMuted : t.ink), name.toHtmlEscaped());
    if (const auto sub = MedicineListDisplaySettings::subtitleParenthetical(m, _inputs.preferGenericName,
                                                                              _inputs.showGenericSubtitle))
        html += QStringLiteral("<span style='color:%1;font-size:11px;%2'> (%3)</span>")
                    .arg(css(t.inkSoft), _inputs.preferGenericName ? QString() : QStringLiteral("font-style:italic;"),
                         sub->toHtmlEscaped());
    for (const Medicine &c : m.combinedMedicines)
        html += QStringLiteral("<span style='color:%1'> + </span><span style='color:%2'>%3</span>")
                    .arg(css(prefix), css(t.ink), QString(c.type + QLatin1Char(' ') + c.name).toHtmlEscaped());
    auto *label = plain(html, QStringLiteral("cardName"), QString(), w);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setProperty("plainName", name);
    line->addWidget(label, 1);
    if (_inputs.isContraindicated) {
        auto *chip = plain(QStringLiteral("C"), QStringLiteral("contraChip"),
                           QStringLiteral("background:#B71C1C;color:white;font-weight:700;border-radius:4px;padding:0 4px;"),
                           w);
        chip->setToolTip(QStringLiteral("Contraindicated for this patient — see Contraindicated chip above"));
        line->addWidget(chip);
    }
    if (_inputs.interactionSeverity)
        line->addWidget(new MedicineCardInteractionBadge(*_inputs.interactionSeverity, _inputs.hasFreshInteraction,
                                                         _hooks.onInteractionTap, w));
    if (_inputs.duplicateSeverity && *_inputs.duplicateSeverity != DuplicateSeverity::none)
        line->addWidget(new MedicineCardDuplicateBadge(*_inputs.duplicateSeverity, _hooks.onDuplicateTap, w));
    return w;
}

QString MedicineCard::premedChipText(const Medicine &line, const QList<Medicine> &candidates)
{
    if (line.premedCustomText && !line.premedCustomText->isEmpty())
        return *line.premedCustomText;
    QString target = QStringLiteral("unknown");
    for (const Medicine &c : candidates)
        if (line.premedForId && c.id == *line.premedForId) {
            target = c.genericName.isEmpty() ? c.name : c.genericName;
            break;
        }
    const QString relation = line.premedRelation == QLatin1String("after")  ? QStringLiteral("after")
                           : line.premedRelation == QLatin1String("with") ? QStringLiteral("with")
                                                                          : QStringLiteral("before");
    const QString offset = line.premedOffsetDisplay();
    return QStringLiteral("Premed: ") + (offset.isEmpty() ? QString() : offset + QLatin1Char(' ')) + relation
        + QLatin1Char(' ') + target;
}

QWidget *MedicineCard::premedChip()
{
    const AppTokens t = AppTokensX::tokens(this);
    auto *chip = new PressLabel(premedChipText(_inputs.medicine, _inputs.premedCandidates), _body, [this] {
        if (_deps.openPremedPicker)
            _deps.openPremedPicker(*this, _inputs.medicine);
    });
    chip->setObjectName(QStringLiteral("premedChip"));
    chip->setCursor(Qt::PointingHandCursor);
    QColor tint = t.accent;
    tint.setAlphaF(0.1);
    chip->setStyleSheet(QStringLiteral("QLabel{font-size:10px;font-weight:600;font-style:italic;color:%1;background:%2;"
                                       "border:1px solid %1;border-radius:6px;padding:1px 6px;}")
                            .arg(css(t.accent), css(tint)));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

QWidget *MedicineCard::connectedRows()
{
    const AppTokens t = AppTokensX::tokens(this);
    const Medicine &m = _inputs.medicine;
    const QColor prefix = lerpColor(t.ink, t.inkSoft, 0.4);
    auto *w = new QWidget(_body);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(16, 0, 0, 0);
    col->setSpacing(2);
    const QString advice = m.advice.trimmed();
    const texts::DurationSource duration{m.schedules, m.dosage, texts::parseDuration(m.duration), m.interval,
                                         m.tillNumber, m.tillUnit.isEmpty() ? QStringLiteral("Days") : m.tillUnit};
    const QString doseStyle = QStringLiteral("font-family:%1;font-weight:800;color:%2;").arg(kBanglaFamilies, css(t.ink));

    if (!m.schedules.isEmpty()) {
        const QStringList doses = SchedulePrintFormatter::formatDoseLines(m.schedules, m.repeatCycleCount,
                                                                          m.repeatCycleUntilUnit, m.repeatCycleUntilValue);
        const QStringList durations = SchedulePrintFormatter::formatDurationLines(
            m.schedules, m.repeatCycleCount, m.repeatCycleUntilUnit, m.repeatCycleUntilValue);
        if (!doses.isEmpty()) {
            for (int i = 0; i < doses.size(); ++i) {
                const QString d = i < durations.size() ? durations.at(i)
                                : i == 0            ? texts::durationForDisplay(duration)
                                                    : QString();
                col->addWidget(connectedRow(i == 0 ? advice : QString(), d,
                                            plain(doses.at(i), QStringLiteral("doseText"), doseStyle, w)));
            }
            return w;
        }
    }
    auto *dose = new QWidget(w);
    auto *doseCol = new QVBoxLayout(dose);
    doseCol->setContentsMargins(0, 0, 0, 0);
    doseCol->setSpacing(1);
    const QString prefixStyle = QStringLiteral("font-family:%1;font-weight:700;color:%2;").arg(kBanglaFamilies, css(prefix));
    for (const texts::DoseRow &r : texts::doseRows(m.type, m.dosage)) {
        auto *rowWidget = new QWidget(dose);
        auto *rowLine = new QHBoxLayout(rowWidget);
        rowLine->setContentsMargins(0, 0, 0, 0);
        rowLine->setSpacing(0);
        if (r.then)
            rowLine->addWidget(plain(QStringLiteral("তারপর "), QStringLiteral("thenPrefix"), prefixStyle, rowWidget));
        if (r.counted)
            rowLine->addWidget(new MedicineCardDoseCounts(r.codes, r.unit, t.ink, prefix, rowWidget));
        else
            rowLine->addWidget(plain(r.text, QStringLiteral("doseText"), prefixStyle, rowWidget));
        rowLine->addStretch();
        rowWidget->setProperty("text", texts::rowText(r));
        rowWidget->setObjectName(QStringLiteral("doseLine"));
        doseCol->addWidget(rowWidget);
    }
    if (!m.route.isEmpty() && m.type.toLower().contains(QLatin1String("inj")))
        doseCol->addWidget(plain(QLatin1Char('(') + m.route + QLatin1Char(')'), QStringLiteral("routeLine"), prefixStyle, dose));
    if (!m.interval.isEmpty() && texts::isTopicalForm(m.type))
        doseCol->addWidget(plain(QLatin1Char('(') + m.interval + QLatin1Char(')'), QStringLiteral("intervalLine"), prefixStyle, dose));
    col->addWidget(connectedRow(advice, texts::durationForDisplay(duration), dose));
    return w;
}

QWidget *MedicineCard::connectedRow(const QString &advice, const QString &duration, QWidget *dose)
{
    const AppTokens t = AppTokensX::tokens(this);
    const QColor leaderColour = lerpColor(t.inkMuted, t.inkSoft, 0.35);
    const MedicineFieldGapSettings gaps = _deps.markers ? _deps.markers->medicineFieldGaps() : MedicineFieldGapSettings{};
    const bool leaders = _deps.markers ? _deps.markers->showMedicineFieldLeader() : true;
    const bool showAdvice = !advice.trimmed().isEmpty();
    const bool showDuration = !duration.trimmed().isEmpty();
    auto *row = new QWidget(_body);
    row->setObjectName(QStringLiteral("doseRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    dose->setParent(row);
    line->addWidget(dose, 0, Qt::AlignTop);
    const QString textStyle = QStringLiteral("font-family:%1;font-weight:700;color:%2;").arg(kBanglaFamilies, css(t.ink));
    if (showAdvice || showDuration) {
        line->addSpacing(int(gaps.afterDosage()));
        if (leaders)
            line->addWidget(new MedicineFieldLeader(_deps.markers, leaderColour, std::nullopt, row), 1, Qt::AlignVCenter);
    }
    if (showAdvice) {
        auto *a = plain(advice.trimmed(), QStringLiteral("adviceText"), textStyle, row);
        a->setWordWrap(true);
        a->setMaximumWidth(280);
        line->addWidget(a, 0, Qt::AlignTop);
    }
    if (showAdvice && showDuration) {
        line->addSpacing(int(gaps.afterAdvice()));
        if (leaders)
            line->addWidget(new MedicineFieldLeader(_deps.markers, leaderColour, std::nullopt, row), 1, Qt::AlignVCenter);
    }
    if (showDuration) {
        auto *d = plain(duration, QStringLiteral("durationText"), textStyle, row);
        d->setAlignment(Qt::AlignRight | Qt::AlignTop);
        line->addWidget(d, 0, Qt::AlignTop);
    }
    if (!leaders)
        line->addStretch();
    return row;
}

// ---- actions ----------------------------------------------------------------------------

void MedicineCard::applyProtocol(const ProtocolTemplate &protocol)
{
    const Medicine &m = _inputs.medicine;
    QList<std::shared_ptr<BaseSchedule>> schedules;
    try {
        for (const ScheduleRowData &row : DosingProtocols::apply(protocol, false, m.type))
            if (auto s = ScheduleFactory::fromRowData(row.toMap(), MedicineLineRows::scheduleFormCode(m.type)))
                schedules.append(s);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineCard.applyProtocol: a phase could not be built:" << e.what();
        return;
    }
    if (_hooks.onUpdate)
        _hooks.onUpdate(m.id, m.copyWith({.dosage = QString(), .schedules = schedules, .type = m.type}));
}

void MedicineCard::mouseDoubleClickEvent(QMouseEvent *event)
{
    QFrame::mouseDoubleClickEvent(event);
    if (_inputs.medicine.isNote() || !_hooks.onEditingChanged)
        return;
    _hooks.onEditingChanged(!_inputs.isEditing);
}

void MedicineCard::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    if (!_hovered && !_inputs.isEditing && !_inputs.medicine.isNote()) {
        _hovered = true;
        setStyleSheet(QStringLiteral("#medicineCard{background:#EFF6FF;border-radius:8px;}"));
    }
}

void MedicineCard::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    if (_hovered) {
        _hovered = false;
        setStyleSheet(QStringLiteral("#medicineCard{background:%1;border-radius:8px;}").arg(css(AppTokensX::tokens(this).surface)));
    }
}

} // namespace orvanta
