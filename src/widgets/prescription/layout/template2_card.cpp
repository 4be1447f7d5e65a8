#include "widgets/prescription/layout/template2_card.h"

#include "services/clinical/clinical_section_texts.h"
#include "services/prescription/prescription_workspace_state.h"
#include "theme/app_theme.h"
#include "theme/app_tokens.h"
#include "widgets/prescription/layout/paper_tokens.h"
#include "theme/rx_mono.h"
#include "widgets/clinical/sections/reorderable_column.h"
#include "widgets/clinical/sections/section_editor_dispatch.h"
#include "widgets/clinical/t2/t2_clinical_rx_row.h"
#include "widgets/common/material_glyph.h"
#include "widgets/prescription/layout/section_layout_rules.h"
#include "widgets/prescription/layout/scroll_content_follower.h"
#include "widgets/prescription/layout/section_move_controls.h"
#include "widgets/prescription/layout/template2_section_block.h"
#include "widgets/prescription/layout/workspace_geometry.h"
#include "widgets/prescription/patient_header_row.h"
#include "widgets/prescription/prescription_footer.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

namespace {

using Id = Template2SectionId;

QString textOf(const QVariantMap &m, const char *key) { return m.value(QLatin1String(key)).toString(); }

QString joinedDetail(const QVariantMap &row, std::initializer_list<const char *> keys)
{
    QStringList parts;
    for (const char *k : keys)
        if (!textOf(row, k).trimmed().isEmpty())
            parts.append(textOf(row, k).trimmed());
    return parts.join(QStringLiteral(" · "));
}

QString diagnosisName(const DiagnosisEntry &d)
{
    const QString query = d.contains(QStringLiteral("query")) ? d.value(QStringLiteral("query"))
                                                               : d.value(QStringLiteral("isQuery"));
    const QString name = d.value(QStringLiteral("name"));
    return query.toLower().contains(QLatin1String("true")) ? QStringLiteral("? ") + name : name;
}

QString diagnosisDetail(const DiagnosisEntry &d)
{
    QStringList parts;
    if (!d.value(QStringLiteral("timeValue")).isEmpty())
        parts.append(QString(d.value(QStringLiteral("timeValue")) + QLatin1Char(' ') + d.value(QStringLiteral("timeUnit")))
                         .trimmed());
    if (!d.value(QStringLiteral("note")).isEmpty())
        parts.append(d.value(QStringLiteral("note")));
    return parts.join(QStringLiteral(" · "));
}

// Which blocks a change of the state's section key touches.
QList<Id> idsForKey(const QString &key)
{
    if (key == QLatin1String("history"))
        return {Id::history, Id::comorbidities};
    if (key == QLatin1String("comorbidities"))
        return {Id::comorbidities, Id::history};
    if (const auto id = template2::fromWorkspaceKey(key))
        return {*id};
    return {};
}

} // namespace

// A floating editor's closing (a press outside it, Escape) reaches the card, so that the title
// click of the same press does not reopen it.
struct Template2Card::DismissWatch : ClinicalPickerLauncher
{
    ClinicalPickerLauncher &inner;
    std::function<void(const QString &)> dismissed;

    DismissWatch(ClinicalPickerLauncher &launcher, std::function<void(const QString &)> onDismissed)
        : inner(launcher), dismissed(std::move(onDismissed))
    {}
    QPointer<ClinicalPopup> open(PickerCall call) override
    {
        call.onDismissed = [done = std::move(call.onDismissed), seen = dismissed, key = call.key] {
            if (done)
                done();
            seen(key);
        };
        return inner.open(std::move(call));
    }
};

