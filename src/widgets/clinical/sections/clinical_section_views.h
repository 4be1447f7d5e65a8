#pragma once
// The content of each clinical section, built from the prescription's current state, and the
// edits made in place (removing a row, reordering, typing a note, choosing a discount), which
// go to the workspace state at once so its change signals always report them.
//
// Rows are removed by their position or by the entry they show, never by matching their text
// inside other lines: removing "Asthma" leaves "Bronchial Asthma" alone.

#include "services/clinical/history_items.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orvanta {

class Preferences;
class PrescriptionWorkspaceState;

struct ClinicalSectionViewContext
{
    PrescriptionWorkspaceState &state;
    // Opens a section's editor (a key such as "examination", "chiefComplaintItem:2").
    std::function<void(const QString &key, std::optional<QString> initialTab)> openEditor;
    // Asks before a destructive action: message, title, confirm label.
    std::function<bool(const QString &, const QString &, const QString &)> confirm;
    // Examination view state kept by the panel: heading -> checked (absent: checked).
    QHash<QString, bool> *examGroupChecked = nullptr;
    std::function<void()> refreshExamination;
    bool groupedExamination = true;
    bool comorbiditiesStandalone = false;
    bool showPlanBanglaLines = true;
    HistoryItems::Renderer renderHistoryLine;
    QColor accent;
    // Remembered notes of the diagnosis and investigation cards; no cards without it.
    Preferences *prefs = nullptr;
    // The note being edited in place (panel state), and a redraw of the notes.
    std::optional<int> *editingNote = nullptr;
    std::function<void()> refreshNotes;
    // The chief complaint "Details" box (panel state) and a redraw of the section.
    bool *detailsExpanded = nullptr;
    std::function<void()> refreshChiefComplaint;
    // The header a section's small cards open beside.
    std::function<QWidget *(const QString &key)> anchorFor;
};

class ClinicalSectionViews
{
public:
    using Context = ClinicalSectionViewContext;

    // Each builder answers the section's content, or null when the section is empty (the
    // caller shows the hint).
    static QWidget *bulletContent(Context &ctx, const QString &key, const QString &text);
    // The detail card of diagnosis `index` (query, duration, note) and the note card of
    // investigation `index`; their saves rewrite the entry and the section text together.
    static void openDiagnosisCard(Context &ctx, int index);
    // A dragged row of diagnosis, investigation, plan, treatment plan or chief complaint,
    // dropped into gap `to`: the line and its entry move together.
    static void moveRow(PrescriptionWorkspaceState &state, const QString &key, int from, int to);
    static void openInvestigationNoteCard(Context &ctx, int index);
    static QWidget *history(Context &ctx, const QString &key);
    static QWidget *systemicEnquiry(Context &ctx);
    static QWidget *chiefComplaint(Context &ctx);
    // The "Details" box under the complaints: each complaint's symptom details, a pencil to
    // edit it and a bin that clears them (the complaint and its duration stay).
    static QWidget *chiefComplaintDetails(Context &ctx);

    // The texts these sections show.
    static QString historyDisplay(const PrescriptionWorkspaceState &state, const QString &key, bool standalone,
                                  const HistoryItems::Renderer &render);
};

} // namespace orvanta
