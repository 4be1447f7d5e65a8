#include "widgets/clinical/sections/clinical_sections_panel.h"

#include "models/prescription/prescription_theme.h"
#include "providers/clinical_section_display_provider.h"
#include "providers/prescription_theme_provider.h"
#include "providers/prescription_ui_template_provider.h"
#include "services/clinical/chief_complaint_details.h"
#include "services/clinical/clinical_section_texts.h"
#include "services/prescription/prescription_workspace_state.h"
#include "widgets/clinical/clinical_chip_accent.h"
#include "widgets/clinical/sections/clinical_section_views.h"
#include "widgets/clinical/sections/examination_quick_search.h"
#include "widgets/clinical/sections/investigation_section_views.h"
#include "widgets/clinical/sections/notes_section_views.h"
#include "widgets/clinical/sections/plan_section_views.h"
#include "widgets/clinical/sections/examination_section_view.h"
#include "widgets/clinical/sections/section_editor_dispatch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

using Views = ClinicalSectionViews;

namespace {
bool hasHeadingLine(const QString &text)
{
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString t = raw.trimmed();
        if (t.endsWith(QLatin1Char(':')) && !t.startsWith(QChar(0x2022)) && !raw.startsWith(QLatin1String("  ")))
            return true;
    }
    return false;
}
} // namespace

