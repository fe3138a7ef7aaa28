#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

// Long enough for a slow step under the sanitizers; a condition that holds returns at once.
constexpr int kWaitDeadlineMs = 10000;

// Processes events (deferred deletions included) until `condition` holds or the deadline passes.
// The result goes to a GoogleTest assertion (ASSERT_TRUE / EXPECT_TRUE), so a condition that never
// holds fails the test; Qt's QTRY_* macros would only return from the test body and let it pass.
[[nodiscard]] inline ::testing::AssertionResult WaitFor(const std::function<bool()>& condition,
    const char* what = "the condition", int deadlineMs = kWaitDeadlineMs)
{
    QDeadlineTimer deadline(deadlineMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return ::testing::AssertionFailure()
                << what << " did not hold within " << deadlineMs << " ms";
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents leaves deleteLater() of the test's own level undone; a window closed
        // with WA_DeleteOnClose goes only here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return ::testing::AssertionSuccess();
}

// ASSERT_EVENTUALLY(expr): waits for `expr` to become true, failing the test at the deadline.
#define ASSERT_EVENTUALLY(expr) ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(expr); }, #expr))
#define EXPECT_EVENTUALLY(expr) EXPECT_TRUE(WaitFor([&] { return static_cast<bool>(expr); }, #expr))
