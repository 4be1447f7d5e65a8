#pragma once
// The scribe's language choice and the text matching that decides whether an entity the
// model extracted from a consultation is backed by the transcript. The corpus passed to the
// matchers is the transcript normalized once with normalizeForMatch.

#include <QString>

namespace orvanta::scribe_models {

// Stored by name, the lower-case member name.
enum class ScribeLanguage { Auto, Bengali, English, Mixed };

QString toName(ScribeLanguage language);
// Exact names; anything else gives Auto.
ScribeLanguage fromName(const QString &name);

// The language a transcript reports: "bengali", "bangla", "bn"; "english", "en"; "mixed",
// "banglish", in any case and with white space around; anything else, nothing included, Auto.
ScribeLanguage _languageFromString(const QString &text);

// Lower case, punctuation and the Bengali danda turned into spaces, white space collapsed.
QString normalizeForMatch(const QString &text);

// The span occurs whole in the corpus, or it has at least two tokens of 3+ characters and at
// least three quarters of them occur in the corpus.
bool sourceSpanMatchesCorpus(const QString &sourceSpan, const QString &normalizedCorpus);

// An entity that claims an absence ("no fever", or marked negated) is backed only when its
// span carries a negation cue and matches the corpus, or the corpus holds "no ", "not " or
// "without " right before the finding. Entities that claim nothing absent always pass.
bool negationEvidenceMatches(const QString &value, const QString &sourceSpan, const QString &normalizedCorpus,
                             bool negated);

} // namespace orvanta::scribe_models