ClinicalSectionsPanel::ClinicalSectionsPanel(Deps deps, QWidget *parent)
    : QWidget(parent), _deps(std::move(deps)),
      _dispatch(new SectionEditorDispatch(
          {_deps.state, _deps.pickers, _deps.patients, _deps.showMessage, _deps.renderHistoryLine}, this))
{
    setObjectName(QStringLiteral("clinicalSectionsPanel"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(4);
    _order = SectionEditorRules::sectionKeys();
    for (const char *hidden : {"history", "comorbidities", "notes", "chiefComplaintDetails", "investigationDetails"})
        _visibility.insert(QString::fromLatin1(hidden), false);
    _dispatch->setGeometry(geometry());

    PrescriptionWorkspaceState &s = _deps.state;
    connect(&s, &PrescriptionWorkspaceState::clinicalDataChanged, this, &ClinicalSectionsPanel::refreshFor);
    connect(&s, &PrescriptionWorkspaceState::followUpChanged, this, [this] { refresh(QStringLiteral("followUp")); });
    connect(&s, &PrescriptionWorkspaceState::referralChanged, this, [this] { refresh(QStringLiteral("referral")); });
    connect(&s, &PrescriptionWorkspaceState::discountChanged, this,
            [this] { refresh(QStringLiteral("investigation")); });
    connect(&s, &PrescriptionWorkspaceState::patientChanged, this, &ClinicalSectionsPanel::refreshRecordedResults);
    if (_deps.theme)
        connect(_deps.theme, &PrescriptionThemeProvider::changed, this, [this] { refreshFor(QString()); });
    if (_deps.display)
        connect(_deps.display, &ClinicalSectionDisplayProvider::changed, this, [this] { refreshFor(QString()); });
    if (_deps.uiTemplate)
        connect(_deps.uiTemplate, &PrescriptionUiTemplateProvider::changed, this,
                [this] { refresh(QStringLiteral("examination")); });
    refreshRecordedResults();
    relayout();
}

ClinicalSectionsPanel::~ClinicalSectionsPanel() = default;

void ClinicalSectionsPanel::refreshRecordedResults()
{
    InvestigationViewState inv;
    inv.records = _deps.investigations;
    inv.recordedResultCount = &_recordedResultCount;
    if (InvestigationSectionViews::refreshRecordedCount(_deps.state, inv))
        refresh(QStringLiteral("reports"));
}

// ---- inputs ------------------------------------------------------------------------------------

void ClinicalSectionsPanel::setLeftOrder(const QStringList &order)
{
    _order = order;
    relayout();
}

void ClinicalSectionsPanel::setSectionVisibility(const QHash<QString, bool> &visibility)
{
    for (auto it = visibility.begin(); it != visibility.end(); ++it)
        _visibility.insert(it.key(), it.value());
    relayout();
}

void ClinicalSectionsPanel::setDockSettings(const SectionEditorRules::DockSettings &settings)
{
    _dispatch->setDockSettings(settings);
}

void ClinicalSectionsPanel::setActiveInlinePopupKey(std::optional<QString> key)
{
    _dispatch->setActiveInlinePopupKey(std::move(key));
}

void ClinicalSectionsPanel::setLayoutEditing(bool editing)
{
    _layoutEditing = editing;
    relayout();
}

void ClinicalSectionsPanel::setGeometryWidgets(QWidget *contentArea, QWidget *footer, QWidget *leftColumn)
{
    _contentArea = contentArea;
    _footer = footer;
    _leftColumn = leftColumn;
}

void ClinicalSectionsPanel::setComorbiditiesStandalone(bool standalone)
{
    _comorbiditiesStandalone = standalone;
    _dispatch->setComorbiditiesStandalone(standalone);
    relayout();
    refreshFor(QStringLiteral("history"));
}

void ClinicalSectionsPanel::setIncludeNegativeHistory(bool include)
{
    _includeNegativeHistory = include;
    relayout();
}

void ClinicalSectionsPanel::setShowExamCategorySubheadings(bool show)
{
    _showExamCategorySubheadings = show;
    refresh(QStringLiteral("examination"));
}

void ClinicalSectionsPanel::setContentPaddings(const QHash<QString, ContentPadding> &paddings)
{
    _contentPaddings = paddings;
    for (ClinicalSectionBlock *b : std::as_const(_blocks))
        fill(b);
    bump();
}

QWidget *ClinicalSectionsPanel::padded(const QString &key, QWidget *content) const
{
    const auto it = _contentPaddings.constFind(key);
    if (!content || it == _contentPaddings.cend())
        return content;
    const ContentPadding &p = *it;
    if (p.left <= 0 && p.right <= 0 && p.top <= 0 && p.bottom <= 0 && p.minHeight <= 0)
        return content;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("sectionContentPadding"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(qRound(p.left * 8), qRound(p.top * 8), qRound(p.right * 8), qRound(p.bottom * 8));
    column->setSpacing(0);
    column->addWidget(content);
    column->addStretch(1); // a taller minimum keeps the content at the top
    if (p.minHeight > 0)
        box->setMinimumHeight(qRound(p.minHeight) + column->contentsMargins().top()
                              + column->contentsMargins().bottom());
    return box;
}

void ClinicalSectionsPanel::setSignatureSection(QWidget *signature)
{
    _signature = signature;
    relayout();
}

// ---- geometry ----------------------------------------------------------------------------------

ClinicalGeometry ClinicalSectionsPanel::geometry() const
{
    QPointer<const ClinicalSectionsPanel> self(this);
    ClinicalGeometry g;
    const auto rectOf = [self](QPointer<QWidget> ClinicalSectionsPanel::*member) -> std::optional<QRectF> {
        if (!self)
            return std::nullopt;
        QWidget *w = (self->*member).data();
        if (!w || !w->isVisible() || w->width() <= 0 || w->height() <= 0)
            return std::nullopt;
        return QRectF(w->mapTo(w->window(), QPointF(0, 0)), QSizeF(w->size()));
    };
    g.contentAreaRightEdge = [rectOf]() -> std::optional<double> {
        if (auto r = rectOf(&ClinicalSectionsPanel::_contentArea))
            return r->right();
        return std::nullopt;
    };
    g.leftColumnRightEdge = [rectOf]() -> std::optional<double> {
        if (auto r = rectOf(&ClinicalSectionsPanel::_leftColumn))
            return r->right();
        return std::nullopt;
    };
    g.contentAreaBounds = [rectOf]() -> std::optional<ContentAreaBounds> {
        const auto area = rectOf(&ClinicalSectionsPanel::_contentArea);
        if (!area)
            return std::nullopt;
        double bottom = area->bottom();
        if (const auto footer = rectOf(&ClinicalSectionsPanel::_footer))
            bottom -= footer->height() + 16;
        return ContentAreaBounds{bottom, area->top()};
    };
    return g;
}

// ---- blocks ------------------------------------------------------------------------------------

bool ClinicalSectionsPanel::givesBlock(const QString &key) const
{
    if (!SectionEditorRules::sectionKeys().contains(key) || !isSectionVisible(key))
        return false;
    if (key == QLatin1String("systemicEnquiry") && _includeNegativeHistory)
        return false;
    if (key == QLatin1String("comorbidities") && !_comorbiditiesStandalone)
        return false;
    return true;
}

ClinicalSectionBlock *ClinicalSectionsPanel::block(const QString &key) const
{
    ClinicalSectionBlock *b = _blocks.value(key);
    return b && givesBlock(key) ? b : nullptr;
}

void ClinicalSectionsPanel::relayout()
{
    while (_column->count() > 0)
        delete _column->takeAt(0); // the layout items only; the blocks stay ours
    QStringList seen;
    for (const QString &key : std::as_const(_order)) {
        if (seen.contains(key))
            continue; // only the first occurrence of a key is built
        seen << key;
        if (!givesBlock(key))
            continue;
        ClinicalSectionBlock *&b = _blocks[key];
        if (!b) {
            b = new ClinicalSectionBlock(key, this);
            b->setOnOpen([this, key] { openEditor(key); });
            fill(b);
            if (key == QLatin1String("examination")) {
                _quickSearch = new ExaminationQuickSearch(_deps.state, _deps.examSearch, b->accent(), b);
                b->setTrailing(_quickSearch);
            }
        }
        _column->addWidget(b);
        b->show();
    }
    for (auto it = _blocks.begin(); it != _blocks.end(); ++it)
        if (!seen.contains(it.key()) || !givesBlock(it.key()))
            it.value()->hide();
    QStringList shown;
    for (int i = 0; i < _column->count(); ++i)
        shown << static_cast<ClinicalSectionBlock *>(_column->itemAt(i)->widget())->key();
    for (int i = 0; i < shown.size(); ++i)
        _blocks[shown[i]]->setMovePosition(
            _layoutEditing ? i : -1, int(shown.size()),
            [this, key = shown[i]](SectionMoveAction a) { Q_EMIT sectionMoveRequested(key, a); });
    if (_signature)
        _column->addWidget(_signature);
    _column->addStretch(1);
    bump();
}

void ClinicalSectionsPanel::refreshFor(const QString &changedKey)
{
    const QString fingerprint = ChiefComplaintDetails::fingerprint(
        _deps.state.clinicalData().chiefComplaintData.value_or(ClinicalEntryList{}));
    if (changedKey.isEmpty()) {
        _complaintDetailsExpanded = false; // another prescription's sections: the box starts closed
    } else if (changedKey == QLatin1String("chiefComplaint") && !fingerprint.isEmpty()
               && fingerprint != _complaintFingerprint) {
        _complaintDetailsExpanded = true; // new or changed details open the box, never close it
    }
    _complaintFingerprint = fingerprint;
    if (changedKey.isEmpty()) {
        for (ClinicalSectionBlock *b : std::as_const(_blocks))
            fill(b);
        bump();
        return;
    }
    // History, comorbidities and operation notes share one list.
    static const QStringList historyFamily{"history", "comorbidities", "otNote"};
    if (historyFamily.contains(changedKey)) {
        for (const QString &k : historyFamily)
            if (ClinicalSectionBlock *b = _blocks.value(k))
                fill(b);
        bump();
        return;
    }
    refresh(changedKey);
}

void ClinicalSectionsPanel::refresh(const QString &key)
{
    if (ClinicalSectionBlock *b = _blocks.value(key)) {
        fill(b);
        bump();
    }
}

void ClinicalSectionsPanel::bump() { Q_EMIT revisionChanged(++_revision); }

QColor ClinicalSectionsPanel::groupColor(const QString &key) const
{
    const PrescriptionTheme theme
        = _deps.theme ? _deps.theme->theme() : PrescriptionThemeProvider::preset(PrescriptionThemeMode::colorful);
    if (key == QLatin1String("chiefComplaint") || key == QLatin1String("systemicEnquiry"))
        return QColor(theme.chiefComplaintColor());
    if (key == QLatin1String("comorbidities") || key == QLatin1String("history") || key == QLatin1String("examination"))
        return QColor(theme.historyColor());
    if (key == QLatin1String("diagnosis") || key == QLatin1String("investigation") || key == QLatin1String("reports"))
        return QColor(theme.diagnosisColor());
    return QColor(theme.notesColor());
}

QString ClinicalSectionsPanel::titleFor(const QString &key) const
{
    if (key == QLatin1String("notes"))
        return QStringLiteral("NOTES");
    if (_deps.display)
        return _deps.display->displayTitle(key);
    return ClinicalSectionDisplayProvider::builtInTitle(key).toUpper();
}

bool ClinicalSectionsPanel::isTemplate2() const
{
    return _deps.uiTemplate && _deps.uiTemplate->templateId() != PrescriptionUiTemplateId::template1;
}

void ClinicalSectionsPanel::fill(ClinicalSectionBlock *b)
{
    const QString key = b->key();
    const QColor color = groupColor(key);
    const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
    const PrescriptionTheme theme
        = _deps.theme ? _deps.theme->theme() : PrescriptionThemeProvider::preset(PrescriptionThemeMode::colorful);
    const QColor accent = ClinicalChipAccent::fromTheme(theme, ClinicalChipAccent::sectionOf(key), dark);
    const QColor bg = _deps.theme ? _deps.theme->sectionHeaderBackground(color) : color;
    const QColor fg = _deps.theme ? _deps.theme->sectionHeaderForeground(color) : QColor(Qt::white);
    b->setTitle(titleFor(key));
    b->setColors(bg, fg, accent, _deps.theme ? _deps.theme->sectionShellRadius() : 5);
    if (key == QLatin1String("history"))
        b->setHeaderVisible(!hasHeadingLine(
            Views::historyDisplay(_deps.state, key, _comorbiditiesStandalone, _deps.renderHistoryLine)));
    QWidget *content = contentFor(key, accent);
    b->setContent(content ? padded(key, content) : hintFor(key));
    if (key == QLatin1String("examination") && _quickSearch && _blocks.value(key) == b)
        _quickSearch->refresh();
}

QWidget *ClinicalSectionsPanel::contentFor(const QString &key, const QColor &accent)
{
    Views::Context ctx{_deps.state};
    ctx.openEditor = [this](const QString &k, std::optional<QString> tab) { openEditor(k, std::move(tab)); };
    ctx.confirm = _deps.confirm;
    ctx.examGroupChecked = &_examGroupChecked;
    ctx.refreshExamination = [this] { refresh(QStringLiteral("examination")); };
    ctx.groupedExamination = _showExamCategorySubheadings && !isTemplate2();
    ctx.comorbiditiesStandalone = _comorbiditiesStandalone;
    ctx.renderHistoryLine = _deps.renderHistoryLine;
    ctx.accent = accent;
    ctx.prefs = _deps.prefs;
    ctx.editingNote = &_editingNote;
    ctx.detailsExpanded = &_complaintDetailsExpanded;
    ctx.refreshChiefComplaint = [this] { refresh(QStringLiteral("chiefComplaint")); };
    ctx.refreshNotes = [this] { refresh(QStringLiteral("notes")); };
    ctx.anchorFor = [this](const QString &k) -> QWidget * {
        ClinicalSectionBlock *b = block(k);
        return b ? b->anchor() : nullptr;
    };
    InvestigationViewState inv;
    inv.records = _deps.investigations;
    inv.resultsExpanded = &_resultsExpanded;
    inv.recordedResultCount = &_recordedResultCount;
    inv.showMessage = _deps.showMessage;
    if (_deps.display)
        inv.reportsHint = _deps.display->emptyHint(QStringLiteral("reports"));
    inv.refresh = [this] {
        refresh(QStringLiteral("investigation"));
        refreshRecordedResults();
    };
    const ClinicalData &d = _deps.state.clinicalData();
    if (key == QLatin1String("chiefComplaint"))
        return Views::chiefComplaint(ctx);
    if (key == QLatin1String("systemicEnquiry"))
        return Views::systemicEnquiry(ctx);
    if (key == QLatin1String("history") || key == QLatin1String("comorbidities"))
        return Views::history(ctx, key);
    if (key == QLatin1String("examination"))
        return ExaminationSectionView::build(ctx);
    if (key == QLatin1String("diagnosis"))
        return Views::bulletContent(ctx, key, ClinicalSectionTexts::diagnosisPreview(d));
    if (key == QLatin1String("investigation")) {
        auto *w = new QWidget;
        auto *column = new QVBoxLayout(w);
        column->setContentsMargins(0, 0, 0, 0);
        if (QWidget *rows = Views::bulletContent(ctx, key, d.investigation))
            column->addWidget(rows);
        else
            column->addWidget(hintFor(key));
        if (QWidget *results = InvestigationSectionViews::resultsBox(ctx, inv))
            column->addWidget(results);
        column->addWidget(NotesSectionViews::discount(ctx));
        return w;
    }
    if (key == QLatin1String("reports"))
        return InvestigationSectionViews::reports(ctx, inv);
    if (key == QLatin1String("plan") || key == QLatin1String("treatmentPlan"))
        return PlanSectionViews::plan(ctx, key);
    if (key == QLatin1String("otNote"))
        return PlanSectionViews::otNotes(ctx);
    if (key == QLatin1String("riskFactor"))
        return Views::bulletContent(ctx, key, d.riskFactor);
    if (key == QLatin1String("followUp"))
        return NotesSectionViews::followUp(ctx);
    if (key == QLatin1String("referral"))
        return NotesSectionViews::referral(ctx);
    if (key == QLatin1String("notes"))
        return NotesSectionViews::notes(ctx);
    return nullptr;
}

QWidget *ClinicalSectionsPanel::hintFor(const QString &key)
{
    std::optional<QString> hint = _deps.display ? _deps.display->emptyHint(key) : std::nullopt;
    if (!hint)
        return new QWidget; // hints off: the header alone, its tap opens the editor
    auto *label = new QPushButton(*hint);
    label->setObjectName(QStringLiteral("sectionHint"));
    label->setFlat(true);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("QPushButton{font-style:italic;font-size:13px;color:#BDBDBD;border:none;"
                                        "text-align:left;}"));
    connect(label, &QPushButton::clicked, this, [this, key] { openEditor(key); });
    return label;
}

void ClinicalSectionsPanel::openEditor(const QString &key, std::optional<QString> initialTab)
{
    QString section = key.section(QLatin1Char(':'), 0, 0);
    if (section == QLatin1String("chiefComplaintItem"))
        section = QStringLiteral("chiefComplaint");
    if (section == QLatin1String("otNoteItem"))
        section = QStringLiteral("otNote");
    ClinicalSectionBlock *b = block(section);
    if (section == QLatin1String("reports")) {
        // The reports header opens the viewer, when there is something to view.
        auto *tile
            = b && b->content() ? b->content()->findChild<QPushButton *>(QStringLiteral("reportsTile")) : nullptr;
        if (tile && tile->isEnabled())
            tile->click();
        return;
    }
    _dispatch->setGeometry(geometry());
    _dispatch->open(key, b ? b->anchor() : nullptr, std::move(initialTab));
}

ClinicalSectionBlock *ClinicalSectionsPanel::buildSectionForOrderKey(const QString &key, QWidget *parent)
{
    if (!givesBlock(key))
        return nullptr;
    auto *b = new ClinicalSectionBlock(key, parent);
    b->setOnOpen([this, key] { openEditor(key); });
    fill(b);
    return b;
}

} // namespace orvanta
