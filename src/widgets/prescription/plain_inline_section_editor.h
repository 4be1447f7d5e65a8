#pragma once
// A section's items as editable lines (one entry per line) under the docked editor's header:
// what the workspace shows in a section editor's place until that section's picker is plugged
// in. A line that still names an item keeps the item as it was; a new line becomes an item of
// that name. The referral has no plain form: its selections need the refer-to picker.

#include "widgets/prescription/inline_section_editors.h"

#include <QFrame>

class QPlainTextEdit;

namespace orvanta {

class PlainInlineSectionEditor : public QFrame
{
    Q_OBJECT
public:
    PlainInlineSectionEditor(InlineEditorRequest request, QWidget *parent = nullptr);

    // The header's title of a section key.
    static QString titleFor(const InlineEditorRequest &request);

private:
    bool shown(const QVariantMap &item) const;
    QString seedText() const;
    QVariant valueOf(const QString &text) const;

    InlineEditorRequest _request;
    QPlainTextEdit *_edit;
};

// The plain editors as the host's factory.
class PlainInlineSectionEditors : public InlineSectionEditors
{
public:
    QWidget *make(InlineEditorRequest request, QWidget *parent) override;
};

} // namespace orvanta
