// Waiting on another process without a fixed sleep: the condition is polled until it holds.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Waits up to `seconds` for `done`, checking every 100 ms; whether it came true.
inline bool eventually(double seconds, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}
