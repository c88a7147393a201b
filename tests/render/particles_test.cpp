// The particle system's fixed storage: bursts fill it up to its capacity and no further,
// and particles die after their lifetime.
#include <gtest/gtest.h>

#include "engine/render/particles.h"

namespace engine::render {
namespace {

TEST(Particles, BurstsStopAtTheCapacityAndKeepTheLivingOnes) {
  ParticleSystem p(100);
  p.burst({{0, 0, 0}, {1, 1, 1, 1}, 60});
  EXPECT_EQ(p.alive(), 60);
  p.burst({{0, 0, 0}, {1, 1, 1, 1}, 60});
  EXPECT_EQ(p.alive(), 100);
  ParticleBurst none;
  none.count = -5;
  p.burst(none);
  EXPECT_EQ(p.alive(), 100);
}

TEST(Particles, DieAfterTheirLifetime) {
  ParticleSystem p(64);
  ParticleBurst b;
  b.count = 50;
  b.lifetime = 0.5f;
  p.burst(b);
  p.update(0.25f);
  EXPECT_GT(p.alive(), 0) << "none lives less than 60 % of the lifetime";
  p.update(0.0f);
  p.update(-1.0f);
  EXPECT_GT(p.alive(), 0) << "time standing still or running back kills nothing";
  for (int i = 0; i < 10; ++i) p.update(0.03f);
  EXPECT_EQ(p.alive(), 0);
  // The freed storage takes a new burst.
  p.burst(b);
  EXPECT_EQ(p.alive(), 50);
}

}  // namespace
}  // namespace engine::render
