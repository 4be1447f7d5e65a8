#pragma once
// Layout template 1, the classic card: the patient row across the top, then the clinical
// sections panel in the left column and, to its right, the medicine list, the advice, the
// clinical sections the doctor placed on the right and the signature. Column widths follow
// the card's width (workspace_geometry::classicWidths); below 560 px the right column keeps
// its width and scrolls sideways. Layout editing adds move controls to the right column.

#include "widgets/prescription/layout/workspace_layout_context.h"

#include <QFrame>
#include <QPointer>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace orvanta {

class ClinicalSectionsPanel;
class MinWidthScrollGuard;
class PatientHeaderRow;

class ClassicWorkspaceCard : public QFrame
{
    Q_OBJECT
public:
    ClassicWorkspaceCard(WorkspaceLayoutContext &context, QWidget *parent = nullptr);
    ~ClassicWorkspaceCard() override;

    ClinicalSectionsPanel &panel() const { return *_panel; }
    QWidget *leftColumn() const { return _left; }
    MinWidthScrollGuard *rightColumn() const { return _rightGuard; }
    // Hides the patient row (it stands in the upper section instead).
    void setPatientRowVisible(bool visible);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyOrders();
    void rebuildRightColumn();
    QWidget *rightSection(const QString &key, bool &medicinesShown);

    WorkspaceLayoutContext &_ctx;
    PatientHeaderRow *_patient;
    ClinicalSectionsPanel *_panel;
    QWidget *_left;
    QWidget *_rule;
    QWidget *_rightContent;
    QVBoxLayout *_rightColumn;
    MinWidthScrollGuard *_rightGuard;
};

} // namespace orvanta
