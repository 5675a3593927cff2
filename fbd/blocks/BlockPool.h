#pragma once
// The memory of the FBD blocks. A large diagram makes and frees tens of
// thousands of blocks of a few hundred bytes at once; taken from the heap
// one by one they lay scattered, and every walk over a network, its
// destruction too, missed the cache on each block. They come from pieces
// of 64 KiB instead, each thread its own, each piece holding blocks of one
// size in steps of 16 bytes: blocks made one after another lie side by
// side, a freed block is the next one made of its size, and a piece goes
// back to the heap once its own last block is freed (one empty piece of a
// size stays while other blocks live). A block freed on
// another thread than the one that made it goes back to its maker's pool.

#include <cstddef>

void* TakeBlockMemory(std::size_t size);
void GiveBlockMemory(void* memory, std::size_t size);
// This thread's blocks made and not yet freed, and the pieces held for them.
std::size_t LiveBlockCount();
std::size_t HeldBlockPieces();
