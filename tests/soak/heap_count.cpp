// Size-prefixed blocks: each allocation carries its size and the start of the malloc'd block
// just before the address handed out, so delete knows how much is given back.
#include "tests/soak/heap_count.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Replaces the global new and delete operators so that the bytes currently held can be read at any
// moment. The new forms end in take, which writes a small header before the returned address and
// adds the requested size to a shared counter; the delete forms end in give, which reads that
// header back, subtracts the size and frees the block. The counter is atomic because threads may
// allocate at once, and relaxed order is enough since it guards no other data.
std::atomic<std::int64_t> gLive{0};

constexpr std::size_t kHeader = 16;  // size and block start; keeps malloc's 16-byte alignment

void* take(std::size_t size, std::size_t align) {
  // The header grows to the alignment so that the returned address stays aligned. With align 64
  // the block starts on a multiple of 64 and the user address is 64 bytes further on, with the
  // size and block start in the 16 bytes just before it.
  const std::size_t header = align > kHeader ? align : kHeader;
  void* block = nullptr;
  if (align <= kHeader) {
    block = std::malloc(header + size);
  } else if (posix_memalign(&block, align, header + size) != 0) {
    block = nullptr;
  }
  if (!block) return nullptr;
  char* user = static_cast<char*>(block) + header;
  reinterpret_cast<std::size_t*>(user)[-2] = size;
  reinterpret_cast<void**>(user)[-1] = block;
  // Counts the requested size only, without the header or malloc's own overhead.
  gLive.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
  return user;
}

void* takeOrThrow(std::size_t size, std::size_t align) {
  // A request for zero bytes must still give a distinct address, so it is served and counted as
  // one byte.
  if (size == 0) size = 1;
  // Follows the standard contract for operator new: the handler may free memory, install another
  // handler or throw, so the allocation is retried after it returns.
  for (;;) {
    if (void* p = take(size, align)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// Goes through the throwing form so that the new-handler also runs for nothrow requests, then
// turns the exception into null.
void* takeOrNull(std::size_t size, std::size_t align) noexcept {
  try {
    return takeOrThrow(size, align);
  } catch (...) {
    return nullptr;
  }
}

void give(void* p) noexcept {
  if (!p) return;
  char* user = static_cast<char*>(p);
  // The size has to be read before free, because the header lies inside the block being released.
  gLive.fetch_sub(static_cast<std::int64_t>(reinterpret_cast<std::size_t*>(user)[-2]), std::memory_order_relaxed);
  std::free(reinterpret_cast<void**>(user)[-1]);
}

constexpr std::size_t kPlain = alignof(std::max_align_t);
std::size_t alignOf(std::align_val_t a) { return static_cast<std::size_t>(a); }

}  // namespace

namespace soak {

std::int64_t heapBytesInUse() { return gLive.load(std::memory_order_relaxed); }

std::int64_t mallocBytesInUse() { return static_cast<std::int64_t>(mallinfo2().uordblks); }

}  // namespace soak

// The forms are replaced as a set: give expects a header before each non-null pointer, so a block
// from any other allocator must not reach these deletes.
void* operator new(std::size_t n) { return takeOrThrow(n, kPlain); }
void* operator new[](std::size_t n) { return takeOrThrow(n, kPlain); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return takeOrNull(n, kPlain); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return takeOrNull(n, kPlain); }
void* operator new(std::size_t n, std::align_val_t a) { return takeOrThrow(n, alignOf(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return takeOrThrow(n, alignOf(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return takeOrNull(n, alignOf(a)); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return takeOrNull(n, alignOf(a)); }

void operator delete(void* p) noexcept { give(p); }
void operator delete[](void* p) noexcept { give(p); }
// The size passed by the compiler is ignored here, as is the alignment in the forms below; the
// header already holds what give needs.
void operator delete(void* p, std::size_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t) noexcept { give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { give(p); }
void operator delete(void* p, std::align_val_t) noexcept { give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { give(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { give(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { give(p); }
