#pragma once
// Work that may wait long on another process (the print scheduler), kept off the window's
// thread: the windows go on painting while it runs, and the wait has a bound.

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/IoError.h"

// Lets the windows paint for a moment; the user's input waits until the work is done.
void paintWhileWaiting(std::chrono::milliseconds moment);

// Starts `work` on a thread of its own; the answer holds its result or what it threw. The
// work may outlive every wait for it: it must hold no reference to anything the caller owns.
template <typename Result>
std::shared_future<Result> startOffThread(std::function<Result()> work) {
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::shared_future<Result> answer = task->get_future().share();
    std::thread([task] { (*task)(); }).detach();
    return answer;
}

// Waits for the answer, the windows painting meanwhile, until `deadline`; whether it came.
template <typename Result>
bool answeredBy(const std::shared_future<Result>& answer,
                std::chrono::steady_clock::time_point deadline) {
    constexpr std::chrono::milliseconds Moment{20};
    while (answer.wait_for(Moment) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        paintWhileWaiting(Moment);
    }
    return true;
}

// Runs `work` off the window's thread and returns its result, or throws what it threw.
// When no answer has come by `deadline`, throws IoError(lateMessage) and leaves the work to
// end unseen.
template <typename Result>
Result runOffThreadUntil(std::function<Result()> work,
                         std::chrono::steady_clock::time_point deadline,
                         const std::string& lateMessage) {
    const std::shared_future<Result> answer = startOffThread(std::move(work));
    if (!answeredBy(answer, deadline)) {
        throw IoError(lateMessage);
    }
    return answer.get();
}
