#pragma once
// The medicines header of the medicine list: the section title on the section-header fill
// (a click opens the search), the generic/brand chip and the "Clinical Decision Support"
// button, which scroll sideways within the header's width less 148 px. It follows the
// doctor's titles and the workspace theme.
//
// Object names: "medicinesHeader", "medicinesTitle", "nameModeChip", "decisionSupportButton".

#include "widgets/medicine/medicine_list_section_look.h"

#include <QWidget>

class QPushButton;
class QScrollArea;

namespace orvanta {

class MedicineListHeader : public QWidget
{
    Q_OBJECT
public:
    MedicineListHeader(MedicineListSectionLook look, QWidget *parent = nullptr);

    void setGenericMode(bool generic);
    // Title text and colours again (the look changed).
    void applyLook();
    QPushButton *title() const { return _title; }

protected:
    void resizeEvent(QResizeEvent *event) override;

Q_SIGNALS:
    void titleClicked();
    void nameModeClicked();
    void decisionSupportClicked();

private:
    MedicineListSectionLook _look;
    QPushButton *_title;
    QPushButton *_mode;
    QPushButton *_decisionSupport;
    // The chip and the decision-support button: at most the header's width less 148 px.
    QScrollArea *_group;

    void fitActions();
};

} // namespace orvanta
