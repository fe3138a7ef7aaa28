#pragma once

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "editor/Document.h"
#include "resources/CommandIds.h"
#include "ui/CommandTarget.h"

// Whether the document is modified, checking on the way that Save is enabled exactly then.
inline bool Modified(Document& doc)
{
    CommandState state;
    EXPECT_TRUE(doc.OnUpdateCommand(Cmd::FileSave, state));
    EXPECT_EQ(state.enabled, doc.IsModified()) << "Save is enabled exactly when modified";
    return doc.IsModified();
}

// Large texts compared without a character-by-character report of every difference.
inline ::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const auto differ
        = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure()
        << actual.size() << " bytes where " << expected.size() << " were expected, first apart at "
        << (differ.first - actual.begin());
}
