#include "widgets/prescription/layout/classic_workspace_card.h"

#include "services/prescription/prescription_workspace_state.h"
#include "theme/app_tokens.h"
#include "widgets/clinical/sections/clinical_sections_panel.h"
#include "widgets/common/min_width_scroll_guard.h"
#include "widgets/prescription/layout/plain_advice_editor.h"
#include "widgets/prescription/layout/right_column_section_host.h"
#include "widgets/prescription/layout/scroll_content_follower.h"
#include "widgets/prescription/layout/section_layout_rules.h"
#include "widgets/prescription/layout/section_move_controls.h"
#include "widgets/prescription/layout/workspace_catalog.h"
#include "widgets/prescription/layout/workspace_geometry.h"
#include "widgets/prescription/patient_header_row.h"
#include "widgets/prescription/prescription_footer.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QHash<QString, bool> visibilityOf(const PrescriptionWorkspaceSettings &s)
{
    QHash<QString, bool> out = workspace_catalog::defaultVisibility();
    for (auto it = s.screenVisibility.begin(); it != s.screenVisibility.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QLabel *sectionTitle(const QString &text, const AppTokens &t, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-size:14px;font-weight:700;color:%1;padding:6px 8px 2px 8px;"
                                    "background:transparent;")
                         .arg(t.ink.name()));
    return l;
}

} // namespace

