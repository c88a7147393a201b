// The characters are seen mostly from above and behind, small, in the glow of their own
// light: hats, helmets, capes and the colours of shirt and sleeves are what tell them apart,
// so those are big and saturated; faces are a pair of eyes for the menu's front view.
#include "content/scene/characters.h"

#include <string>

#include "platform/app.h"
#include "platform/render.h"

namespace content {

namespace {

using kv::Mesh;
using kv::Vec3;

constexpr kv::Material matte(float r, float g, float b) { return {{r, g, b, 1}, {0, 0, 0, 1}, 0.15f}; }
constexpr kv::Material cloth(float r, float g, float b) { return {{r, g, b, 1}, {0, 0, 0, 1}, 0.25f}; }
constexpr kv::Material shiny(float r, float g, float b) { return {{r, g, b, 1}, {0, 0, 0, 1}, 0.75f}; }

// ---- the palette ----
constexpr kv::Material kSkinTone = matte(0.96f, 0.78f, 0.62f);
constexpr kv::Material kSkinTan = matte(0.78f, 0.56f, 0.4f);
constexpr kv::Material kEyes = shiny(0.06f, 0.06f, 0.08f);
constexpr kv::Material kEyeWhite = shiny(0.97f, 0.97f, 1.0f);
constexpr kv::Material kJeans = cloth(0.2f, 0.28f, 0.5f);
constexpr kv::Material kBlack = cloth(0.06f, 0.06f, 0.07f);
constexpr kv::Material kWhite = cloth(0.95f, 0.95f, 0.93f);
constexpr kv::Material kLeather = matte(0.4f, 0.24f, 0.12f);
constexpr kv::Material kGold{{1.0f, 0.78f, 0.22f, 1}, {0.16f, 0.1f, 0.01f, 1}, 0.85f};
constexpr kv::Material kSilver = shiny(0.78f, 0.8f, 0.86f);
constexpr kv::Material kSteelDark = shiny(0.42f, 0.44f, 0.5f);

// ---- proportions: a round head on a short body ----
constexpr float kHeadY = 1.2f;     // the head's centre; the "Head" group sits there
constexpr float kHeadSize = 0.5f;  // diameter
constexpr float kTorsoY = 0.68f;
constexpr float kShoulderX = 0.3f;

class Figure {
 public:
  explicit Figure(kv::Object character) : body_(kv::createObject("Body", character)), head_(kv::createObject("Head", character)) {
    head_.setLocalPosition({0, kHeadY, 0});
  }

  // `turn` in degrees about x, y, z (Quat::euler).
  void body(const char* name, Mesh mesh, const kv::Material& look, Vec3 at, Vec3 size, Vec3 turn = {}) const {
    part(body_, name, mesh, look, at, size, turn);
  }
  void head(const char* name, Mesh mesh, const kv::Material& look, Vec3 at, Vec3 size, Vec3 turn = {}) const {
    part(head_, name, mesh, look, at, size, turn);
  }

  // the common pieces, torso first: the shop tints its picture with the torso's colour
  void torso(const kv::Material& look, float width = 0.5f) const {
    body("Torso", Mesh::Capsule, look, {0, kTorsoY, 0}, {width, 0.27f, 0.38f});
  }
  void legs(const kv::Material& look) const {
    for (float side : {-1.0f, 1.0f}) body("Leg", Mesh::Capsule, look, {side * 0.11f, 0.2f, 0}, {0.18f, 0.2f, 0.19f});
  }
  void arms(const kv::Material& look, float spread = 12) const {
    for (float side : {-1.0f, 1.0f})
      body("Arm", Mesh::Capsule, look, {side * kShoulderX, kTorsoY + 0.02f, 0}, {0.14f, 0.22f, 0.14f}, {0, 0, side * spread});
  }
  void skull(const kv::Material& look, Vec3 size = {kHeadSize, kHeadSize, kHeadSize}) const {
    head("Face", Mesh::Sphere, look, {}, size);
  }
  void eyes(const kv::Material& look = kEyes, float y = 0.03f) const {
    for (float side : {-1.0f, 1.0f}) head("Eye", Mesh::Sphere, look, {side * 0.085f, y, 0.225f}, {0.07f, 0.09f, 0.04f});
  }
  // The usual person: legs, torso, sleeves, a face with eyes.
  void person(const kv::Material& shirt, const kv::Material& trousers, const kv::Material& sleeves,
              const kv::Material& skin = kSkinTone) const {
    torso(shirt);
    legs(trousers);
    arms(sleeves);
    skull(skin);
    eyes();
  }
  // a brimmed hat with a rounded crown, tilted a little forward: brim, crown, band
  void fedora(const kv::Material& felt, const kv::Material& band, float brim = 0.66f) const {
    head("Brim", Mesh::Cylinder, felt, {0, 0.16f, 0.01f}, {brim, 0.018f, brim}, {-6, 0, 0});
    head("Crown", Mesh::Sphere, felt, {0, 0.215f, -0.005f}, {0.42f, 0.26f, 0.44f}, {-6, 0, 0});
    head("Band", Mesh::Cylinder, band, {0, 0.195f, 0.005f}, {0.435f, 0.028f, 0.455f}, {-6, 0, 0});
  }
  void belt(const kv::Material& look, float y = 0.5f) const {
    body("Belt", Mesh::Cylinder, look, {0, y, 0}, {0.5f, 0.035f, 0.4f});
  }

