// A frame in steady state allocates nothing: the instance arrays, light lists, particle
// storage, UI queue and text scratch space are all reused. Every C++ allocation in this
// test binary is counted; the GL driver's own (C) allocations are not ours to count.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "gl_fixture.h"

namespace {
// Only ever rises: memory taken and freed again within one frame still counts. It is atomic
// because operator new may be called from several threads at once.
std::atomic<long> allocations{0};
}  // namespace

// Every form of new and delete goes through malloc and free, so whichever form a library
// pairs with which, the allocator sees matching calls.
namespace {
// An alignment of 0 stands for the plain forms of new, which malloc's own alignment satisfies.
void* counted(std::size_t size, std::size_t alignment = 0) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // operator new must give a non-null pointer even for zero bytes, while malloc(0) may return
  // null, which orThrow would take for a lack of memory.
  if (size == 0) size = 1;
  // The size is rounded up to a multiple of the alignment for aligned_alloc: 100 bytes at
  // alignment 64 become (100 + 63) / 64 * 64 = 128.
  if (alignment > alignof(std::max_align_t)) return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  return std::malloc(size);
}
// The throwing forms of new may not return null. The nothrow forms skip this step and pass the
// null on.
void* orThrow(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

// Replacements of the global operators have to stand outside any namespace, and they serve the
// whole program, the test framework included.
void* operator new(std::size_t n) { return orThrow(counted(n)); }
void* operator new[](std::size_t n) { return orThrow(counted(n)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new(std::size_t n, std::align_val_t a) { return orThrow(counted(n, static_cast<std::size_t>(a))); }
void* operator new[](std::size_t n, std::align_val_t a) { return orThrow(counted(n, static_cast<std::size_t>(a))); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted(n, static_cast<std::size_t>(a));
}
// free accepts memory from both malloc and aligned_alloc, and ignores null, so the delete forms
// need neither the size nor the alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace engine::render {
namespace {

class FrameAllocations : public GlTest {};

TEST_F(FrameAllocations, SteadyFramesAllocateNothing) {
  const kv::Material stone{{0.5f, 0.5f, 0.55f, 1}, {0, 0, 0, 1}, 0.2f};
  const kv::Material gold{{1, 0.8f, 0.3f, 1}, {0.4f, 0.3f, 0.1f, 1}, 0.9f};
  StaticGeometry& level = renderer_->staticGeometry();
  level.clear();
  for (int x = -5; x <= 5; ++x) level.add(kv::Mesh::Box, Mat4::pose({static_cast<float>(x), 0.5f, 3}, {}, {1, 1, 1}), stone);
  level.commit();
  // Draws directly instead of through GlTest::draw, whose pixel readback and std::function are not
  // part of a normal frame. Blur, level light and bursts come every 2nd, 3rd and 4th frame, so the
  // frames differ in what they use.
  auto frame = [&](int i) {
    FrameSetup s = darkRoom();
    s.time = static_cast<float>(i) / 60.0f;
    s.motionBlur = i % 2 == 0 ? 0.7f : 0.0f;
    s.levelLight.enabled = i % 3 == 0;
    renderer_->particles().update(1.0f / 60.0f);
    if (i % 4 == 0) renderer_->particles().burst({{0, 1, 0}, {1, 0.8f, 0.3f, 1}, 30});
    renderer_->beginFrame(s);
    floor(*renderer_);
    for (int k = 0; k < 50; ++k) {
      // The coins form a grid of ten by five. The integer division picks the row: k = 37 gives x =
      // 7 - 5 = 2 and z = 3 - 2 = 1.
      const kv::Vec3 at{static_cast<float>(k % 10) - 5, 0.5f, static_cast<float>(k / 10) - 2};
      renderer_->submit(kv::Mesh::Coin, at, kv::Quat::angleAxis(s.time * 90, kv::kUp), {0.5f, 0.5f, 0.5f}, gold);
      renderer_->submit(kv::Mesh::Spike, at + kv::Vec3{0, 0, 8}, {}, {0.8f, 0.4f, 0.8f}, stone);
    }
    renderer_->submit(kv::Mesh::Sphere, {0, 1, 0}, {}, {1, 1, 1}, {{0.2f, 0.4f, 1, 0.5f}, {0, 0, 0, 1}, 0.5f});
    for (int k = 0; k < 12; ++k) renderer_->addLight({{static_cast<float>(k) - 6, 1, 0}, {1, 0.7f, 0.4f, 1}, 1.5f, 3});
    UiLayer& ui = renderer_->ui();
    ui.panel({100, 100, 800, 500}, {});
    ui.button({200, 150, 300, 100}, {0.3f, 0.7f, 0.4f, 1}, i % 2 == 0 ? ButtonLook::Normal : ButtonLook::Disabled);
    ui.image({600, 150, 120, 120}, "light", kv::Colour::white(), 0.4f, FillMethod::Radial);
    TextStyle t;
    t.outline = {0, 0, 0, 1};
    t.shadow = {0, 0, 0, 0.5f};
    ui.text({120, 300, 760, 280}, "Collect every coin on the way to earn all three stars", t);
    ui.setClip({0, 0, 500, 500});
    ui.rect({0, 0, 1920, 1080}, {1, 1, 1, 0.1f});
    ui.clearClip();
    renderer_->flush();
    window_->present();
  };
  // Each mix of effects in the measured frames 8 to 15 has already occurred in 0 to 7: frame 12
  // has blur, level light and a burst like frame 0, and frame 8 has blur and a burst like frame 4.
  for (int i = 0; i < 8; ++i) frame(i);  // the first frames size everything once
  const long before = allocations.load();
  // If the operators above were not the ones in use, the count would stay at 0 and the final check
  // would pass without measuring anything.
  ASSERT_GT(before, 0) << "the counting allocator is not in use";
  for (int i = 8; i < 16; ++i) frame(i);
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace engine::render