Template2Card::Template2Card(WorkspaceLayoutContext &context, bool centredPopups, QWidget *parent)
    : QFrame(parent), _ctx(context), _centred(centredPopups),
      _popups(context.nowMs ? context.nowMs : [] { return QDateTime::currentMSecsSinceEpoch(); }),
      _edits(*context.state)
{
    Q_ASSERT_X(_ctx.state && _ctx.pickers, "Template2Card", "a layout shows a state through its editors");
    setObjectName(centredPopups ? QStringLiteral("template3Card") : QStringLiteral("template2Card"));
    setProperty("card", true);
    // A sheet of paper in one ink, whatever the application's theme: its rows and pickers are
    // drawn in the monochrome chrome, which reads the light palette set here.
    static const QPalette paper = buildAppTheme(Brightness::light).palette;
    setPalette(paper);
    RxForceMono::apply(this);
    _edits.setComorbiditiesStandalone(_ctx.settings.comorbiditiesStandalone);
    QPointer<Template2Card> self(this);
    _watch = std::make_unique<DismissWatch>(*_ctx.pickers, [self](const QString &key) {
        if (!self || self->_popups.editorKey() != key)
            return;
        self->_popups.closeFromOutside();
        self->refreshActive();
    });
    _dispatch = new SectionEditorDispatch(
        SectionEditorDispatch::Deps{*_ctx.state, *_watch, _ctx.patients, _ctx.showMessage, {}}, this);
    _dispatch->setComorbiditiesStandalone(_ctx.settings.comorbiditiesStandalone);
    // Every editor of this card opens over it, beside its section.
    _dispatch->setDockSettings({false, {}, {}});

    const AppTokens t = layoutTokens(this);
    setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:8px;}"
                                 "#t2Scroll, #t2Columns{background:%2;}")
                      .arg(objectName(), t.surface.name(), t.border.name()));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    _header = new PatientHeaderRow(PatientHeaderRow::Style::template2, _ctx.editPatient, _ctx.showPatientDetails, this);
    outer->addWidget(_header);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("t2Scroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _columns = new QWidget(_scroll);
    _columns->setObjectName(QStringLiteral("t2Columns"));
    // Never squeezed below its height: the column scrolls instead.
    _columns->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    _split = new QHBoxLayout(_columns);
    _split->setSpacing(0);
    _left = new QWidget(_columns);
    _left->setObjectName(QStringLiteral("t2LeftColumn"));
    _right = new QWidget(_columns);
    _right->setObjectName(QStringLiteral("t2RightColumn"));
    _left->setStyleSheet(QStringLiteral("#t2LeftColumn{border-right:1px solid %1;}").arg(t.ink.name()));
    _leftColumn = new QVBoxLayout(_left);
    _rightColumn = new QVBoxLayout(_right);
    for (QVBoxLayout *c : {_leftColumn, _rightColumn}) {
        c->setContentsMargins(4, 0, 4, 0);
        c->setSpacing(4);
    }
    _split->addWidget(_left, 0, Qt::AlignTop);
    _split->addWidget(_right, 0, Qt::AlignTop);
    _scroll->setWidget(_columns);
    ScrollContentFollower::follow(_scroll);
    outer->addWidget(_scroll, 1);

    PrescriptionWorkspaceState *s = _ctx.state;
    connect(s, &PrescriptionWorkspaceState::patientChanged, this,
            [this] { _header->setPatient(_ctx.state->patientInfo(), QDateTime::currentDateTime()); });
    connect(s, &PrescriptionWorkspaceState::clinicalDataChanged, this, &Template2Card::refreshForKey);
    connect(s, &PrescriptionWorkspaceState::medicinesChanged, this, [this] { refresh(Id::medicines); });
    connect(s, &PrescriptionWorkspaceState::adviceChanged, this, [this] { refresh(Id::advice); });
    connect(s, &PrescriptionWorkspaceState::followUpChanged, this, [this] { refresh(Id::followUp); });
    connect(s, &PrescriptionWorkspaceState::referralChanged, this, [this] { refresh(Id::referral); });
    if (_ctx.layoutEdit)
        connect(_ctx.layoutEdit, &PrescriptionLayoutEditBus::changed, this, &Template2Card::relayout);

    _header->setPatient(s->patientInfo(), QDateTime::currentDateTime());
    applyGeometry();
    relayout();
}

// The dispatch goes first: it may still hold an editor that reports through the watch.
Template2Card::~Template2Card() { delete _dispatch; }

bool Template2Card::editing() const { return _ctx.layoutEdit && _ctx.layoutEdit->editing(); }

