#include "models/ai/ai_adapters.h"

#include "models/ai/agent_result_cache.h"
#include "models/ai/ai_call_log.h"
#include "models/ai/ai_provider_key.h"
#include "models/ai/ai_usage_event.h"
#include "models/ai/scribe_feedback.h"
#include "models/ai/scribe_session.h"
#include "models/ai/scrivet_chat_session.h"
#include "models/ai/suggestion_feedback.h"

namespace orvanta {

QList<int> registerAiAdapters(hoardex::TypeRegistryImpl &registry)
{
    return registerAdaptersInOrder<AiProviderKeyAdapter, AiUsageEventAdapter, ScribeSessionAdapter,
                                   ScribeFeedbackAdapter, ScrivetChatSessionAdapter, AiCallLogAdapter,
                                   AgentResultCacheAdapter, SuggestionFeedbackAdapter>(registry);
}

} // namespace orvanta
