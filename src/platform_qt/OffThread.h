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
void PaintWhileWaiting(std::chrono::milliseconds moment);

// Runs `work` on a thread of its own and returns its result, or throws what it threw.
// When it takes longer than `bound`, throws IoError(lateMessage) and leaves the work to
// end unseen: it must hold no reference to anything the caller owns.
template <typename Result>
Result RunOffThreadWithin(std::function<Result()> work, std::chrono::milliseconds bound,
                          const std::string& lateMessage) {
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> answer = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    const auto deadline = std::chrono::steady_clock::now() + bound;
    constexpr std::chrono::milliseconds Moment{20};
    while (answer.wait_for(Moment) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() >= deadline) {
            throw IoError(lateMessage);
        }
        PaintWhileWaiting(Moment);
    }
    return answer.get();
}