QPair<int, int> Template2Card::split() const
{
    const auto s = workspace_geometry::columnSplit(_centred ? _ctx.template3Percent : _ctx.template2Percent);
    return {s.left, s.right};
}

Template2SectionBlock *Template2Card::block(Id id) const { return _blocks.value(id); }

void Template2Card::applyGeometry()
{
    const auto [left, right] = split();
    _split->setStretch(0, left);
    _split->setStretch(1, right);
    _split->setContentsMargins(0, 12, 0, int(workspace_geometry::template2BottomClearance(0)));
    // The popups are placed by the card, the clinical column and the card's bottom edge;
    // template 3 centres them over the whole card.
    QPointer<Template2Card> self(this);
    ClinicalGeometry g;
    g.contentAreaBounds = [self]() -> std::optional<ContentAreaBounds> {
        if (!self)
            return std::nullopt;
        const QRect r(self->mapToGlobal(QPoint(0, 0)), self->size());
        return ContentAreaBounds{double(r.bottom()), double(r.top())};
    };
    g.contentAreaRightEdge = [self]() -> std::optional<double> {
        return self ? std::optional(double(self->mapToGlobal(QPoint(self->width(), 0)).x())) : std::nullopt;
    };
    g.leftColumnRightEdge = [self]() -> std::optional<double> {
        if (!self || self->_centred)
            return std::nullopt;
        return double(self->_left->mapToGlobal(QPoint(self->_left->width(), 0)).x());
    };
    _dispatch->setGeometry(g);
}

