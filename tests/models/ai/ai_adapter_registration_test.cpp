#include "models/ai/ai_adapters.h"

#include "hoardex/hoardex.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(AiAdapterRegistration, RegistersTheStartUpIdsOnce)
{
    hoardex::HoardexImpl engine;
    EXPECT_EQ(registerAiAdapters(engine), (QList<int>{75, 76, 77, 78, 80, 81, 82, 86}));
    EXPECT_FALSE(engine.isAdapterRegistered(66));  // the cache service registers its own
    EXPECT_TRUE(registerAiAdapters(engine).isEmpty());
}
