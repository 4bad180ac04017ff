#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.h"

using namespace engine;

TEST(Log, CaptureKeepsTextsVerbatimAndRestoresSink) {
    {
        LogCapture outer;
        {
            LogCapture inner;
            Debug::LogError("[SetTime Done Bug] time=1, eachTime=0. Error: x");
            Debug::LogException(std::runtime_error("boom"), "Update of Foo");
            EXPECT_TRUE(inner.Contains(LogType::Error, "[SetTime Done Bug] time=1, eachTime=0. Error: x"));
            EXPECT_TRUE(inner.Contains(LogType::Exception, "Update of Foo: boom"));
            EXPECT_EQ(inner.Count(LogType::Error), 1u);
        }
        Debug::LogWarning("after");
        ASSERT_EQ(outer.Entries().size(), 1u);
        EXPECT_EQ(outer.Entries()[0].text, "after");
    }
}
