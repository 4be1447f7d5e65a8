#include "widgets/update/update_dialogs.h"

#include "providers/update_provider.h"
#include "widgets/common/unified_dialog.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvanta::UpdateDialogs {

namespace {

const QColor kAccent = QColor::fromRgba(0xFF4A7C6F);
const QColor kDanger = QColor::fromRgba(0xFFB85C4A);

void showRedMessage(QWidget *context, const QString &text, const Effects &effects)
{
    if (effects.showFailure) {
        effects.showFailure(context, text);
        return;
    }
    QWidget *host = context ? context->window() : nullptr;
    if (!host)
        return;
    auto *bar = new QLabel(text, host);
    bar->setObjectName(QStringLiteral("updateFailedMessage"));
    bar->setWordWrap(true);
    bar->setStyleSheet(QStringLiteral("QLabel { background: #C62828; color: #FFFFFF; padding: 12px 16px; "
                                      "border-radius: 8px; font-size: 14px; }"));
    const int width = std::min(640, host->width() - 32);
    bar->setFixedWidth(width);
    bar->adjustSize();
    bar->move((host->width() - width) / 2, host->height() - bar->height() - 16);
    bar->show();
    bar->raise();
    QTimer::singleShot(6000, bar, &QObject::deleteLater);
}

QString releaseText(const QString &version, int build)
{
    return QStringLiteral("v%1 (build %2)").arg(version).arg(build);
}

// `_versionRow`: label left, value right in bold; the highlighted row in the accent colour.
void addVersionRow(QGridLayout *grid, const QString &label, const QString &value, const QString &valueName,
                   bool highlighted)
{
    const int row = grid->rowCount();
    auto *l = new QLabel(label);
    l->setStyleSheet(QStringLiteral("QLabel { color: #64748B; font-size: 13px; }"));
    auto *v = new QLabel(value);
    v->setObjectName(valueName);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 13px; font-weight: 700; }")
                         .arg(highlighted ? kAccent.name() : QStringLiteral("#1E293B")));
    grid->addWidget(l, row, 0);
    grid->addWidget(v, row, 1);
}

void openOkDialog(QWidget *context, const QString &title, const QString &text, const QString &icon, const QColor &accent)
{
    auto *ok = UnifiedProDialog::primaryButton(accent, QStringLiteral("OK"), {});
    QObject::connect(ok, &QPushButton::clicked, ok, [ok] { UnifiedProDialog::closeFrom(ok); });
    UnifiedProDialog::open({ok}, UnifiedProDialog::textContent(text), context, accent, title, icon);
}

// Started without waiting from a button; failures are shown by downloadAndInstall itself.
void startInstall(UpdateProvider *provider, QPointer<QWidget> context, Effects effects)
{
    [](QPointer<UpdateProvider> p, QPointer<QWidget> ctx, Effects fx) -> QCoro::Task<void> {
        if (!p)
            co_return;
        try {
            auto task = downloadAndInstall(*p, ctx.data(), std::move(fx));
            co_await task;
        } catch (const std::exception &e) {
            qWarning().noquote() << "UpdateDialogs install failed:" << QString::fromUtf8(e.what());
        }
    }(provider, std::move(context), std::move(effects));
}

} // namespace

QString progressText(double fraction)
{
    const double pct = std::clamp(fraction * 100.0, 0.0, 100.0);
    return QString::number(int(std::lround(pct))) + QStringLiteral("% downloaded");
}

