#pragma once
// Opens the editor of a clinical section, docked in the workspace or floating beside the
// section header, keeps track of which one is open (a second tap closes it), and writes each
// editor's result back into the prescription through the workspace state, so every change
// reaches the state's change signals.
//
// Docked editors are shown by the workspace (inlinePopupRequested); it reports their closing
// through setActiveInlinePopupKey(). Floating editors open through the picker launcher.

#include "services/clinical/history_items.h"
#include "services/clinical/section_editor_rules.h"
#include "widgets/clinical/sections/clinical_picker_launcher.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace orvanta {

class PrescriptionWorkspaceState;

class SectionEditorDispatch : public QObject
{
    Q_OBJECT
public:
    struct Deps
    {
        PrescriptionWorkspaceState &state;
        ClinicalPickerLauncher &pickers;
        ClinicalPatientRecords *patients = nullptr;
        // A short message for the doctor (the main window's toast).
        std::function<void(const QString &)> showMessage;
        HistoryItems::Renderer renderHistoryLine;
    };

    explicit SectionEditorDispatch(Deps deps, QObject *parent = nullptr);

    void setDockSettings(SectionEditorRules::DockSettings settings) { _dock = std::move(settings); }
    const SectionEditorRules::DockSettings &dockSettings() const { return _dock; }
    void setGeometry(ClinicalGeometry geometry) { _geometry = std::move(geometry); }
    void setComorbiditiesStandalone(bool standalone) { _comorbiditiesStandalone = standalone; }
    bool comorbiditiesStandalone() const { return _comorbiditiesStandalone; }
    // The workspace's docked editor key; dropping it clears the open mark of a docked editor.
    void setActiveInlinePopupKey(std::optional<QString> key);
    const std::optional<QString> &activeInlinePopupKey() const { return _activeKey; }

    // Opens `key`'s editor anchored at `anchor`, or closes it when it is open.
    void open(const QString &key, QWidget *anchor, std::optional<QString> initialTabId = std::nullopt);
    bool isOpen(const QString &key) const;
    const std::optional<QString> &openKey() const { return _openKey; }
    bool useInnerPopup() const;
    // Closes the key's editor when open; true when it did.
    bool toggleOrOpen(const QString &key);

    // The write-back of each editor; docked editors call the same.
    void applyPickerResult(const QString &key, const QVariant &result);
    void applyExaminationSave(const QVariantMap &saved);
    void applyHistorySave(const ClinicalEntryList &items, bool standalone);
    void applyComorbiditiesSave(const ClinicalEntryList &items);

    QString historyPreviewText(const ClinicalEntryList &items) const;

Q_SIGNALS:
    void inlinePopupRequested(const QString &key);
    void closeDockedPanelsRequested();
    void popupStateChanged(bool open);

private:
    void markOpen(const QString &key) { _openKey = key; }
    std::function<void()> dismissedFor(const QString &key);
    QVariant currentValue(const QString &key) const;
    QVariantMap pickerContext() const;

    Deps _deps;
    SectionEditorRules::DockSettings _dock;
    ClinicalGeometry _geometry;
    std::optional<QString> _activeKey;
    std::optional<QString> _openKey;
    QPointer<ClinicalPopup> _floating;
    bool _comorbiditiesStandalone = false;
};

} // namespace orvanta
