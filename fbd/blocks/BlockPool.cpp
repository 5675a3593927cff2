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
constexpr std::size_t kHeadBytes = 64;

struct FreeNode {
    FreeNode* next;
};

// The head of every piece, at its aligned start, so that a block finds its
// piece and pool from its address. A piece holds blocks of one size only,
// so it goes back to the heap as soon as its own last block goes, whatever
// else still lives, unless it is the last of its size with room. A block
// too large for the size classes has a piece of its own, with no pool.
struct Piece {
    CBlockPool* pool;
    Piece* previous;  // in its pool's list of pieces with room for its size
    Piece* next;
    FreeNode* free;
    std::size_t used;  // bytes handed out from the piece's start, head included
    uint32_t live;
    uint16_t sizeClass;
    bool roomy;  // in that list
};
static_assert(sizeof(Piece) <= kHeadBytes);

Piece* NewPiece(std::size_t bytes, CBlockPool* pool, std::size_t sizeClass)
{
    auto* piece = static_cast<Piece*>(::operator new(bytes, std::align_val_t{kPiece}));
    *piece = Piece{pool, nullptr, nullptr, nullptr, kHeadBytes, 0, static_cast<uint16_t>(sizeClass), false};
    return piece;
}

void DeletePiece(Piece* piece) { ::operator delete(piece, std::align_val_t{kPiece}); }

Piece& PieceOf(void* memory)
{
    return *reinterpret_cast<Piece*>(reinterpret_cast<std::uintptr_t>(memory) & ~(kPiece - 1));
}

class CBlockPool {
public:
    void* Take(std::size_t sizeClass)
    {
        if (m_hasRemote.load(std::memory_order_acquire))
            TakeBackRemote();
        const std::size_t bytes = sizeClass * kGrain;
        Piece* piece = m_roomy[sizeClass];
        if (piece == nullptr) {
            piece = NewPiece(kPiece, this, sizeClass);
            BLOCK_POOL_POISON(reinterpret_cast<unsigned char*>(piece) + kHeadBytes, kPiece - kHeadBytes);
            ++m_pieces;
            Enlist(*piece);
        }
        void* memory = nullptr;
        if (FreeNode* node = piece->free; node != nullptr) {
            BLOCK_POOL_UNPOISON(node, bytes);
            piece->free = node->next;
            memory = node;
        } else {
            memory = reinterpret_cast<unsigned char*>(piece) + piece->used;
            piece->used += bytes;
            BLOCK_POOL_UNPOISON(memory, bytes);
        }
        ++piece->live;
        ++m_live;
        if (piece->free == nullptr && kPiece - piece->used < bytes)
            Delist(*piece);
        return memory;
    }

    void Give(void* memory)
    {
        if (m_hasRemote.load(std::memory_order_acquire))
            TakeBackRemote();
        GiveLocked(memory);
    }

    // From another thread: kept for this pool's thread to take back, or,
    // once that thread has ended, taken back at once.
    void GiveRemote(void* memory)
    {
        std::unique_lock lock(m_remoteLock);
        if (!m_orphan) {
            m_remote.push_back(memory);
            m_hasRemote.store(true, std::memory_order_release);
            return;
        }
        GiveLocked(memory);
        if (m_live == 0) {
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
        return !m_orphan;
    }

    std::size_t Live() const { return m_live; }
    std::size_t Pieces() const { return m_pieces; }

private:
    // Called by the pool's thread, or under the lock once it has ended.
    void GiveLocked(void* memory)
    {
        Piece& piece = PieceOf(memory);
        auto* node = static_cast<FreeNode*>(memory);
        node->next = piece.free;
        piece.free = node;
        BLOCK_POOL_POISON(node, piece.sizeClass * kGrain);
        --m_live;
        if (!piece.roomy)
            Enlist(piece);
        if (--piece.live != 0)
            return;
        if (m_live == 0) {
            ReleaseAll();
            return;
        }
        // The last piece of its size with room stays, empty, for the next
        // block of that size: a compile makes and frees passing blocks, and
        // a piece taken from the heap and given back for each costs more
        // than the block.
        Delist(piece);
        if (m_roomy[piece.sizeClass] == nullptr) {
            piece.free = nullptr;
            piece.used = kHeadBytes;
            Enlist(piece);
            return;
        }
        DeletePiece(&piece);
        --m_pieces;
    }

    // With no block left every piece is empty, and all of them have room.
    void ReleaseAll()
    {
        for (Piece*& first : m_roomy) {
            while (first != nullptr) {
                Piece* next = first->next;
                DeletePiece(first);
                first = next;
            }
        }
        m_pieces = 0;
    }

    void TakeBackRemote()
    {
        const std::lock_guard lock(m_remoteLock);
        TakeBackRemoteLocked();
    }

    void TakeBackRemoteLocked()
    {
        std::vector<void*> remote;
        remote.swap(m_remote);
        m_hasRemote.store(false, std::memory_order_relaxed);
        for (void* memory : remote)
            GiveLocked(memory);
    }

    void Enlist(Piece& piece)
    {
        Piece*& first = m_roomy[piece.sizeClass];
        piece.previous = nullptr;
        piece.next = first;
        if (first != nullptr)
            first->previous = &piece;
        first = &piece;
        piece.roomy = true;
    }

    void Delist(Piece& piece)
    {
        if (!piece.roomy)
            return;
        if (piece.previous != nullptr)
            piece.previous->next = piece.next;
        else
            m_roomy[piece.sizeClass] = piece.next;
        if (piece.next != nullptr)
            piece.next->previous = piece.previous;
        piece.roomy = false;
    }

    std::array<Piece*, kClasses> m_roomy{};  // per size, the pieces with room
    std::size_t m_pieces = 0;
    std::size_t m_live = 0;
    std::mutex m_remoteLock;
    std::vector<void*> m_remote;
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
        return reinterpret_cast<unsigned char*>(NewPiece(bytes, nullptr, 0)) + kHeadBytes;
    }
    return ThisThreadsPool().Take(sizeClass);
}

void GiveBlockMemory(void* memory, std::size_t /*size*/)
{
    Piece& piece = PieceOf(memory);
    CBlockPool* const maker = piece.pool;
    if (maker == nullptr) {
        DeletePiece(&piece);
        return;
    }
    if (maker == t_pool.pool)
        maker->Give(memory);
    else
        maker->GiveRemote(memory);
}

std::size_t LiveBlockCount() { return t_pool.pool != nullptr ? t_pool.pool->Live() : 0; }

std::size_t HeldBlockPieces() { return t_pool.pool != nullptr ? t_pool.pool->Pieces() : 0; }
