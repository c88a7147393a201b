// Tweens: move and scale tweens with easing, and sequences of them, on game time.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace engine {

class World;

class Tweens {
 public:
  explicit Tweens(World& world) : world_(world) {}
  ~Tweens();

  enum class Kind : std::uint8_t { Move, Scale, Sequence };
  struct Item {  // an element of a sequence
    std::uint32_t tween = 0;  // slot of a child tween; 0 for an interval
    std::uint32_t generation = 0;  // of the child: a child killed on its own is left out
    float start = 0, duration = 0;
  };
  struct Tween {
    Kind kind = Kind::Move;
    std::uint32_t generation = 0;
    bool live = false;
    bool playing = true;
    bool owned = false;          // a child of a sequence: driven by it
    kv::ObjectId target{};
    kv::Vec3 from{}, to{};
    bool captured = false;       // `from` taken from the target when it first ran
    float duration = 0;
    kv::Ease ease = kv::kDefaultEase;
    int loops = 1;               // -1 endless
    kv::LoopType loopType = kv::LoopType::Restart;
    double elapsed = 0;          // over all loops
    std::uint64_t createdFrame = 0;
    std::function<void()> onComplete;
    std::vector<Item> items;     // Sequence only
  };

  std::uint32_t create(Kind kind, kv::ObjectId target, kv::Vec3 to, float duration);
  Tween* get(std::uint32_t slot, std::uint32_t generation);
  std::uint32_t generationOf(std::uint32_t slot) const { return slot < tweens_.size() ? tweens_[slot].generation : 0; }
  void append(std::uint32_t seq, std::uint32_t child, std::uint32_t childGeneration);
  void appendInterval(std::uint32_t seq, float seconds);
  void prependInterval(std::uint32_t seq, float seconds);
  void restart(std::uint32_t slot);
  void kill(std::uint32_t slot);
  void beginFrame(std::uint64_t frame) { frame_ = frame; }
  void tick(float scaledDt);
  void killDead();               // tweens whose target is gone
  void killAll();
  std::size_t liveCount() const;

 private:
  float totalDuration(const Tween& t) const;
  void apply(std::uint32_t slot, float localTime);   // set the target at this time of one pass
  void applySequence(Tween& seq, float from, float to);
  void rewind(std::uint32_t slot);
  bool childLive(const Item& i) const {
    return i.tween != 0 && tweens_[i.tween].live && tweens_[i.tween].generation == i.generation;
  }

  World& world_;
  std::vector<Tween> tweens_;
  std::vector<std::uint32_t> free_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
