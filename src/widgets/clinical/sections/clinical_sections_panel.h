#pragma once
// The left column of the prescription workspace: every clinical section of the prescription
// as one block (header, content or hint), in the doctor's order and visibility.
//
// The panel reads the prescription from the workspace state and writes every change through
// it, so the state's change signals see each edit. A block is rebuilt only when its own
// section changes; `revisionChanged` follows every rebuild so that blocks shown elsewhere
// (the classic layout's right column, buildSectionForOrderKey) can follow too.
//
// Inputs the workspace sets: order, visibility, docking settings, the docked editor key,
// layout editing and the three geometry boxes floating editors are placed by.

#include "services/clinical/history_items.h"
#include "services/clinical/section_editor_rules.h"
#include "widgets/clinical/sections/clinical_picker_launcher.h"
#include "widgets/clinical/sections/clinical_section_block.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace orvanta {

class ClinicalSectionDisplayProvider;
class ExaminationQuickSearch;
class Preferences;
class PrescriptionThemeProvider;
class PrescriptionUiTemplateProvider;
class PrescriptionWorkspaceState;
class SectionEditorDispatch;

class ClinicalSectionsPanel : public QWidget
{
    Q_OBJECT
public:
    struct Deps
    {
        PrescriptionWorkspaceState &state;
        ClinicalPickerLauncher &pickers;
        ClinicalPatientRecords *patients = nullptr;
        ClinicalSectionDisplayProvider *display = nullptr; // titles and hints; built-in when null
        PrescriptionThemeProvider *theme = nullptr; // section colours; built-in when null
        PrescriptionUiTemplateProvider *uiTemplate = nullptr;
        std::function<void(const QString &)> showMessage;
        // Asks before destructive actions (message, title, confirm label); true when confirmed.
        std::function<bool(const QString &, const QString &, const QString &)> confirm;
        HistoryItems::Renderer renderHistoryLine;
        // The installation's preferences: remembered diagnosis and investigation notes.
        Preferences *prefs = nullptr;
        // The examination catalogue the quick search offers; typed findings only without it.
        const ExamSearchCatalogue *examSearch = nullptr;
        // The investigation store: result forms, stored results, the report viewer.
        ClinicalInvestigationRecords *investigations = nullptr;
    };

    explicit ClinicalSectionsPanel(Deps deps, QWidget *parent = nullptr);
    ~ClinicalSectionsPanel() override;

    // ---- inputs --------------------------------------------------------------------------------
    void setLeftOrder(const QStringList &order);
    // Laid over the current visibility: entries are added or replaced, never removed.
    void setSectionVisibility(const QHash<QString, bool> &visibility);
    void setDockSettings(const SectionEditorRules::DockSettings &settings);
    void setActiveInlinePopupKey(std::optional<QString> key);
    void setLayoutEditing(bool editing);
    void setGeometryWidgets(QWidget *contentArea, QWidget *footer, QWidget *leftColumn);
    void setComorbiditiesStandalone(bool standalone);
    void setIncludeNegativeHistory(bool include);
    void setShowExamCategorySubheadings(bool show);
    void setSignatureSection(QWidget *signature);
    // The doctor's section styles as far as the panel uses them: paddings around a section's
    // content in units of 8 px, and a minimum content height in px. A key without an entry is
    // unpadded (what the panel shows until the styles are read).
    struct ContentPadding
    {
        double left = 0, right = 0, top = 0, bottom = 0;
        double minHeight = 0;
    };
    void setContentPaddings(const QHash<QString, ContentPadding> &paddings);

    // ---- reading -------------------------------------------------------------------------------
    int revision() const { return _revision; }
    bool isSectionVisible(const QString &key) const { return _visibility.value(key, true); }
    // The block of a key as the column shows it; null when the key gives no block.
    ClinicalSectionBlock *block(const QString &key) const;
    // A block of the key built for another host (the right column); null when hidden or unknown.
    ClinicalSectionBlock *buildSectionForOrderKey(const QString &key, QWidget *parent = nullptr);
    SectionEditorDispatch &dispatch() const { return *_dispatch; }
    ClinicalGeometry geometry() const;
    // Opens an editor the way a tap on its section does.
    void openEditor(const QString &key, std::optional<QString> initialTab = std::nullopt);

Q_SIGNALS:
    void revisionChanged(int revision);
    void sectionMoveRequested(const QString &key, SectionMoveAction action);

private:
    bool givesBlock(const QString &key) const;
    void relayout();
    void refresh(const QString &key);
    void refreshFor(const QString &changedKey);
    void fill(ClinicalSectionBlock *block);
    QWidget *contentFor(const QString &key, const QColor &accent);
    QWidget *hintFor(const QString &key);
    QWidget *padded(const QString &key, QWidget *content) const;
    QColor groupColor(const QString &key) const;
    QString titleFor(const QString &key) const;
    bool isTemplate2() const;
    void bump();
    void refreshRecordedResults();

    Deps _deps;
    SectionEditorDispatch *_dispatch;
    QVBoxLayout *_column;
    QHash<QString, ClinicalSectionBlock *> _blocks;
    QStringList _order;
    QHash<QString, bool> _visibility;
    QHash<QString, bool> _examGroupChecked;
    QHash<QString, ContentPadding> _contentPaddings;
    std::optional<int> _editingNote;
    bool _complaintDetailsExpanded = false;
    bool _resultsExpanded = false;
    int _recordedResultCount = 0;
    QString _complaintFingerprint;
    QPointer<QWidget> _contentArea, _footer, _leftColumn, _signature;
    QPointer<ExaminationQuickSearch> _quickSearch;
    bool _layoutEditing = false;
    bool _comorbiditiesStandalone = false;
    bool _includeNegativeHistory = false;
    bool _showExamCategorySubheadings = true;
    int _revision = 0;
};

} // namespace orvanta
