#pragma once
// The search field of the template-2 pickers: a white capsule 32 high with a search icon and
// a one-line phonetic Bangla field (suggestions float in a 260-wide list; no inline panel, no
// typing-helper button), with an optional suffix at the right (the Create/clear pair while
// the search text is not empty).
//
// The capsule is a tap region of its group: a press in the same window outside every widget
// of that group (see T2TapRegion; the results drop-down joins it) emits tappedOutside(), once
// per press. Presses in the field's own suggestion list count as inside.

#include <QColor>
#include <QFrame>
#include <QPointF>
#include <QPointer>

class QLabel;
class QLineEdit;
class QHBoxLayout;

namespace orvanta {

class BanglaInputProvider;
class PhoneticAutocompleteField;

class T2CapsuleSearchField : public QFrame
{
    Q_OBJECT
public:
    struct Options
    {
        QString hintText;
        QString groupId;
        QColor borderColor = QColor(0xFF93C5FD);
        QColor iconColor = QColor(0xFF1D4ED8);
    };

    // `bangla` is the typing switch the field follows; it outlives the capsule.
    T2CapsuleSearchField(BanglaInputProvider &bangla, const Options &options, QWidget *parent = nullptr);

    PhoneticAutocompleteField *field() const { return _field; }
    QLineEdit *lineEdit() const;
    QString text() const;
    void setText(const QString &text);
    const Options &options() const { return _options; }

    // Takes ownership; a previous suffix is hidden and deleted later. Null removes it.
    void setSuffix(QWidget *suffix);
    QWidget *suffix() const { return _suffix; }

Q_SIGNALS:
    void changed(const QString &text);
    void submitted(const QString &text);
    void tappedOutside();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool isInside(const QWidget *w) const;

    Options _options;
    PhoneticAutocompleteField *_field;
    QLabel *_icon;
    QHBoxLayout *_row;
    QPointer<QWidget> _suffix;
    // One press reaches the filter once per widget it propagates through.
    ulong _lastPressTime = 0;
    QPointF _lastPressPos;
};

} // namespace orvanta
