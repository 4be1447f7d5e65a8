#pragma once
// The outermost layer of the application window: the content, and over it at the bottom left
// a chip that offers a newer release ("Update available — v… (build …)") or, while the
// installer downloads, a chip with its progress. Follows the update holder's changes.
//
// Object names: "updateChip" (with "updateChipTitle", "updateChipSubtitle", "updateChipClose")
// and "downloadingChip" (with "downloadingChipText", "downloadingChipBar").

#include "providers/update_provider.h"
#include "widgets/update/update_dialogs.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace orvanta {



class UpdateReadyOverlay : public QWidget
{
    Q_OBJECT
public:
    // `provider` is not owned; `child` becomes this overlay's child and fills it.
    // `effects`: how a failed installation is shown (the update dialogs' defaults when empty).
    UpdateReadyOverlay(QWidget *child, UpdateProvider *provider, UpdateDialogs::Effects effects = {},
                       QWidget *parent = nullptr);

    QWidget *child() const { return _child; }
    // "46" for 0.456: progress x 100, clamped to 0..100, rounded.
    static int percentOf(double progress);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void place();

    QWidget *_child;
    QPointer<UpdateProvider> _provider;
    UpdateDialogs::Effects _effects;
    QWidget *_updateChip;
    QLabel *_title;
    QLabel *_subtitle;
    QToolButton *_close;
    QWidget *_downloadingChip;
    QLabel *_downloadingText;
    QProgressBar *_bar;
};

} // namespace orvanta
