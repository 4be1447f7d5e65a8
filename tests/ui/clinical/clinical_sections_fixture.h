#pragma once
// A workspace state, fake pickers and patient records, and a shown window holding the
// clinical sections panel in its left column.

#include "providers/clinical_section_display_provider.h"
#include "services/config/preferences.h"
#include "services/prescription/prescription_workspace_state.h"
#include "support/test_support.h"
#include "widgets/clinical/popup/clinical_overlay_pointer.h"
#include "widgets/clinical/popup/clinical_popup.h"
#include "widgets/clinical/sections/clinical_picker_launcher.h"
#include "widgets/clinical/sections/clinical_sections_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <memory>

namespace orvanta::test {

// Records every picker call; with `floating` it opens a real popup holding a label.
struct FakePickers : ClinicalPickerLauncher
{
    QList<PickerCall> calls;
    bool floating = false;
    QPointer<ClinicalPopup> popup;

    QPointer<ClinicalPopup> open(PickerCall call) override
    {
        calls << call;
        if (!floating)
            return {};
        ClinicalPopupOptions options;
        options.contentAreaBounds = call.geometry.contentAreaBounds;
        options.leftColumnRightEdge = call.geometry.leftColumnRightEdge;
        options.contentAreaRightEdge = call.geometry.contentAreaRightEdge;
        popup = ClinicalPopup::show(
            call.anchor,
            [key = call.key](const ClinicalPopupBuilderArgs &args) {
                auto *card = new QLabel(QStringLiteral("Picker of ") + key);
                card->setObjectName(QStringLiteral("fakePicker"));
                card->setMinimumWidth(520);
                card->setAlignment(Qt::AlignCenter);
                card->setStyleSheet(QStringLiteral("background:transparent;color:#1F2937;"));
                return new ClinicalOverlayPointer(card, OverlayPointerSide::left, args.showPopupBorders);
            },
            call.onDismissed, options);
        return popup;
    }
};

struct FakePatients : ClinicalPatientRecords
{
    struct Update
    {
        QString id;
        std::optional<double> height, weight;
    };
    QList<Update> updates;
    QList<DiagnosisEntry> earlier;

    std::optional<double> height(const QString &) const override { return 170.0; }
    std::optional<double> weight(const QString &) const override { return 70.0; }
    void updateVitals(const QString &id, std::optional<double> h, std::optional<double> w) override
    {
        updates << Update{id, h, w};
    }
    QList<DiagnosisEntry> diagnosisHistory(const QString &) const override { return earlier; }
};

struct FakeInvestigations : ClinicalInvestigationRecords
{
    int stored = 0;
    QStringList offered;
    std::function<void(int, const QString &)> pendingDone;

    std::optional<QVariantMap> format(const QString &name) const override
    {
        if (name != QLatin1String("CBC"))
            return std::nullopt;
        return QVariantMap{
            {"fields", QVariantList{QVariantMap{{"id", "hb"}, {"label", "Haemoglobin"}, {"reference", "12-16"}}}}};
    }
    int recordedResultCount(const QString &) const override { return stored; }
    void openReports(const QString &, const QVariantMap &, const QList<QVariantMap> &, std::function<void()>) override
    {}
    void recordResult(const QString &, const QStringList &priority,
                      std::function<void(int, const QString &)> onDone) override
    {
        offered = priority;
        pendingDone = std::move(onDone);
    }
};

struct SectionsFixture
{
    TempDir dir;
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
    FakePickers pickers;
    FakePatients patients;
    FakeInvestigations investigations;
    QStringList messages;
    std::unique_ptr<ClinicalSectionDisplayProvider> display; // outlives the panel in `window`
    QWidget window;
    QWidget *left = new QWidget(&window);
    QWidget *right = new QWidget(&window);
    ClinicalSectionsPanel *panel = nullptr;

    // `hints`: empty sections show their built-in hints.
    explicit SectionsFixture(bool show = true, bool hints = false)
    {
        state.setPatientInfo(PrescriptionPatientInfo("Rahim", "40", "Male", "2026-12-17", "P0012"));
        ClinicalSectionsPanel::Deps deps{state, pickers, &patients};
        deps.showMessage = [this](const QString &m) { messages << m; };
        deps.confirm = [](const QString &, const QString &, const QString &) { return true; };
        Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
        deps.prefs = &Preferences::instance();
        deps.investigations = &investigations;
        if (hints) {
            display = std::make_unique<ClinicalSectionDisplayProvider>(Preferences::instance());
            display->setShowSectionHints(true);
            deps.display = display.get();
        }
        panel = new ClinicalSectionsPanel(std::move(deps));
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        auto *leftColumn = new QVBoxLayout(left);
        leftColumn->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea(left);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(panel);
        leftColumn->addWidget(scroll);
        left->setFixedWidth(380);
        row->addWidget(left);
        row->addWidget(right, 1);
        panel->setGeometryWidgets(&window, nullptr, left);
        window.resize(1280, 900);
        if (show) {
            window.show();
            QTest::qWaitForWindowExposed(&window);
        }
    }
};

} // namespace orvanta::test
