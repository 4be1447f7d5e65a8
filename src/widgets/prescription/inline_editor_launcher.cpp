#include "widgets/prescription/inline_editor_launcher.h"

#include "services/prescription/inline_section_binding.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/workspace_panel_state.h"
#include "widgets/clinical/popup/clinical_popup.h"
#include "widgets/clinical/popup/resizing_overlay_host.h"

#include <QTimer>
#include <QWidget>

namespace orvanta {

InlineEditorLauncher::InlineEditorLauncher(InlineClinicalPopupHost::Deps host) : _host(std::move(host)) {}

QString InlineEditorLauncher::hostKey(const PickerCall &call)
{
    if (call.key == QLatin1String("otNote") && call.editIndex)
        return QStringLiteral("otNoteItem:%1").arg(*call.editIndex);
    return call.key;
}

QPointer<ClinicalPopup> InlineEditorLauncher::open(PickerCall call)
{
    const QString key = hostKey(call);
    WorkspacePanelState &panel = _host.panel;
    panel.openSection(key, _host.state.clinicalData());
    if (call.key == QLatin1String("chiefComplaint") && call.editIndex)
        panel.setFocusedItemIndex(call.editIndex);

    QWidget *editor = InlineClinicalPopupHost::build(_host, key, nullptr);
    const auto dismissed = call.onDismissed;
    if (editor->objectName() == QLatin1String("inlineClinicalPopupEmpty")) {
        delete editor;
        panel.closeSection(inline_section_binding::closeFor(key));
        if (dismissed)
            QTimer::singleShot(0, [dismissed] { dismissed(); });
        return {};
    }

    QPointer<WorkspacePanelState> watched(&panel);
    ClinicalPopupOptions options;
    options.contentAreaBounds = call.geometry.contentAreaBounds;
    options.contentAreaRightEdge = call.geometry.contentAreaRightEdge;
    options.leftColumnRightEdge = call.geometry.leftColumnRightEdge;
    options.layoutBuilder
        = [anchor = call.anchor, geometry = call.geometry, watched]() -> std::optional<ClinicalOverlayLayout> {
        if (!anchor || !anchor->isVisible() || anchor->width() <= 0)
            return std::nullopt;
        const QWidget *window = anchor->window();
        const auto read = [](const auto &fn) { return fn ? fn() : std::nullopt; };
        ClinicalOverlayLayout layout = ClinicalOverlayLayout::besideLeftColumn(
            QRectF(anchor->mapTo(window, QPointF(0, 0)), QSizeF(anchor->size())), read(geometry.contentAreaBounds),
            read(geometry.leftColumnRightEdge), QSizeF(window->size()), read(geometry.contentAreaRightEdge), true);
        const double share = watched && watched->wideSectionPanel() ? 0.45 : 0.25;
        layout.width = std::min(layout.width, std::max(360.0, share * window->width()));
        return layout;
    };
    QPointer<ClinicalPopup> popup = ClinicalPopup::show(
        call.anchor, [editor](const ClinicalPopupBuilderArgs &) { return editor; },
        [watched, key, dismissed] {
            // Closed from outside: the section is no longer open, as after its own close.
            if (watched && watched->openSectionKey() == key)
                watched->closeSection(inline_section_binding::closeFor(key));
            if (dismissed)
                dismissed();
        },
        std::move(options));
    if (!popup) {
        delete editor;
        return {};
    }
    // The editor's own close resets the panel state and the popup follows; a wide or narrow
    // report places it again (its host only re-measures when the window or anchor moves).
    QObject::connect(&panel, &WorkspacePanelState::changed, popup, [watched, popup, key] {
        if (!popup || popup->isClosing() || !watched)
            return;
        if (watched->openSectionKey() != key)
            popup->close();
        else if (popup->host())
            popup->host()->measure();
    });
    return popup;
}

} // namespace orvanta