UnifiedProDialog *openUpdateDialog(UpdateProvider &provider, QWidget *context, Effects effects)
{
    if (!provider.latestUpdate())
        return nullptr;
    const AppUpdateInfo offer = *provider.latestUpdate();
    const InstalledRelease installed = provider.installedRelease();
    const bool downloading = provider.isDownloading();
    const double progress = provider.downloadProgress();
    const bool canInstall = provider.canLaunchInstaller();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("updateVersionBox"));
    box->setStyleSheet(QStringLiteral("QFrame#updateVersionBox { background: #F8FAFC; border: 1px solid #E2E8F0; "
                                      "border-radius: 10px; }"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setVerticalSpacing(6);
    addVersionRow(grid, QStringLiteral("Current release"), releaseText(installed.version, installed.buildNumber),
                  QStringLiteral("updateCurrentReleaseValue"), false);
    addVersionRow(grid, QStringLiteral("Latest release"), offer.displayLabel(), QStringLiteral("updateLatestReleaseValue"),
                  true);
    if (offer.fileSize)
        addVersionRow(grid, QStringLiteral("Download size"), *offer.fileSize, QStringLiteral("updateDownloadSizeValue"),
                      false);
    column->addWidget(box);

    auto *message = new QLabel(offer.isCritical ? QStringLiteral("A critical update is available. Please update now.")
                                                : QStringLiteral("A new version of Orvanta is available."));
    message->setObjectName(QStringLiteral("updateMessage"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    if (offer.isCritical)
        message->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 14px; font-weight: 600; }").arg(kDanger.name()));
    column->addWidget(message);

    if (offer.releaseNotes && !offer.releaseNotes->trimmed().isEmpty()) {
        auto *notes = new QScrollArea;
        notes->setObjectName(QStringLiteral("updateReleaseNotes"));
        notes->setWidgetResizable(true);
        notes->setMaximumHeight(150);
        notes->setStyleSheet(QStringLiteral("QScrollArea { border: 1px solid #E2E8F0; border-radius: 8px; background: #FFFFFF; }"));
        auto *text = new QLabel(*offer.releaseNotes);
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setStyleSheet(QStringLiteral("QLabel { color: #334155; font-size: 13px; padding: 8px; }"));
        notes->setWidget(text);
        // As tall as the notes need, up to 150; the card's text column is about 350 wide.
        notes->setFixedHeight(std::min(150, text->heightForWidth(340) + 4));
        column->addWidget(notes);
    }

    if (downloading) {
        auto *bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("updateProgressBar"));
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        if (progress > 0) {
            bar->setRange(0, 1000);
            bar->setValue(int(std::lround(std::clamp(progress, 0.0, 1.0) * 1000)));
        } else {
            bar->setRange(0, 0); // indeterminate
        }
        column->addWidget(bar);
        auto *pct = new QLabel(progressText(progress));
        pct->setObjectName(QStringLiteral("updateProgressText"));
        pct->setAlignment(Qt::AlignCenter);
        column->addWidget(pct);
    }

    QList<QWidget *> actions;
    if (!offer.isCritical) {
        auto *later = UnifiedProDialog::secondaryButton({});
        later->setText(QStringLiteral("Later"));
        later->setObjectName(QStringLiteral("updateLaterButton"));
        later->setEnabled(!downloading);
        QObject::connect(later, &QPushButton::clicked, later, [later] { UnifiedProDialog::closeFrom(later); });
        actions << later;
    }
    const QString installLabel = downloading ? QStringLiteral("Downloading…")
                                 : canInstall ? QStringLiteral("Install update")
                                              : QStringLiteral("Open download page");
    auto *install = UnifiedProDialog::primaryButton(kAccent, installLabel, {});
    install->setObjectName(QStringLiteral("updateInstallButton"));
    install->setEnabled(!downloading);
    QPointer<UpdateProvider> p(&provider);
    QPointer<QWidget> ctx(context);
    const QUrl page(offer.downloadUrl);
    QObject::connect(install, &QPushButton::clicked, install, [install, p, ctx, canInstall, page, effects] {
        UnifiedProDialog::closeFrom(install, true);
        if (!canInstall) {
            // An installer for another platform is never downloaded here, let alone opened.
            const bool opened = effects.openUrl ? effects.openUrl(page) : QDesktopServices::openUrl(page);
            if (!opened && ctx)
                showRedMessage(ctx, QStringLiteral("Update failed: could not open ") + page.toString(), effects);
            return;
        }
        if (p)
            startInstall(p, ctx, effects);
    });
    actions << install;

    auto *dialog = UnifiedProDialog::open(actions, content, context, kAccent, QStringLiteral("Update available"),
                                          QStringLiteral("system_update"));
    dialog->setObjectName(QStringLiteral("updateDialog"));
    dialog->setBarrierDismissible(!offer.isCritical);
    return dialog;
}

QCoro::Task<void> showUpdateDialog(UpdateProvider &provider, QWidget *context, bool force, Effects effects)
{
    QPointer<UpdateProvider> p(&provider);
    QPointer<QWidget> ctx(context);
    if (!provider.latestUpdate() || force) {
        auto check = provider.checkForUpdates(true);
        co_await check;
    }
    if (!ctx || !p)
        co_return;
    if (!p->latestUpdate()) {
        if (!force)
            co_return;
        if (p->errorText()) {
            openOkDialog(ctx, QStringLiteral("Update check failed"),
                         QStringLiteral("Unable to check for updates. Please check your internet connection and try again."),
                         QStringLiteral("error_outline"), kDanger);
        } else {
            const InstalledRelease r = p->installedRelease();
            openOkDialog(ctx, QStringLiteral("You're up to date"),
                         QStringLiteral("You are running the latest release (v%1, build %2).").arg(r.version).arg(r.buildNumber),
                         QStringLiteral("check_circle"), kAccent);
        }
        co_return;
    }
    openUpdateDialog(*p, ctx, std::move(effects));
}

QCoro::Task<void> downloadAndInstall(UpdateProvider &provider, QWidget *context, Effects effects)
{
    QPointer<QWidget> ctx(context);
    auto task = provider.downloadAndInstall();
    const std::optional<QString> error = co_await task;
    if (error && ctx)
        showRedMessage(ctx, QStringLiteral("Update failed: ") + *error, effects);
}

} // namespace orvanta::UpdateDialogs
