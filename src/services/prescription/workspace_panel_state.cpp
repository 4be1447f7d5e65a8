#include "services/prescription/workspace_panel_state.h"

namespace orvanta {

WorkspacePanelState::WorkspacePanelState(QObject *parent) : QObject(parent) {}

std::optional<QString> WorkspacePanelState::activeKey() const
{
    if (_medicinePanelOpen)
        return QStringLiteral("medicines");
    if (_advicePanelOpen)
        return QStringLiteral("advice");
    if (!_openSectionKey || _openSectionKey->isEmpty())
        return std::nullopt;
    for (const char *prefix : {"chiefComplaint", "otNote"})
        if (_openSectionKey->startsWith(QLatin1String(prefix)))
            return QString::fromLatin1(prefix);
    return _openSectionKey->section(QLatin1Char(':'), 0, 0);
}

void WorkspacePanelState::setMedicinePlacement(bool repositionEnabled, MedicinePanelPlacement defaultPlacement)
{
    _repositionEnabled = repositionEnabled;
    _defaultPlacement = defaultPlacement;
}

void WorkspacePanelState::_openMedicines()
{
    _medicinePanelOpen = true;
    _advicePanelOpen = false;
    _sectionPanelActive = false;
    _wideSectionPanel = false;
    _medicineClinicalPeek = false;
    _openSectionKey.reset();
    _medicinePanelPlacement = _repositionEnabled ? _defaultPlacement : MedicinePanelPlacement::center;
}

void WorkspacePanelState::openSection(const QString &key, const ClinicalData &clinical)
{
    if (key == QLatin1String("medicines")) {
        _openMedicines();
    } else if (key == QLatin1String("advice")) {
        _advicePanelOpen = true;
        _medicinePanelOpen = false;
        _sectionPanelActive = false;
        _wideSectionPanel = false;
        _openSectionKey.reset();
    } else {
        _medicinePanelOpen = false;
        _advicePanelOpen = false;
        _medicineClinicalPeek = false;
        _openSectionKey = key;
        _focusedItemIndex.reset();
        _sectionPanelActive = true;
        _wideSectionPanel = false;
        if (key == QLatin1String("investigation"))
            _investigationSeed = clinical.investigationData;
    }
    Q_EMIT changed();
}

void WorkspacePanelState::openForJob(const QString &payload, bool medicineDocks)
{
    _advicePanelOpen = false;
    _wideSectionPanel = false;
    if (payload == QLatin1String("medicine")) {
        if (medicineDocks)
            _openMedicines();
    } else {
        _medicinePanelOpen = false;
        _openSectionKey = payload;
        _sectionPanelActive = true;
    }
    Q_EMIT changed();
}

void WorkspacePanelState::closeSection(inline_section_binding::Close variant)
{
    using inline_section_binding::Close;
    _openSectionKey.reset();
    _sectionPanelActive = false;
    if (variant != Close::followUpOrReferral)
        _wideSectionPanel = false;
    if (variant == Close::chiefComplaint)
        _focusedItemIndex.reset();
    Q_EMIT changed();
}

void WorkspacePanelState::reportWidth(int width)
{
    const bool wide = inline_section_binding::wideFor(width);
    if (wide == _wideSectionPanel)
        return;
    _wideSectionPanel = wide;
    Q_EMIT changed();
}

void WorkspacePanelState::setFocusedItemIndex(std::optional<int> index)
{
    _focusedItemIndex = index;
    Q_EMIT changed();
}

void WorkspacePanelState::setInvestigationSeed(std::optional<ClinicalEntryList> seed)
{
    _investigationSeed = std::move(seed);
    Q_EMIT changed();
}

} // namespace orvanta
