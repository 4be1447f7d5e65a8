#include "widgets/prescription/layout/plain_advice_editor.h"

#include "services/prescription/prescription_workspace_state.h"

#include <QSignalBlocker>

namespace orvanta {

namespace {

QStringList nonBlankLines(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            out.append(line);
    return out;
}

} // namespace

PlainAdviceEditor::PlainAdviceEditor(PrescriptionWorkspaceState &state, QWidget *parent)
    : QPlainTextEdit(parent), _state(state)
{
    setObjectName(QStringLiteral("rxAdvice"));
    setPlaceholderText(QStringLiteral("Advice, one per line"));
    setMinimumHeight(72);
    follow();
    connect(this, &QPlainTextEdit::textChanged, this, [this] { _state.setAdvice(nonBlankLines(toPlainText())); });
    connect(&state, &PrescriptionWorkspaceState::adviceChanged, this, &PlainAdviceEditor::follow);
}

void PlainAdviceEditor::follow()
{
    // Lines being typed (a trailing blank line) are not rewritten under the cursor.
    if (nonBlankLines(toPlainText()) == _state.adviceLines())
        return;
    const QSignalBlocker quiet(this);
    setPlainText(_state.adviceLines().join(QLatin1Char('\n')));
}

} // namespace orvanta
