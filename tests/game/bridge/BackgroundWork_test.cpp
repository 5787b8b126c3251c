#include "Classes/crossplatformapi/BackgroundWork.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// Off by default: a task runs inside post(), on the caller's thread, so that runs which must
// come out the same every time see its result at a fixed point.
TEST(BackgroundWork, WithoutTheWorkerATaskRunsInsidePost) {
    ASSERT_FALSE(BackgroundWork::isUsingWorkerThread());
    std::thread::id ranOn;
    BackgroundWork::post([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    BackgroundWork::post(nullptr);  // nothing to run, nothing to crash
}

// With the worker: tasks leave the caller's thread, run one at a time in the order posted, and
// turning the worker off runs every task already posted before it returns.
TEST(BackgroundWork, TheWorkerRunsTasksInOrderAndFinishesThemWhenTurnedOff) {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    BackgroundWork::useWorkerThread(true);
    BackgroundWork::useWorkerThread(true);  // a second switch-on keeps the one worker
    for (int i = 0; i < 100; ++i) {
        BackgroundWork::post([&, i] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
        if (i == 49) {
            BackgroundWork::waitUntilIdle();
            std::lock_guard<std::mutex> lock(mutex);
            EXPECT_EQ(order.size(), 50u) << "waitUntilIdle returned with work left";
        }
    }
    BackgroundWork::useWorkerThread(false);
    EXPECT_FALSE(BackgroundWork::isUsingWorkerThread());
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_NE(threads[i], std::this_thread::get_id());
        EXPECT_EQ(threads[i], threads[0]) << "more than one worker";
    }
    BackgroundWork::waitUntilIdle();  // returns at once with no worker
}

}  // namespace
