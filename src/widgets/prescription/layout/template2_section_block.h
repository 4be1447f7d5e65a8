#pragma once
// One section of the two-column layouts: its title (the Rx mark for medicines) with "+", the
// header highlighted while its editor is open, then either a content view or the section's
// plain lines, which can be dragged into a new order and, for the notes, removed.

#include "widgets/prescription/layout/template2_section_id.h"

#include <QFrame>

#include <functional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace orvanta {

class Template2SectionBlock : public QFrame
{
    Q_OBJECT
public:
    struct Args
    {
        Template2SectionId id = Template2SectionId::chiefComplaint;
        std::function<void()> onOpen; // none: the title is inert
        std::function<void(int index)> onRemoveLine;
        std::function<void(int from, int to)> onReorderLine; // `to` is the final index
        QString assets;
    };

    explicit Template2SectionBlock(Args args, QWidget *parent = nullptr);

    Template2SectionId sectionId() const { return _args.id; }
    // The header: what a popup beside the section points at.
    QWidget *header() const { return _header; }
    QWidget *titleWidget() const { return _title; }
    // Extra controls at the end of the header (the brand/generic toggle of the medicines).
    void addHeaderControl(QWidget *control);

    void setActive(bool active);
    bool isActive() const { return _active; }
    // A content view (taken over) instead of lines; null shows the lines.
    void setContent(QWidget *content);
    void setLines(const QStringList &lines);
    QStringList lines() const { return _lines; }
    QWidget *body() const { return _body; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void replaceBody(QWidget *body);
    QWidget *lineRow(int index, const QString &text, QWidget *parent);
    void restyleHeader();

    Args _args;
    QWidget *_header;
    QHBoxLayout *_headerRow;
    QWidget *_title;
    QVBoxLayout *_column;
    QWidget *_body = nullptr;
    QStringList _lines;
    bool _active = false;
    bool _hovered = false;
};

} // namespace orvanta
