#pragma once
// The display copy of the element memory: what the value displays show
// while the simulator runs. The scan copies the working memory into a spare
// buffer, then swaps it in under a short lock; readers take the same lock
// for the moment they read, so they never see half of a copy.

#include "simulator/PlcMemoryImage.h"

#include <memory>
#include <mutex>

class CPlcDisplayImage {
public:
    CPlcDisplayImage() : m_current(std::make_unique<PlcMemoryImage>()), m_spare(std::make_unique<PlcMemoryImage>()) {}
    CPlcDisplayImage(const CPlcDisplayImage&) = delete;
    CPlcDisplayImage& operator=(const CPlcDisplayImage&) = delete;

    // Makes `working` the displayed memory. One publisher at a time: the
    // holder of the memory hold.
    void Publish(const PlcMemoryImage& working)
    {
        *m_spare = working;
        std::lock_guard lock(m_mutex);
        m_current.swap(m_spare);
    }

    // Calls read(const PlcMemoryImage&) on the displayed memory and returns
    // what it returns. Keep it short: the next publish waits for it.
    template <class Reader>
    auto Read(Reader&& read) const
    {
        std::lock_guard lock(m_mutex);
        return read(static_cast<const PlcMemoryImage&>(*m_current));
    }

    PlcMemoryImage Snapshot() const
    {
        return Read([](const PlcMemoryImage& image) { return image; });
    }

private:
    mutable std::mutex m_mutex;
    std::unique_ptr<PlcMemoryImage> m_current;  // guarded by m_mutex
    std::unique_ptr<PlcMemoryImage> m_spare;    // the publisher's alone
};
