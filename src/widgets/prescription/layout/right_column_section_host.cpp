#include "widgets/prescription/layout/right_column_section_host.h"

#include "widgets/clinical/sections/clinical_sections_panel.h"

#include <QVBoxLayout>

namespace orvanta {

RightColumnSectionHost::RightColumnSectionHost(ClinicalSectionsPanel &panel, const QString &key, bool editing,
                                               QWidget *parent)
    : QWidget(parent), _panel(&panel), _key(key), _editing(editing)
{
    setObjectName(QStringLiteral("rightColumnHost_") + key);
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    connect(&panel, &ClinicalSectionsPanel::revisionChanged, this, &RightColumnSectionHost::rebuild);
    rebuild();
}

void RightColumnSectionHost::rebuild()
{
    if (_block) {
        // Later: the click that changed the section may still be running inside the old block.
        _block->hide();
        _block->deleteLater();
        _block = nullptr;
    }
    if (_panel)
        _block = _panel->buildSectionForOrderKey(_key, this);
    if (_block)
        _layout->addWidget(_block);
    setMinimumHeight(_block || !_editing ? 0 : 28);
    setVisible(_block || _editing);
}

} // namespace orvanta
