#pragma once
// The small card that refines one diagnosis (query mark, duration, note) or gives one
// investigation a note, opened beside its section header. The notes already used for the same
// item are offered as chips. A press outside the card closes it without saving; Save hands the
// values to the caller and closes.
//
// Remembered notes are kept per item name in the installation's preferences, most recent
// first, at most 8, under the given key prefix + the URI-encoded name.

#include <QFrame>
#include <QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvanta {

class Preferences;

class ClinicalNotePopup : public QFrame
{
    Q_OBJECT
public:
    struct Values
    {
        QString note;
        bool query = false;
        QString amount;
        QString unit = QStringLiteral("Days");
    };
    struct Options
    {
        QString title; // the item name; "Diagnosis" / "Investigation" when empty
        QString memoryPrefix; // "diagnosis_note_memory_" or "investigation_note_memory_"
        bool withQueryAndDuration = false;
        QColor accent;
        Values initial;
        std::function<void(const Values &)> onSave;
    };

    static constexpr int kWidth = 380;

    // Where the card goes for an anchor's top-left point: 380 right of it (or 20 in from the
    // right edge), at its height (or `cardHeight` + 20 up from the bottom), never above 80.
    static QPoint placement(const QPoint &anchor, const QSize &screen, int cardHeight);

    // Opens the card as a popup window beside `anchor` (at the window's origin when the anchor
    // is not shown). `prefs` outlives the card.
    static QPointer<ClinicalNotePopup> open(QWidget *anchor, Preferences &prefs, Options options);

    static QString memoryKey(const QString &prefix, const QString &name);
    static QStringList memory(const Preferences &prefs, const QString &prefix, const QString &name);

    QPlainTextEdit *noteField() const { return _note; }
    QLineEdit *amountField() const { return _amount; }
    QComboBox *unitBox() const { return _unit; }
    QCheckBox *queryBox() const { return _query; }
    void save();

private:
    ClinicalNotePopup(Preferences &prefs, Options options, QWidget *parent);
    void build();

    Preferences &_prefs;
    Options _options;
    QPlainTextEdit *_note = nullptr;
    QLineEdit *_amount = nullptr;
    QComboBox *_unit = nullptr;
    QCheckBox *_query = nullptr;
};

} // namespace orvanta