ClassicWorkspaceCard::ClassicWorkspaceCard(WorkspaceLayoutContext &context, QWidget *parent)
    : QFrame(parent), _ctx(context)
{
    Q_ASSERT_X(_ctx.state && _ctx.pickers, "ClassicWorkspaceCard", "a layout shows a state through its editors");
    setObjectName(QStringLiteral("classicCard"));
    const AppTokens t = AppTokensX::tokens(parent);
    // Set before any child exists: a style sheet set later re-polishes the whole panel.
    setStyleSheet(QStringLiteral("#classicCard{background:%1;border:1px solid %2;border-radius:8px;}"
                                 "#classicCard[editing=\"true\"]{border:2px solid #E65100;}")
                      .arg(t.surface.name(), t.border.name()));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    _patient = new PatientHeaderRow(PatientHeaderRow::Style::classic, _ctx.editPatient, _ctx.showPatientDetails, this);
    _patient->setPatient(_ctx.state->patientInfo(), QDateTime::currentDateTime());
    outer->addWidget(_patient);
    connect(_ctx.state, &PrescriptionWorkspaceState::patientChanged, this,
            [this] { _patient->setPatient(_ctx.state->patientInfo(), QDateTime::currentDateTime()); });

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addLayout(row, 1);

    _left = new QWidget(this);
    _left->setObjectName(QStringLiteral("classicLeftColumn"));
    auto *leftLayout = new QVBoxLayout(_left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(_left);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    ClinicalSectionsPanel::Deps deps{*_ctx.state, *_ctx.pickers, _ctx.patients};
    deps.showMessage = _ctx.showMessage;
    _panel = new ClinicalSectionsPanel(std::move(deps));
    // Never squeezed below its height: the column scrolls instead.
    _panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    scroll->setWidget(_panel);
    ScrollContentFollower::follow(scroll);
    leftLayout->addWidget(scroll);
    row->addWidget(_left);

    _rule = new QWidget(this);
    _rule->setObjectName(QStringLiteral("classicColumnRule"));
    _rule->setAttribute(Qt::WA_StyledBackground);
    const bool dividers = _ctx.settings.showDividers;
    _rule->setFixedWidth(dividers ? std::max(1, int(_ctx.settings.dividerThickness)) : 1);
    _rule->setStyleSheet(QStringLiteral("background:%1;")
                             .arg(dividers ? QColor::fromRgba(_ctx.settings.dividerColor).name() : QStringLiteral("#CBD5E1")));
    row->addWidget(_rule);

    _rightContent = new QWidget;
    _rightContent->setObjectName(QStringLiteral("classicRightColumn"));
    _rightContent->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    _rightColumn = new QVBoxLayout(_rightContent);
    _rightColumn->setContentsMargins(8, 4, 8, 80);
    _rightColumn->setSpacing(6);
    auto *rightScroll = new QScrollArea;
    rightScroll->setWidgetResizable(true);
    rightScroll->setFrameShape(QFrame::NoFrame);
    rightScroll->setWidget(_rightContent);
    ScrollContentFollower::follow(rightScroll);
    _rightGuard = new MinWidthScrollGuard(int(workspace_geometry::kRightColumnMin), rightScroll, this);
    row->addWidget(_rightGuard, 1);

    QPointer<ClassicWorkspaceCard> self(this);
    _panel->setGeometryWidgets(this, nullptr, _left);
    // Editors open floating beside their sections; this card has no docked editor host.
    _panel->setDockSettings({false, {}, {}});
    connect(_panel, &ClinicalSectionsPanel::sectionMoveRequested, this,
            [bus = QPointer(_ctx.layoutEdit)](const QString &key, SectionMoveAction action) {
                if (bus)
                    bus->moveSection(key, action);
            });
    if (_ctx.layoutEdit)
        connect(_ctx.layoutEdit, &PrescriptionLayoutEditBus::changed, this, &ClassicWorkspaceCard::applyOrders);
    applyOrders();
}

ClassicWorkspaceCard::~ClassicWorkspaceCard() = default;

void ClassicWorkspaceCard::setPatientRowVisible(bool visible) { _patient->setVisible(visible); }

void ClassicWorkspaceCard::applyOrders()
{
    const bool editing = _ctx.layoutEdit && _ctx.layoutEdit->editing();
    _panel->setSectionVisibility(visibilityOf(_ctx.settings));
    _panel->setComorbiditiesStandalone(_ctx.settings.comorbiditiesStandalone);
    _panel->setLayoutEditing(editing);
    _panel->setLeftOrder(section_layout::activeLeftOrder(editing ? _ctx.layoutEdit->leftOrder()
                                                                 : _ctx.settings.leftSectionOrder));
    const auto placement = section_layout::signaturePlacementFromName(_ctx.settings.signaturePlacement);
    if (placement != section_layout::SignaturePlacement::right && visibilityOf(_ctx.settings).value("signature", true)) {
        const auto [name, subtitle] = _ctx.signature ? _ctx.signature() : std::pair<QString, QString>();
        _panel->setSignatureSection(new PrescriptionFooter(name, subtitle, Qt::AlignLeft));
    } else {
        _panel->setSignatureSection(nullptr);
    }
    if (property("editing").toBool() != editing) {
        setProperty("editing", editing);
        style()->unpolish(this);
        style()->polish(this);
    }
    rebuildRightColumn();
}

QWidget *ClassicWorkspaceCard::rightSection(const QString &key, bool &medicinesShown)
{
    const AppTokens t = AppTokensX::tokens(this);
    const QHash<QString, bool> visible = visibilityOf(_ctx.settings);
    if (key == QLatin1String("medicines") || key == QLatin1String("advice")) {
        if (medicinesShown)
            return nullptr;
        medicinesShown = true;
        const bool meds = visible.value("medicines", true), advice = visible.value("advice", true);
        if (!meds && !advice)
            return nullptr;
        auto *box = new QWidget(_rightContent);
        box->setObjectName(QStringLiteral("classicMedicineSection"));
        auto *v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        // The medicine list titles its own medicines and advice parts.
        if (QWidget *list = _ctx.makeMedicineList ? _ctx.makeMedicineList(box, {.medicines = meds, .advice = advice})
                                                  : nullptr) {
            v->addWidget(list);
            return box;
        }
        if (meds)
            v->addWidget(sectionTitle(QStringLiteral("Rx"), t, box));
        if (advice) {
            v->addWidget(sectionTitle(QStringLiteral("Advice"), t, box));
            v->addWidget(new PlainAdviceEditor(*_ctx.state, box));
        }
        return box;
    }
    if (key == QLatin1String("signature")) {
        const auto placement = section_layout::signaturePlacementFromName(_ctx.settings.signaturePlacement);
        if (!visible.value(key, true) || placement == section_layout::SignaturePlacement::left)
            return nullptr;
        const auto [name, subtitle] = _ctx.signature ? _ctx.signature() : std::pair<QString, QString>();
        return new PrescriptionFooter(name, subtitle, Qt::AlignRight, _rightContent);
    }
    // A clinical section placed on the right: its block as the panel builds it, following the
    // panel's rebuilds.
    const bool editing = _ctx.layoutEdit && _ctx.layoutEdit->editing();
    return new RightColumnSectionHost(*_panel, key, editing, _rightContent);
}

void ClassicWorkspaceCard::rebuildRightColumn()
{
    while (QLayoutItem *item = _rightColumn->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const bool editing = _ctx.layoutEdit && _ctx.layoutEdit->editing();
    const QStringList left = section_layout::activeLeftOrder(editing ? _ctx.layoutEdit->leftOrder()
                                                                     : _ctx.settings.leftSectionOrder);
    const QStringList right = section_layout::activeRightOrder(
        editing ? _ctx.layoutEdit->rightOrder() : _ctx.settings.rightSectionOrder, left);
    bool medicinesShown = false;
    for (const QString &key : right) {
        QWidget *section = rightSection(key, medicinesShown);
        if (editing) {
            const QStringList &list = _ctx.layoutEdit->rightOrder();
            _rightColumn->addWidget(new SectionMoveControls(
                key, section_layout::classicRightColumnMoveButtons(int(list.indexOf(key)), int(list.size())),
                [bus = QPointer(_ctx.layoutEdit)](const QString &k, SectionMoveAction a) {
                    if (bus)
                        bus->moveSection(k, a);
                },
                _rightContent));
        }
        if (section)
            _rightColumn->addWidget(section);
    }
    _rightColumn->addStretch(1);
}

void ClassicWorkspaceCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const auto widths = workspace_geometry::classicWidths(event->size().width(), false, false, false);
    _left->setFixedWidth(int(widths.leftColumn));
}

} // namespace orvanta
