#include "play/SoundFXpooler.h"

#include "platform/app.h"

void SoundFXpooler::describe(kv::ClassBuilder<SoundFXpooler>& c) {
  c.instanceRef("current", &SoundFXpooler::current)
      .field("pooledObject", &SoundFXpooler::pooledObject)
      .field("pooledAmount", &SoundFXpooler::pooledAmount)
      .field("willGrow", &SoundFXpooler::willGrow)
      .field("pooledObjects", &SoundFXpooler::pooledObjects);
}

void SoundFXpooler::onCreated() { current = this; }

void SoundFXpooler::onBegin() {
  pooledObjects = {};
  // Room for the players that overlapping sounds usually need, so growing rarely allocates.
  pooledObjects.reserve(static_cast<std::size_t>(pooledAmount > 0 ? pooledAmount : 0) + 8);
  for (std::int32_t i = 0; i < pooledAmount; ++i) {
    const kv::Object copy = makeCopy();
    if (!copy) return;
    copy.setActive(false);
    pooledObjects.push_back(copy);
  }
}

kv::Object SoundFXpooler::GetpooledObject() {
  for (const kv::Object& o : pooledObjects)
    if (o && !o.activeInHierarchy()) return o;
  if (!willGrow) return {};
  const kv::Object copy = makeCopy();
  if (!copy) return {};
  pooledObjects.push_back(copy);
  copy.setActive(false);
  return copy;
}

// Without a template there is nothing to pool: said once per try, and no empty entry is kept.
kv::Object SoundFXpooler::makeCopy() {
  if (!pooledObject) {
    kv::log("SoundFXpooler on " + object().name() + ": no pooledObject to copy");
    return {};
  }
  return kv::instantiate(pooledObject, pooledObject.position(), pooledObject.rotation());
}
