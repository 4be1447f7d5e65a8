#pragma once
// A panel shown over the workspace's window: a dimmed layer that closes it on a press (or on
// Escape) and the content at the window's right edge, at full height, sliding in from one full
// width to the right. The documents, the clinical tools and the meal planner open in it.
//
// The drawer and its content are deleted when it closes. The content closes it with
// dismissFrom(this). While open, the window underneath takes no mouse input.
//
// Object name: "workspaceSideDrawer"; its accessible name is the barrier label.

#include <QPointer>
#include <QWidget>

#include <chrono>

namespace orvanta {

class WorkspaceSideDrawer : public QWidget
{
    Q_OBJECT
public:
    // Shows `content` over host's window; `content` is reparented into the drawer.
    static WorkspaceSideDrawer *open(QWidget *host, const QString &barrierLabel, QWidget *content,
                                     std::chrono::milliseconds transition);
    // Closes the drawer that holds `inside`; false when no drawer does.
    static bool dismissFrom(QWidget *inside);

    void dismiss();
    QWidget *content() const { return _content; }

Q_SIGNALS:
    // Once, when the drawer closes.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WorkspaceSideDrawer(QWidget *window, const QString &barrierLabel, QWidget *content);
    QRect _contentRect() const;

    QPointer<QWidget> _content;
    bool _closed = false;
};

} // namespace orvanta
