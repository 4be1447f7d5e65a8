#pragma once
// A small number box of a schedule row: a click empties it and opens a grid of ready values
// (0 to 29 in Bangla or ASCII digits), the values typed before in this box and the one being
// typed, filtered by what is typed. A cell reports its value at once; typed text is reported
// as it changes, on Enter and on leaving the box. The owner keeps the value.

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace orvanta {

class BanglaNumberPicker : public QLineEdit
{
    Q_OBJECT
public:
    // `phoneticTyping`: romanised typing, digits included, becomes Bangla.
    BanglaNumberPicker(bool bangla, bool phoneticTyping, QWidget *parent = nullptr);
    ~BanglaNumberPicker() override;

    void setValue(const QString &value);
    QFrame *grid() const { return _grid; }

    // Ready values, then custom ones, the owner's value and the query, each once; those
    // holding the query when it is not blank.
    static QStringList options(bool bangla, const QStringList &custom, const QString &value, const QString &query);

    std::function<void(const QString &)> onChanged;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remember(const QString &text);
    void report(const QString &text);
    void showGrid();
    void fillGrid();
    void closeGrid();
    void choose(const QString &text);

    bool _bangla;
    QString _value; // the owner's
    QString _lastValue;
    QStringList _custom;
    bool _expanded = false;
    bool _settingText = false;
    QPointer<QFrame> _grid;
};

} // namespace orvanta
