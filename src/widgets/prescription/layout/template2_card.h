#pragma once
// Layout templates 2 and 3: the prescription as one card, the patient header across the top
// and below it two scrolling columns of section blocks in the doctor's order and split. A
// click on a section title opens its editor beside the section (the advice editor and the
// medicine search through the workspace's hosts); layout editing puts move controls above
// every block. Template 3 is the same card with its own split and centred popups.
//
// The card shows the one workspace state: every row, line and move writes through it
// (Template2Edits), and blocks are redrawn from it when their section changes.

#include "widgets/prescription/layout/template2_edits.h"
#include "widgets/prescription/layout/template2_popup_state.h"
#include "widgets/prescription/layout/workspace_layout_context.h"

#include <QFrame>
#include <QHash>
#include <QPointer>

#include <memory>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace orvanta {

class PatientHeaderRow;
class SectionEditorDispatch;
class Template2SectionBlock;

class Template2Card : public QFrame
{
    Q_OBJECT
public:
    Template2Card(WorkspaceLayoutContext &context, bool centredPopups, QWidget *parent = nullptr);
    ~Template2Card() override;

    bool centredPopups() const { return _centred; }
    Template2SectionBlock *block(Template2SectionId id) const;
    QWidget *leftColumn() const { return _left; }
    Template2PopupState &popups() { return _popups; }
    Template2Edits &edits() { return _edits; }
    SectionEditorDispatch &dispatch() const { return *_dispatch; }
    // The split in force (clinical share, right share).
    QPair<int, int> split() const;

    // A click on a section's title.
    void openSection(const QString &key);
    // The boxes the medicine search overlay is placed by, as laid out now.
    workspace_geometry::MedicineOverlayInput medicineOverlayInput() const;

private:
    void relayout();
    void fillColumn(QVBoxLayout *column, const QStringList &keys, int columnIndex);
    void refresh(Template2SectionId id);
    void refreshForKey(const QString &key);
    void refreshActive();
    bool editing() const;
    QWidget *contentFor(Template2SectionId id);
    QWidget *rowsView(const ClinicalEntryList &rows, const std::function<QString(const QVariantMap &)> &detail,
                      const QString &openKey, const std::function<void(int)> &remove,
                      const std::function<void(int, int)> &move, bool marker);
    QWidget *medicinesHeaderToggle();
    QWidget *decisionSupportButton();
    // The open chief complaint item after its rows moved (`to` final) or one was removed.
    void followComplaintItem(std::optional<int> from, std::optional<int> to, std::optional<int> removed);
    void applyGeometry();

    struct DismissWatch;

    WorkspaceLayoutContext &_ctx;
    bool _centred;
    // Between the section editors and the workspace's launcher: learns when an editor goes.
    std::unique_ptr<DismissWatch> _watch;
    Template2PopupState _popups;
    Template2Edits _edits;
    SectionEditorDispatch *_dispatch;
    PatientHeaderRow *_header;
    QScrollArea *_scroll;
    QWidget *_columns;
    QHBoxLayout *_split;
    QWidget *_left;
    QWidget *_right;
    QVBoxLayout *_leftColumn;
    QVBoxLayout *_rightColumn;
    QHash<Template2SectionId, QPointer<Template2SectionBlock>> _blocks;
    bool _showGeneric = false;
};

} // namespace orvanta
