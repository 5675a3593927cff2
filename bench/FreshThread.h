#pragma once
// The time of a body run on a thread of its own. A thread keeps the
// codec's answers about statements from one compile to the next; a fresh
// one starts without them, as the first compile after the program starts.

#include <chrono>
#include <thread>

template <class Body>
double SecondsOnFreshThread(Body body)
{
    double seconds = 0;
    std::thread thread([&] {
        const auto start = std::chrono::steady_clock::now();
        body();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    thread.join();
    return seconds;
}
