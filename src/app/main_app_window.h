#pragma once
// The one main window. The program creates it; the application fills its stacked content.

#include <QMainWindow>

class QStackedWidget;

namespace orvanta {

class MainAppWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainAppWindow(QWidget *parent = nullptr);
    QStackedWidget *content() const { return _content; }

private:
    QStackedWidget *_content;
};

} // namespace orvanta