void Template2Card::relayout()
{
    for (QVBoxLayout *column : {_leftColumn, _rightColumn}) {
        while (QLayoutItem *item = column->takeAt(0)) {
            if (QWidget *w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
    }
    _blocks.clear();
    const bool edit = editing();
    const QStringList left = section_layout::activeLeftOrder(
        edit ? _ctx.layoutEdit->leftOrder() : _ctx.settings.leftSectionOrder);
    const QStringList right = section_layout::activeRightOrder(
        edit ? _ctx.layoutEdit->rightOrder() : _ctx.settings.rightSectionOrder, left);
    section_layout::ColumnFilter f;
    f.layoutEditing = edit;
    for (auto it = _ctx.settings.screenVisibility.begin(); it != _ctx.settings.screenVisibility.end(); ++it)
        f.visibility.insert(it.key(), it.value());
    f.signature = section_layout::signaturePlacementFromName(_ctx.settings.signaturePlacement);
    f.comorbiditiesStandalone = _ctx.settings.comorbiditiesStandalone;
    f.isLeft = true;
    fillColumn(_leftColumn, section_layout::visibleTemplate2Keys(left, f), 0);
    f.isLeft = false;
    fillColumn(_rightColumn, section_layout::visibleTemplate2Keys(right, f), 1);
    refreshActive();
}

void Template2Card::fillColumn(QVBoxLayout *column, const QStringList &keys, int columnIndex)
{
    QWidget *host = columnIndex == 0 ? _left : _right;
    const bool edit = editing();
    for (const QString &key : keys) {
        const Id id = *template2::fromStyleKey(key);
        if (edit) {
            column->addWidget(new SectionMoveControls(
                key, SectionMoveControls::buttonsFor(*_ctx.layoutEdit, key, columnIndex),
                [bus = QPointer(_ctx.layoutEdit)](const QString &k, SectionMoveAction a) {
                    if (bus)
                        bus->moveSection(k, a);
                },
                host));
        }
        if (id == Id::signature) {
            const auto [name, subtitle] = _ctx.signature ? _ctx.signature() : std::pair<QString, QString>();
            auto *footer = new PrescriptionFooter(name, subtitle, columnIndex == 0 ? Qt::AlignLeft : Qt::AlignRight, host);
            footer->setContentsMargins(8, 4, 8, 4);
            column->addWidget(footer);
            continue;
        }
        Template2SectionBlock::Args args;
        args.id = id;
        args.assets = _ctx.assets;
        if (!edit) {
            const QString opens = template2::workspaceKey(id).value_or(key);
            args.onOpen = [this, opens] { openSection(opens); };
            args.onReorderLine = [this, id](int from, int to) { _edits.reorderLine(id, from, to); };
        }
        if (id == Id::notes)
            args.onRemoveLine = [this](int index) { _edits.removeNoteLine(index); };
        auto *block = new Template2SectionBlock(std::move(args), host);
        if (id == Id::medicines && !edit) {
            block->addHeaderControl(medicinesHeaderToggle());
            if (_ctx.openDecisionSupport)
                block->addHeaderControl(decisionSupportButton());
        }
        _blocks.insert(id, block);
        column->addWidget(block);
        refresh(id);
    }
    column->addStretch(1);
}

QWidget *Template2Card::medicinesHeaderToggle()
{
    auto *toggle = new QPushButton(this);
    toggle->setObjectName(QStringLiteral("t2GenericToggle"));
    toggle->setFixedHeight(28);
    toggle->setCursor(Qt::PointingHandCursor);
    auto restyle = [toggle](bool generic) {
        toggle->setText(generic ? QStringLiteral("Generic") : QStringLiteral("Brand"));
        toggle->setStyleSheet(generic ? QStringLiteral("QPushButton{color:#7C3AED;background:#EDE9FE;border:1px solid "
                                                       "#8B5CF6;border-radius:6px;padding:0 10px;font-size:12px;"
                                                       "font-weight:600;}")
                                      : QStringLiteral("QPushButton{color:#64748B;background:#F1F5F9;border:1px solid "
                                                       "#E2E8F0;border-radius:6px;padding:0 10px;font-size:12px;"
                                                       "font-weight:600;}"));
    };
    restyle(_showGeneric);
    connect(toggle, &QPushButton::clicked, this, [this, toggle, restyle] {
        _showGeneric = !_showGeneric;
        toggle->setProperty("generic", _showGeneric);
        restyle(_showGeneric);
    });
    return toggle;
}

QWidget *Template2Card::decisionSupportButton()
{
    auto *button = new QPushButton(QStringLiteral("Clinical Decision"), this);
    button->setObjectName(QStringLiteral("t2DecisionSupport"));
    button->setFixedHeight(28);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(MaterialGlyph::icon(QStringLiteral("lightbulb"), 14, QColor(0xFF1E293B)));
    button->setStyleSheet(QStringLiteral("QPushButton{background:#FDE68A;color:#1E293B;border:none;border-radius:6px;"
                                         "padding:0 10px;font-size:12px;font-weight:600;}"));
    connect(button, &QPushButton::clicked, this, [this] {
        if (_ctx.openDecisionSupport)
            _ctx.openDecisionSupport(this, _showGeneric);
    });
    return button;
}

void Template2Card::refreshForKey(const QString &key)
{
    if (key.isEmpty()) {
        for (Id id : template2::allSections())
            refresh(id);
        return;
    }
    for (Id id : idsForKey(key))
        refresh(id);
    if (key == QLatin1String("otNote"))
        refresh(Id::history);
}

void Template2Card::refresh(Id id)
{
    Template2SectionBlock *b = block(id);
    if (!b || id == Id::signature)
        return;
    if (!editing()) {
        if (id == Id::medicines) {
            if (!b->body())
                b->setContent(_ctx.makeMedicineList ? _ctx.makeMedicineList(b, {.medicines = true, .advice = false, .header = true})
                                                     : nullptr);
            return;
        }
        // Rows instead of lines: an empty section shows its title only.
        static const QList<Id> withRows{Id::chiefComplaint, Id::investigation, Id::reports,  Id::history,
                                        Id::systemicEnquiry, Id::comorbidities, Id::diagnosis, Id::advice};
        if (withRows.contains(id)) {
            b->setContent(contentFor(id));
            return;
        }
    }
    b->setLines(id == Id::medicines && editing() ? QStringList()
                                                 : template2::sectionLines(id, *_ctx.state,
                                                                           _ctx.settings.comorbiditiesStandalone));
}

QWidget *Template2Card::rowsView(const ClinicalEntryList &rows,
                                 const std::function<QString(const QVariantMap &)> &detail, const QString &openKey,
                                 const std::function<void(int)> &remove, const std::function<void(int, int)> &move,
                                 bool marker)
{
    if (rows.isEmpty())
        return nullptr;
    QWidget *view = nullptr;
    ReorderableColumn *reorder = nullptr;
    QVBoxLayout *plain = nullptr;
    if (move) {
        view = reorder = new ReorderableColumn(move, this);
    } else {
        view = new QWidget(this);
        plain = new QVBoxLayout(view);
        plain->setContentsMargins(0, 0, 0, 0);
        plain->setSpacing(2);
    }
    view->setObjectName(QStringLiteral("t2Rows"));
    for (int i = 0; i < rows.size(); ++i) {
        // A complaint's row opens the editor on that complaint.
        const QString key = openKey == QLatin1String("chiefComplaint") ? QStringLiteral("chiefComplaintItem:%1").arg(i)
                                                                       : openKey;
        auto *row = new T2ClinicalRxRow(
            textOf(rows[i], "name"), detail ? detail(rows[i]) : QString(), [this, key] { openSection(key); },
            [remove, i] { remove(i); }, marker, view);
        if (reorder)
            reorder->addRow(row);
        else
            plain->addWidget(row);
    }
    return view;
}

QWidget *Template2Card::contentFor(Id id)
{
    const ClinicalData &c = _ctx.state->clinicalData();
    const auto historyDetail = [](const QVariantMap &r) { return joinedDetail(r, {"status", "duration", "note"}); };
    switch (id) {
    case Id::chiefComplaint:
        return rowsView(
            c.chiefComplaintData.value_or(ClinicalEntryList{}), {}, QStringLiteral("chiefComplaint"),
            [this](int i) {
                followComplaintItem(std::nullopt, std::nullopt, i);
                _edits.removeChiefComplaint(i);
            },
            [this](int from, int to) {
                followComplaintItem(from, ClinicalSectionTexts::dropIndex(from, to), std::nullopt);
                _edits.reorderChiefComplaints(from, to);
            },
            true);
    case Id::investigation:
        return rowsView(c.investigationData.value_or(ClinicalEntryList{}),
                        [](const QVariantMap &r) { return joinedDetail(r, {"value", "note"}); },
                        QStringLiteral("investigation"), [this](int i) { _edits.removeInvestigation(i); },
                        [this](int from, int to) { _edits.reorderInvestigations(from, to); }, true);
    case Id::reports:
        return rowsView(c.pastReportData, [](const QVariantMap &r) { return joinedDetail(r, {"value", "note"}); },
                        QStringLiteral("reports"), [this](int i) { _edits.removeReport(i); },
                        [this](int from, int to) { _edits.reorderReports(from, to); }, true);
    case Id::history:
        return rowsView(_edits.historyRows().value_or(ClinicalEntryList{}), historyDetail, QStringLiteral("history"),
                        [this](int i) { _edits.removeHistoryRow(i); }, {}, true);
    case Id::comorbidities:
        return rowsView(_edits.comorbidityRows().value_or(ClinicalEntryList{}), historyDetail,
                        QStringLiteral("comorbidities"), [this](int i) { _edits.removeComorbidityRow(i); }, {}, true);
    case Id::systemicEnquiry:
        return rowsView(c.systemicEnquiryData.value_or(ClinicalEntryList{}),
                        [](const QVariantMap &r) { return textOf(r, "note").trimmed(); },
                        QStringLiteral("systemicEnquiry"), [this](int i) { _edits.removeSystemicEnquiry(i); }, {},
                        true);
    case Id::diagnosis: {
        ClinicalEntryList rows;
        for (const DiagnosisEntry &d : c.diagnosisData.value_or(QList<DiagnosisEntry>{})) {
            rows.append(QVariantMap{{"name", diagnosisName(d)}, {"detail", diagnosisDetail(d)}});
        }
        return rowsView(rows, [](const QVariantMap &r) { return textOf(r, "detail"); }, QStringLiteral("diagnosis"),
                        [this](int i) { _edits.removeDiagnosis(i); }, {}, true);
    }
    case Id::advice: {
        ClinicalEntryList rows;
        for (const QString &line : _ctx.state->adviceLines())
            rows.append(QVariantMap{{"name", line}});
        return rowsView(rows, {}, QStringLiteral("advice"), [this](int i) { _edits.removeAdvice(i); }, {}, false);
    }
    default:
        return nullptr;
    }
}

void Template2Card::followComplaintItem(std::optional<int> from, std::optional<int> to, std::optional<int> removed)
{
    static const QString prefix = QStringLiteral("chiefComplaintItem:");
    const std::optional<QString> &key = _popups.activeKey();
    bool ok = false;
    const int open = key && key->startsWith(prefix) ? key->mid(prefix.size()).toInt(&ok) : -1;
    if (!ok)
        return;
    if (removed) {
        if (*removed == open) {
            _dispatch->toggleOrOpen(*key);
            _popups.retarget(std::nullopt);
        } else if (*removed < open) {
            _popups.retarget(prefix + QString::number(open - 1));
        }
    } else if (from && to) {
        _popups.retarget(prefix + QString::number(Template2Edits::followMovedIndex(open, *from, *to)));
    }
    refreshActive();
}

void Template2Card::openSection(const QString &key)
{
    switch (_popups.open(key)) {
    case Template2PopupState::Opened::nothing:
        return;
    case Template2PopupState::Opened::medicines:
        _dispatch->toggleOrOpen(_popups.activeKey().value_or(QString()));
        _popups.closeAll();
        if (_ctx.openMedicineSearch) {
            QPointer<Template2Card> self(this);
            MedicineSearchRequest request;
            request.anchor = block(Id::medicines) ? block(Id::medicines)->header() : this;
            request.layout = [self]() -> std::optional<workspace_geometry::OverlayLayout> {
                return self ? workspace_geometry::medicineOverlay(self->medicineOverlayInput()) : std::nullopt;
            };
            request.clampBounds = [self] {
                return self ? workspace_geometry::medicineClampBounds(self->medicineOverlayInput()) : QRectF();
            };
            request.genericNames = _showGeneric;
            _ctx.openMedicineSearch(request);
        }
        break;
    case Template2PopupState::Opened::advice:
        if (_ctx.openAdviceEditor)
            _ctx.openAdviceEditor(block(Id::advice) ? block(Id::advice)->header() : this);
        break;
    case Template2PopupState::Opened::section: {
        if (key == QLatin1String("reports") && _ctx.state->patientInfo().patientId().isEmpty()) {
            _popups.closeAll();
            if (_ctx.showMessage)
                _ctx.showMessage(QStringLiteral("Add the patient first to record a report"));
            return;
        }
        const auto id = template2::fromWorkspaceKey(key);
        Template2SectionBlock *b = id ? block(*id) : nullptr;
        if (!_dispatch->isOpen(key))
            _dispatch->open(key, b ? b->titleWidget() : this);
        break;
    }
    }
    refreshActive();
}

workspace_geometry::MedicineOverlayInput Template2Card::medicineOverlayInput() const
{
    const auto box = [](const QWidget *w) -> std::optional<QRectF> {
        if (!w || !w->isVisible())
            return std::nullopt;
        return QRectF(QPointF(w->mapToGlobal(QPoint(0, 0))), QSizeF(w->size()));
    };
    workspace_geometry::MedicineOverlayInput in;
    in.medicinesBlock = box(block(Id::medicines));
    in.card = box(this);
    in.leftColumn = _centred ? std::nullopt : box(_left);
    in.footer = box(_ctx.footer);
    in.screen = window() && window()->screen() ? QSizeF(window()->screen()->size()) : QSizeF(size());
    in.template3 = _centred;
    return in;
}

void Template2Card::refreshActive()
{
    std::optional<Id> active;
    if (!editing()) {
        if (_popups.adviceOpen())
            active = Id::advice;
        else if (_popups.activeKey())
            active = template2::fromWorkspaceKey(*_popups.activeKey());
    }
    for (auto it = _blocks.begin(); it != _blocks.end(); ++it)
        if (it.value())
            it.value()->setActive(active == it.key());
}

} // namespace orvanta