 private:
  static void part(kv::Object group, const char* name, Mesh mesh, const kv::Material& look, Vec3 at, Vec3 size, Vec3 turn) {
    const kv::Object o = kv::createObject(name, group);
    o.setLocalPosition(at);
    if (turn.x != 0 || turn.y != 0 || turn.z != 0) o.setLocalRotation(kv::Quat::euler(turn.x, turn.y, turn.z));
    o.setLocalScale(size);
    o.add<kv::MeshRenderer>().set(mesh, look);
  }

  kv::Object body_, head_;
};

// ---- the thirteen ----

// An orange hoodie with its hood down the back, jeans, a mop of brown hair.
void theDefault(const Figure& f) {
  constexpr kv::Material hoodie = cloth(0.92f, 0.48f, 0.16f);
  f.person(hoodie, kJeans, hoodie);
  f.head("Hair", Mesh::Sphere, matte(0.36f, 0.22f, 0.12f), {0, 0.07f, -0.03f}, {0.54f, 0.44f, 0.54f});
  f.body("Hood", Mesh::Sphere, hoodie, {0, 0.98f, -0.16f}, {0.42f, 0.2f, 0.22f});
}

// A brown fedora, a green shirt, a satchel strap, khaki trousers.
void theAdventurer(const Figure& f) {
  constexpr kv::Material shirt = cloth(0.22f, 0.58f, 0.24f);
  f.person(shirt, cloth(0.7f, 0.6f, 0.4f), shirt, kSkinTan);
  f.fedora(matte(0.5f, 0.3f, 0.14f), matte(0.22f, 0.12f, 0.05f));
  f.belt(kLeather);
  f.body("Strap", Mesh::Box, kLeather, {0, 0.72f, 0}, {0.07f, 0.66f, 0.41f}, {0, 0, 38});
  f.body("Satchel", Mesh::Box, kLeather, {-0.24f, 0.52f, 0.06f}, {0.1f, 0.2f, 0.24f});
}

// Silver armour, a closed helmet with a dark visor and a red plume, a blue shield.
void theKnight(const Figure& f) {
  f.torso(kSilver, 0.54f);
  f.legs(kSteelDark);
  f.arms(kSilver);
  f.skull(kSilver, {0.56f, 0.56f, 0.56f});
  f.head("Visor", Mesh::Box, kBlack, {0, 0.02f, 0.262f}, {0.34f, 0.055f, 0.05f});
  f.head("Nose Guard", Mesh::Box, kSteelDark, {0, -0.05f, 0.275f}, {0.05f, 0.16f, 0.04f});
  f.head("Plume", Mesh::Capsule, cloth(0.85f, 0.1f, 0.12f), {0, 0.32f, -0.06f}, {0.1f, 0.15f, 0.3f}, {-20, 0, 0});
  f.body("Shield", Mesh::Cylinder, cloth(0.14f, 0.28f, 0.75f), {-0.42f, 0.66f, 0.06f}, {0.46f, 0.03f, 0.5f}, {0, 0, 90});
  f.body("Shield Cross", Mesh::Box, kGold, {-0.455f, 0.66f, 0.06f}, {0.02f, 0.34f, 0.08f});
  f.body("Sword", Mesh::Box, kSilver, {0.38f, 0.74f, 0.2f}, {0.05f, 0.62f, 0.02f}, {35, 0, 0});
  f.body("Sword Guard", Mesh::Box, kGold, {0.38f, 0.52f, 0.05f}, {0.16f, 0.04f, 0.05f}, {35, 0, 0});
}

// A white gi with a black belt, black hair in a topknot, a red headband tied at the back, a white beard.
void theSensei(const Figure& f) {
  f.person(kWhite, kWhite, kWhite);
  f.belt(kBlack, 0.55f);
  f.body("Belt Knot", Mesh::Box, kBlack, {0, 0.46f, 0.2f}, {0.14f, 0.16f, 0.03f});
  constexpr kv::Material band = cloth(0.88f, 0.1f, 0.1f);
  f.head("Hair", Mesh::Sphere, kBlack, {0, 0.1f, -0.02f}, {0.52f, 0.36f, 0.52f});
  f.head("Topknot", Mesh::Sphere, kBlack, {0, 0.3f, -0.05f}, {0.17f, 0.15f, 0.17f});
  f.head("Headband", Mesh::Torus, band, {0, 0.06f, 0}, {0.56f, 0.3f, 0.56f});
  f.head("Band Ends", Mesh::Box, band, {0, 0.0f, -0.27f}, {0.16f, 0.16f, 0.03f}, {25, 0, 0});
  f.head("Beard", Mesh::Cone, kWhite, {0, -0.2f, 0.16f}, {0.26f, 0.28f, 0.18f}, {180, 0, 0});
}

// Green all over, a big head with large black eyes, two antennae with glowing tips.
void theAlien(const Figure& f) {
  constexpr kv::Material skin{{0.42f, 0.86f, 0.32f, 1}, {0, 0, 0, 1}, 0.5f};
  constexpr kv::Material tip{{0.85f, 1.0f, 0.4f, 1}, {0.35f, 0.5f, 0.08f, 1}, 0.6f};
  f.torso(skin, 0.46f);
  f.legs(skin);
  f.arms(skin);
  f.belt(kSilver, 0.52f);
  f.skull(skin, {0.64f, 0.56f, 0.6f});
  for (float side : {-1.0f, 1.0f}) {
    f.head("Eye", Mesh::Sphere, shiny(0.02f, 0.02f, 0.03f), {side * 0.13f, 0.02f, 0.25f}, {0.16f, 0.22f, 0.07f},
           {0, side * 14, side * -24});
    f.head("Antenna", Mesh::Cylinder, skin, {side * 0.12f, 0.36f, 0}, {0.035f, 0.12f, 0.035f}, {0, 0, side * -22});
    f.head("Antenna Tip", Mesh::Sphere, tip, {side * 0.17f, 0.48f, 0}, {0.1f, 0.1f, 0.1f});
  }
}

// An iron helmet with two bone horns, a big red beard, a brown tunic with a belt.
void theViking(const Figure& f) {
  f.torso(cloth(0.5f, 0.3f, 0.16f), 0.56f);
  f.legs(cloth(0.3f, 0.22f, 0.16f));
  f.arms(kSkinTone);
  f.belt(kBlack);
  f.skull(kSkinTone);
  f.eyes(kEyes, -0.02f);
  f.head("Helmet", Mesh::Sphere, shiny(0.6f, 0.62f, 0.68f), {0, 0.12f, 0}, {0.56f, 0.4f, 0.56f});
  f.head("Nose Guard", Mesh::Box, kSteelDark, {0, 0.0f, 0.245f}, {0.05f, 0.15f, 0.04f});
  for (float side : {-1.0f, 1.0f})
    f.head("Horn", Mesh::Cone, matte(0.95f, 0.9f, 0.76f), {side * 0.3f, 0.24f, 0}, {0.12f, 0.32f, 0.12f}, {0, 0, side * -55});
  f.head("Beard", Mesh::Sphere, matte(0.9f, 0.4f, 0.12f), {0, -0.17f, 0.13f}, {0.4f, 0.36f, 0.26f});
}

// Blue from head to toe: sky-blue skin, a blue shirt, dark blue trousers and a hat with round ears.
void theBlueGuy(const Figure& f) {
  constexpr kv::Material skin = matte(0.45f, 0.65f, 1.0f);
  constexpr kv::Material shirt = cloth(0.18f, 0.42f, 1.0f);
  constexpr kv::Material navy = cloth(0.1f, 0.2f, 0.62f);
  f.torso(shirt);
  f.legs(navy);
  f.arms(skin);
  f.skull(skin);
  f.eyes(kEyeWhite, 0.04f);
  for (float side : {-1.0f, 1.0f}) {
    f.head("Pupil", Mesh::Sphere, kEyes, {side * 0.085f, 0.035f, 0.245f}, {0.04f, 0.05f, 0.02f});
    f.head("Ear", Mesh::Sphere, navy, {side * 0.17f, 0.25f, -0.02f}, {0.13f, 0.13f, 0.08f});
  }
  f.head("Hat", Mesh::Sphere, navy, {0, 0.08f, -0.03f}, {0.54f, 0.44f, 0.54f});
}

// A red suit, a black fedora, a white shirt and a black tie.
void theRedMafia(const Figure& f) {
  constexpr kv::Material suit = cloth(0.78f, 0.07f, 0.07f);
  f.person(suit, suit, suit);
  f.body("Shirt", Mesh::Box, kWhite, {0, 0.82f, 0.17f}, {0.16f, 0.2f, 0.04f});
  f.body("Tie", Mesh::Box, kBlack, {0, 0.75f, 0.195f}, {0.05f, 0.26f, 0.03f});
  f.fedora(cloth(0.13f, 0.12f, 0.13f), cloth(0.6f, 0.05f, 0.05f));
}

// Stars and stripes: a striped red and white shirt, a white star on a blue chest, a blue cap.
void theFreedomGuy(const Figure& f) {
  constexpr kv::Material red = cloth(0.85f, 0.1f, 0.14f);
  constexpr kv::Material blue = cloth(0.1f, 0.18f, 0.55f);
  f.person(red, blue, kWhite);
  for (float y : {0.55f, 0.68f, 0.81f}) f.body("Stripe", Mesh::Cylinder, kWhite, {0, y, 0}, {0.505f, 0.025f, 0.39f});
  f.body("Chest", Mesh::Box, blue, {0, 0.83f, 0.155f}, {0.26f, 0.18f, 0.06f});
  f.body("Star", Mesh::Star, kWhite, {0, 0.83f, 0.19f}, {0.17f, 0.17f, 0.1f});
  f.head("Cap", Mesh::Sphere, blue, {0, 0.09f, -0.01f}, {0.54f, 0.4f, 0.54f});
  f.head("Peak", Mesh::Cylinder, red, {0, 0.1f, 0.24f}, {0.34f, 0.016f, 0.26f});
  f.head("Cap Star", Mesh::Star, kWhite, {0, 0.2f, 0.235f}, {0.12f, 0.12f, 0.06f}, {-20, 0, 0});
}

// A charcoal suit, a white shirt with a red tie, black sunglasses, a grey flat cap.
void theBoss(const Figure& f) {
  constexpr kv::Material suit = cloth(0.24f, 0.24f, 0.28f);
  f.person(suit, suit, suit);
  f.body("Shirt", Mesh::Box, kWhite, {0, 0.8f, 0.17f}, {0.16f, 0.24f, 0.04f});
  f.body("Tie", Mesh::Box, cloth(0.7f, 0.05f, 0.08f), {0, 0.74f, 0.195f}, {0.055f, 0.28f, 0.03f});
  f.head("Sunglasses", Mesh::Box, shiny(0.02f, 0.02f, 0.03f), {0, 0.035f, 0.235f}, {0.32f, 0.08f, 0.05f});
  f.head("Flat Cap", Mesh::Sphere, cloth(0.55f, 0.52f, 0.47f), {0, 0.15f, 0.03f}, {0.56f, 0.24f, 0.62f});
  f.head("Cap Peak", Mesh::Cylinder, cloth(0.5f, 0.47f, 0.42f), {0, 0.1f, 0.2f}, {0.36f, 0.02f, 0.26f}, {-10, 0, 0});
}

// A white suit with a thin black tie and a tall white floppy cap that falls forward.
void theWhiteHat(const Figure& f) {
  f.person(kWhite, kWhite, kWhite);
  f.body("Tie", Mesh::Box, kBlack, {0, 0.76f, 0.19f}, {0.05f, 0.26f, 0.03f});
  f.head("Cap", Mesh::Sphere, kWhite, {0, 0.14f, -0.02f}, {0.58f, 0.5f, 0.58f});
  f.head("Cap Tip", Mesh::Cone, kWhite, {0, 0.34f, 0.19f}, {0.3f, 0.36f, 0.3f}, {80, 0, 0});
}

// A gold crown, a red cape with a white collar, a purple robe, a grey beard.
void theKing(const Figure& f) {
  constexpr kv::Material robe = cloth(0.45f, 0.12f, 0.55f);
  f.person(robe, robe, robe);
  // a cloak that falls from under the collar and flares out behind the legs
  f.body("Cape", Mesh::Cone, cloth(0.85f, 0.08f, 0.1f), {0, 0.5f, -0.11f}, {0.66f, 0.95f, 0.36f});
  f.body("Collar", Mesh::Torus, kWhite, {0, 0.94f, -0.02f}, {0.7f, 0.5f, 0.6f});
  f.head("Beard", Mesh::Sphere, matte(0.75f, 0.75f, 0.78f), {0, -0.17f, 0.13f}, {0.36f, 0.3f, 0.24f});
  f.head("Crown", Mesh::Cylinder, kGold, {0, 0.24f, 0}, {0.42f, 0.06f, 0.42f});
  for (float a : {0.0f, 120.0f, 240.0f}) {
    const kv::Vec3 at = kv::Quat::angleAxis(a, kv::kUp).rotate({0, 0, 0.17f});
    f.head("Crown Point", Mesh::Cone, kGold, {at.x, 0.35f, at.z}, {0.1f, 0.16f, 0.1f});
  }
  f.head("Jewel", Mesh::Sphere, {{0.9f, 0.05f, 0.15f, 1}, {0.2f, 0.0f, 0.03f, 1}, 0.9f}, {0, 0.24f, 0.21f},
         {0.07f, 0.07f, 0.04f});
}

// Blue-violet skin, a saffron turban with a red jewel, a gold sash, a smoke tail instead of legs.
void theGenie(const Figure& f) {
  constexpr kv::Material skin = matte(0.45f, 0.42f, 0.98f);
  constexpr kv::Material smoke{{0.6f, 0.55f, 1.0f, 0.75f}, {0.12f, 0.1f, 0.3f, 1}, 0.1f};
  f.torso(skin, 0.52f);
  f.body("Smoke", Mesh::Cone, smoke, {0, 0.3f, 0}, {0.44f, 0.5f, 0.44f}, {180, 0, 0});
  f.body("Wisp", Mesh::Sphere, smoke, {0.05f, 0.08f, -0.1f}, {0.2f, 0.14f, 0.2f});
  f.arms(skin, 18);
  f.belt(kGold, 0.5f);
  f.skull(skin);
  f.eyes();
  f.head("Turban", Mesh::Sphere, cloth(0.98f, 0.55f, 0.12f), {0, 0.14f, -0.01f}, {0.6f, 0.42f, 0.6f});
  f.head("Jewel", Mesh::Sphere, {{0.9f, 0.1f, 0.3f, 1}, {0.25f, 0.02f, 0.08f, 1}, 0.9f}, {0, 0.16f, 0.27f}, {0.1f, 0.1f, 0.06f});
  f.head("Goatee", Mesh::Cone, kBlack, {0, -0.27f, 0.13f}, {0.08f, 0.12f, 0.08f}, {180, 0, 0});
}

using Dresser = void (*)(const Figure&);
constexpr Dresser kLooks[kCharacterCount] = {theDefault,  theAdventurer, theKnight, theSensei,   theAlien, theViking, theBlueGuy,
                                             theRedMafia, theFreedomGuy, theBoss,   theWhiteHat, theKing,  theGenie};

}  // namespace

void dressCharacter(kv::Object character, int skin) {
  if (skin < 0 || skin >= kCharacterCount) {
    kv::log("characters: no skin " + std::to_string(skin) + " for " + character.name() + ", dressed as the default");
    skin = 0;
  }
  kLooks[skin](Figure(character));
}

}  // namespace content
