#include "fbd/blocks/BlockPool.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BLOCK_POOL_POISON(memory, size) ASAN_POISON_MEMORY_REGION(memory, size)
#define BLOCK_POOL_UNPOISON(memory, size) ASAN_UNPOISON_MEMORY_REGION(memory, size)
#else
#define BLOCK_POOL_POISON(memory, size) ((void)(memory), (void)(size))
#define BLOCK_POOL_UNPOISON(memory, size) ((void)(memory), (void)(size))
#endif

namespace {

class CBlockPool;

constexpr std::size_t kPiece = 64 * 1024;
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 256;  // blocks up to 4080 bytes share pieces

// The head of every piece, at its aligned start, so that a block finds its
// pool from its address. A block too large for the size classes has a
// piece of its own, with no pool.
struct PieceHead {
    CBlockPool* pool;
};
constexpr std::size_t kHeadBytes = 64;

struct FreeNode {
    FreeNode* next;
};

void* NewPiece(std::size_t bytes, CBlockPool* pool)
{
    void* piece = ::operator new(bytes, std::align_val_t{kPiece});
    static_cast<PieceHead*>(piece)->pool = pool;
    return piece;
}

void DeletePiece(void* piece) { ::operator delete(piece, std::align_val_t{kPiece}); }

PieceHead& HeadOf(void* memory)
{
    return *reinterpret_cast<PieceHead*>(reinterpret_cast<std::uintptr_t>(memory) & ~(kPiece - 1));
}

class CBlockPool {
public:
    void* Take(std::size_t sizeClass)
    {
        if (m_hasRemote.load(std::memory_order_acquire))
            TakeBackRemote();
        ++m_live;
        const std::size_t bytes = sizeClass * kGrain;
        if (FreeNode* node = m_free[sizeClass]; node != nullptr) {
            BLOCK_POOL_UNPOISON(node, bytes);
            m_free[sizeClass] = node->next;
            return node;
        }
        if (m_pieces.empty() || kPiece - m_used < bytes) {
            void* piece = NewPiece(kPiece, this);
            BLOCK_POOL_POISON(static_cast<unsigned char*>(piece) + kHeadBytes, kPiece - kHeadBytes);
            m_pieces.push_back(piece);
            m_used = kHeadBytes;
        }
        void* memory = static_cast<unsigned char*>(m_pieces.back()) + m_used;
        m_used += bytes;
        BLOCK_POOL_UNPOISON(memory, bytes);
        return memory;
    }

    void Give(void* memory, std::size_t sizeClass)
    {
        Push(memory, sizeClass);
        if (--m_live == 0)
            Release();
    }

    // From another thread: kept for this pool's thread to take back, or,
    // once that thread has ended, taken back at once.
    void GiveRemote(void* memory, std::size_t sizeClass)
    {
        std::unique_lock lock(m_remoteLock);
        if (!m_orphan) {
            m_remote.push_back({memory, sizeClass});
            m_hasRemote.store(true, std::memory_order_release);
            return;
        }
        Push(memory, sizeClass);
        if (--m_live == 0) {
            Release();
            lock.unlock();
            delete this;
        }
    }

    // At the end of the pool's thread: true when no block is left and the
    // pool can go; otherwise it stays for the blocks still out, and the
    // threads that free them take them back.
    bool EndThread()
    {
        const std::lock_guard lock(m_remoteLock);
        TakeBackRemoteLocked();
        m_orphan = m_live != 0;
        if (!m_orphan)
            Release();
        return !m_orphan;
    }

    std::size_t Live() const { return m_live; }
    std::size_t Pieces() const { return m_pieces.size(); }

private:
    struct Remote {
        void* memory;
        std::size_t sizeClass;
    };

    void Push(void* memory, std::size_t sizeClass)
    {
        auto* node = static_cast<FreeNode*>(memory);
        node->next = m_free[sizeClass];
        m_free[sizeClass] = node;
        BLOCK_POOL_POISON(node, sizeClass * kGrain);
    }

    void TakeBackRemote()
    {
        const std::lock_guard lock(m_remoteLock);
        TakeBackRemoteLocked();
        if (m_live == 0)
            Release();
    }

    void TakeBackRemoteLocked()
    {
        for (const Remote& block : m_remote)
            Push(block.memory, block.sizeClass);
        m_live -= m_remote.size();
        m_remote.clear();
        m_hasRemote.store(false, std::memory_order_relaxed);
    }

    void Release()
    {
        m_free.fill(nullptr);
        for (void* piece : m_pieces)
            DeletePiece(piece);
        m_pieces.clear();
        m_used = 0;
    }

    std::array<FreeNode*, kClasses> m_free{};
    std::vector<void*> m_pieces;
    std::size_t m_used = 0;
    std::size_t m_live = 0;
    std::mutex m_remoteLock;
    std::vector<Remote> m_remote;
    std::atomic<bool> m_hasRemote{false};
    bool m_orphan = false;  // its thread has ended
};

// The thread's pool, made at its first block. It outlives the thread while
// blocks it gave are still out: objects of static storage free theirs
// after the thread's own objects are gone.
struct ThreadPool {
    CBlockPool* pool = nullptr;
    ~ThreadPool()
    {
        // Blocks freed here afterwards take the way of another thread's.
        if (pool != nullptr && pool->EndThread())
            delete pool;
        pool = nullptr;
    }
};

thread_local ThreadPool t_pool;

CBlockPool& ThisThreadsPool()
{
    if (t_pool.pool == nullptr)
        t_pool.pool = new CBlockPool;
    return *t_pool.pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

} // namespace

void* TakeBlockMemory(std::size_t size)
{
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClasses || kHeadBytes + sizeClass * kGrain > kPiece) {
        // A piece of its own, rounded up to whole pieces.
        const std::size_t bytes = (kHeadBytes + size + kPiece - 1) / kPiece * kPiece;
        return static_cast<unsigned char*>(NewPiece(bytes, nullptr)) + kHeadBytes;
    }
    return ThisThreadsPool().Take(sizeClass);
}

void GiveBlockMemory(void* memory, std::size_t size)
{
    CBlockPool* const maker = HeadOf(memory).pool;
    if (maker == nullptr) {
        DeletePiece(&HeadOf(memory));
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    if (maker == t_pool.pool)
        maker->Give(memory, sizeClass);
    else
        maker->GiveRemote(memory, sizeClass);
}

std::size_t LiveBlockCount() { return t_pool.pool != nullptr ? t_pool.pool->Live() : 0; }

std::size_t HeldBlockPieces() { return t_pool.pool != nullptr ? t_pool.pool->Pieces() : 0; }
