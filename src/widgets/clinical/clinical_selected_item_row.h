#pragma once
// One chosen item in a picker: its number and name (double-click to rename), a note field that
// offers the notes remembered for this item, and a red remove button.
//
// A rename is reported only when the trimmed name is new and not blank. The note is reported
// on every change; it is remembered when the field is left, for items with a name, and only
// when not blank.

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;

namespace orvanta {

class RememberedTextField;

class ClinicalSelectedItemRow : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        int index = 0;
        QString name;
        QString note;
        std::function<void(const QString &)> onRename;
        std::function<void(const QString &)> onNoteChanged;
        // The remembered notes of (item, query), and recording one.
        std::function<QStringList(const QString &item, const QString &query)> rememberedNotes;
        std::function<void(const QString &item, const QString &note)> rememberNote;
        std::function<void()> onRemove;
    };

    explicit ClinicalSelectedItemRow(Options options, QWidget *parent = nullptr);

    // The parent's new values: a changed note replaces the field unless it already says so; a
    // changed name replaces the shown one unless the doctor is renaming.
    void update(const QString &name, const QString &note);

    void startEditingName();
    void commitName();
    bool isEditingName() const { return _editing; }
    QLineEdit *nameField() const { return _nameField; }
    QLabel *nameLabel() const { return _nameLabel; }
    RememberedTextField *noteField() const { return _note; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Options _o;
    QLabel *_nameLabel;
    QLineEdit *_nameField;
    QStackedLayout *_nameStack;
    RememberedTextField *_note;
    bool _editing = false;
};

} // namespace orvanta
