#include "widgets/prescription/plain_inline_section_editor.h"

#include "widgets/clinical/inline_panel_header.h"
#include "widgets/prescription/layout/workspace_catalog.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orvanta {

namespace {

using K = InlineEditorKind;

bool isList(K kind)
{
    switch (kind) {
    case K::chiefComplaint:
    case K::history:
    case K::comorbidities:
    case K::diagnosis:
    case K::investigation:
    case K::systemicEnquiry:
    case K::riskFactor:
    case K::otNote:
        return true;
    default:
        return false;
    }
}

QStringList lines(const QString &text, bool stripBullets)
{
    QStringList out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (stripBullets && line.startsWith(QChar(0x2022)))
            line = line.mid(1).trimmed();
        if (!line.isEmpty())
            out.append(line);
    }
    return out;
}

} // namespace

QString PlainInlineSectionEditor::titleFor(const InlineEditorRequest &request)
{
    switch (request.kind) {
    case K::complaintItem:
        return request.context.value(QStringLiteral("title")).toString();
    case K::riskFactor:
        return QStringLiteral("Risk Factors");
    case K::notes:
        return QStringLiteral("Special Notes");
    default:
        return workspace_catalog::label(
            request.sectionKey.section(QLatin1Char(':'), 0, 0).remove(QStringLiteral("Item")));
    }
}

PlainInlineSectionEditor::PlainInlineSectionEditor(InlineEditorRequest request, QWidget *parent)
    : QFrame(parent), _request(std::move(request))
{
    setObjectName(QStringLiteral("plainInlineSectionEditor"));
    setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new InlinePanelHeader({.title = titleFor(_request), .onClose = _request.onClose}, this));
    _edit = new QPlainTextEdit(this);
    _edit->setObjectName(QStringLiteral("plainInlineSectionText"));
    _edit->setFrameShape(QFrame::NoFrame);
    _edit->setPlaceholderText(_request.kind == K::complaintItem ? tr("Note") : tr("One entry per line"));
    _edit->setPlainText(seedText());
    column->addWidget(_edit, 1);
    connect(_edit, &QPlainTextEdit::textChanged, this, [this] {
        if (_request.onChange)
            _request.onChange(valueOf(_edit->toPlainText()));
    });
}

// The history editor leaves the operation notes to their own editor, and the comorbidities too
// while they are a section of their own: the workspace keeps both when the history changes.
bool PlainInlineSectionEditor::shown(const QVariantMap &item) const
{
    if (_request.kind != K::history)
        return true;
    if (item.value(QStringLiteral("details")).toMap().contains(QStringLiteral("ot_procedure")))
        return false;
    return !_request.context.value(QStringLiteral("comorbiditiesStandalone")).toBool()
        || item.value(QStringLiteral("forField")).toString() != QLatin1String("general");
}

QString PlainInlineSectionEditor::seedText() const
{
    const QVariant &seed = _request.seed;
    if (isList(_request.kind)) {
        QStringList names;
        for (const QVariant &item : seed.toList())
            if (shown(item.toMap()))
                names.append(item.toMap().value(QStringLiteral("name")).toString());
        return names.join(QLatin1Char('\n'));
    }
    switch (_request.kind) {
    case K::complaintItem:
        return seed.toMap().value(QStringLiteral("note")).toString();
    case K::examination:
        return seed.toMap().value(QStringLiteral("preview")).toString();
    case K::followUp:
        return seed.toStringList().join(QLatin1Char('\n'));
    case K::plan:
    case K::treatmentPlan:
        return lines(seed.toString(), true).join(QLatin1Char('\n'));
    default:
        return seed.toString();
    }
}

QVariant PlainInlineSectionEditor::valueOf(const QString &text) const
{
    if (isList(_request.kind)) {
        QHash<QString, QVariantMap> known;
        for (const QVariant &item : _request.seed.toList())
            known.insert(item.toMap().value(QStringLiteral("name")).toString().trimmed(), item.toMap());
        QVariantList items;
        for (const QString &line : lines(text, false)) {
            QVariantMap item = known.value(line, {{QStringLiteral("name"), line}});
            if (_request.kind == K::otNote && !known.contains(line))
                item.insert(QStringLiteral("details"), QVariantMap{{QStringLiteral("ot_procedure"), line}});
            if (_request.kind == K::comorbidities)
                item.insert(QStringLiteral("forField"), QStringLiteral("general"));
            items.append(item);
        }
        return items;
    }
    switch (_request.kind) {
    case K::complaintItem:
    case K::examination: {
        QVariantMap map = _request.seed.toMap();
        map.insert(_request.kind == K::examination ? QStringLiteral("preview") : QStringLiteral("note"), text);
        return map;
    }
    case K::followUp:
    case K::plan:
    case K::treatmentPlan:
        return lines(text, _request.kind != K::followUp);
    default:
        return text;
    }
}

QWidget *PlainInlineSectionEditors::make(InlineEditorRequest request, QWidget *parent)
{
    if (request.kind == K::referral)
        return nullptr;
    return new PlainInlineSectionEditor(std::move(request), parent);
}

} // namespace orvanta
