#pragma once
// The Bangla typing reference card: common letters and conjuncts with their Latin spellings.
// A tap on an entry inserts its Bangla into the text control the sheet was opened for; the
// sheet stays open so several entries can be inserted in a row.

#include "widgets/text_input/text_editor_access.h"

#include <QAbstractButton>
#include <QDialog>

namespace orvanta {

// One entry: the Bangla in bold with its Latin form beside it in grey. Takes no focus, so the
// text control keeps its caret and selection.
class BanglaHintChip : public QAbstractButton
{
    Q_OBJECT
public:
    BanglaHintChip(const QString &bangla, const QString &latin, QWidget *parent = nullptr);
    QString bangla() const { return _bangla; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont banglaFont() const;
    QFont latinFont() const;
    QString _bangla;
    QString _latin;
};

class BanglaTypingHelperSheet : public QDialog
{
    Q_OBJECT
public:
    BanglaTypingHelperSheet(QWidget *editor, QWidget *parent);

    QList<BanglaHintChip *> basicChips() const { return _basic; }
    QList<BanglaHintChip *> conjunctChips() const { return _conjuncts; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void insert(const QString &bangla);
    TextEditorAccess _target;
    QList<BanglaHintChip *> _basic;
    QList<BanglaHintChip *> _conjuncts;
};

// Opens the sheet at the bottom of `context`'s window for `editor` and returns at once.
BanglaTypingHelperSheet *showBanglaTypingHelperSheet(QWidget *context, QWidget *editor);

// The small chip that opens the sheet: keyboard glyph and "বাংলা", blue on light blue.
class BanglaTypingHelperButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BanglaTypingHelperButton(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace orvanta
