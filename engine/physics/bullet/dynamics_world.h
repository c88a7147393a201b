// Bullet's dynamics world, told which bounds to refresh. By itself it recomputes the bounds of
// every active object each step; here nothing moves unless told, so the step refreshes only
// what travels (moving colliders that have been moved, characters, rigid bodies).
#pragma once
#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class BoundsRefresher {
 public:
  virtual void refreshMovingBounds() = 0;

 protected:
  ~BoundsRefresher() = default;
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration, BoundsRefresher& refresher)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), refresher_(refresher) {}

  void updateAabbs() override { refresher_.refreshMovingBounds(); }

 protected:
  // Only kinematic rigid bodies have a state to save, and this world makes none: moving
  // colliders are plain collision objects. Skipping it spares a pass over every object.
  void saveKinematicState(btScalar) override {}

 private:
  BoundsRefresher& refresher_;
};

}  // namespace engine::physics
