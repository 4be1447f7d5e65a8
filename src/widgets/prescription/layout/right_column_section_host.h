#pragma once
// A clinical section the doctor placed in the classic card's right column: the block the
// clinical sections panel builds for it, rebuilt on each of the panel's revisions so that it
// follows every edit. When the panel gives no block (the section is hidden), nothing shows,
// or a 28 px placeholder while the layout is being edited, so the section stays movable.

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace orvanta {

class ClinicalSectionsPanel;

class RightColumnSectionHost : public QWidget
{
    Q_OBJECT
public:
    RightColumnSectionHost(ClinicalSectionsPanel &panel, const QString &key, bool editing, QWidget *parent = nullptr);

    QWidget *block() const { return _block; }

private:
    void rebuild();

    QPointer<ClinicalSectionsPanel> _panel;
    QString _key;
    bool _editing;
    QVBoxLayout *_layout;
    QWidget *_block = nullptr;
};

} // namespace orvanta
