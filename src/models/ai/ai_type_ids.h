#pragma once
// Type ids of the AI record types in the record store's type registry, with the number of
// stored fields each adapter writes. They extend the tables of record_type_ids.h in the same
// namespaces; an id must not repeat a number used there or in any other *_type_ids.h.
// Ids are part of the file format: never renumber one.

namespace orvanta::record_type {

inline constexpr int kAiPromptCacheEntry = 66;
inline constexpr int kAiProviderKey = 75;
inline constexpr int kAiUsageEvent = 76;
inline constexpr int kScribeSession = 77;
inline constexpr int kScribeFeedback = 78;
inline constexpr int kScrivetChatSession = 80;
inline constexpr int kAiCallLog = 81;
inline constexpr int kAgentResultCache = 82;
inline constexpr int kSuggestionFeedback = 86;

} // namespace orvanta::record_type

namespace orvanta::record_field_count {

inline constexpr int kAiPromptCacheEntry = 8;
inline constexpr int kAiProviderKey = 11;
inline constexpr int kAiUsageEvent = 15;
inline constexpr int kScribeSession = 16;
inline constexpr int kScribeFeedback = 6;
inline constexpr int kScrivetChatSession = 7;
inline constexpr int kAiCallLog = 10;
inline constexpr int kAgentResultCache = 15;
inline constexpr int kSuggestionFeedback = 8;

} // namespace orvanta::record_field_count
