#pragma once
// The one styled modal dialog for confirmations and small forms: a white card with an optional
// icon in the accent colour, a centred title, a scrolling body and a row of equal-width actions.
// Under a dark theme (the parent window's palette) the card, its texts and the Cancel button
// take the dark theme's colours.
//
// The dialog closes only through its actions: an action handler calls
// UnifiedProDialog::closeFrom(button, result). Escape, the window's close button and clicks on
// the dimmed backdrop leave it open.
//
// Object names: "unifiedProDialog", "unifiedProDialogCard", "unifiedProDialogIcon",
// "unifiedProDialogTitle", "unifiedProDialogBody" (the scroll area), "unifiedProDialogMessage"
// (the label of a text body), "unifiedProDialogActions", "unifiedProDialogBarrier",
// "unifiedProDialogPrimaryButton", "unifiedProDialogSecondaryButton".

#include <QCoro/QCoroTask>
#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QPushButton;
class QScrollArea;

namespace orvanta {

class UnifiedProDialog : public QDialog
{
    Q_OBJECT
public:
    // `icon` is a Material Icons glyph name ("delete", "system_update"), empty for none.
    // The dialog takes ownership of `content` and `actions`.
    UnifiedProDialog(QWidget *parent, const QString &title, QWidget *content, const QList<QWidget *> &actions,
                     const QColor &accentColor, const QString &icon = {});
    ~UnifiedProDialog() override;

    static constexpr int kMaxCardWidth = 400;

    // Opens the dialog over `context`'s window and completes with the value an action closed
    // it with (an invalid QVariant when closed without one).
    static QCoro::Task<QVariant> show(QList<QWidget *> actions, QWidget *content, QWidget *context, QColor accentColor,
                                      QString title, QString icon = {});
    // The same, opened without waiting: the dialog is returned (tests, callers that connect).
    static UnifiedProDialog *open(const QList<QWidget *> &actions, QWidget *content, QWidget *context,
                                  const QColor &accentColor, const QString &title, const QString &icon = {});

    // A body of plain text, styled by the dialog.
    static QWidget *textContent(const QString &text);

    static QPushButton *primaryButton(const QColor &color, const QString &label, std::function<void()> onPressed);
    // Labelled "Cancel".
    static QPushButton *secondaryButton(std::function<void()> onPressed);

    // Closes the dialog that holds `child` with `result`.
    static void closeFrom(QWidget *child, const QVariant &result = {});
    void closeWith(const QVariant &result);

    // A click on the backdrop closes the dialog without a value (off by default).
    void setBarrierDismissible(bool dismissible) { _barrierDismissible = dismissible; }
    bool barrierDismissible() const { return _barrierDismissible; }
    QWidget *barrier() const { return _barrier; }

    QVariant closedValue() const { return _value; }
    bool isClosedByAction() const { return _closing; }

Q_SIGNALS:
    void closedWith(const QVariant &result);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void reject() override;

private:
    void fitToHost();
    void placeBarrier();

    QPointer<QWidget> _barrier;
    QPointer<QWidget> _host;
    QWidget *_card = nullptr;
    QScrollArea *_body = nullptr;
    QVariant _value;
    bool _closing = false;
    bool _barrierDismissible = false;
};

} // namespace orvanta
