/*
 * Draws one frame of the scene and, while drawing the UI, lists the areas that take a press.
 * draw() gathers camera, effects and level light into setup_, rebuilds the merged static geometry
 * if it is out of date, then walks the object tree twice: walk3D for meshes, lights and particles,
 * walkUi for widgets. Modal panels, the notice and the ads follow on top. The order of drawing is
 * also the order of targets_, and input searches that list from its end, so a widget drawn later
 * wins the press.
 */
#include "engine/bridge/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ads/simulated_ad_client.h"
#include "platform/camera.h"

namespace engine::bridge {

namespace {
// Slot in the high half, generation in the low half: slot 3, generation 2 gives
// 0x0000000300000002. An object with a new generation in the same slot thus gets its own entry in
// the maps.
std::uint64_t key(kv::ObjectId id) { return (std::uint64_t{id.slot} << 32) | id.generation; }
kv::Colour withAlpha(kv::Colour c, float a) { return {c.r, c.g, c.b, c.a * a}; }
// the motions that move an object's children as one body
bool posed(kv::Motion m) { return m == kv::Motion::Stride || m == kv::Motion::Topple || m == kv::Motion::Hop; }
// Null when the object has no such component. The cast is unchecked, so T has to be the type that
// belongs to k.
template <class T>
T* comp(ObjectRecord& r, kv::ComponentKind k) {
  return static_cast<T*>(r.components[static_cast<std::size_t>(k)].get());
}
}  // namespace

SceneRenderer::SceneRenderer(render::Renderer& renderer, Engine& engine, SimulatedAdClient* ads)
    : renderer_(renderer), engine_(engine), ads_(ads) {
  targets_.reserve(256);
  // From here on the world reports activity changes and removed components, which is how the
  // merged geometry learns that it is out of date.
  engine_.world().addObserver(this);
}

SceneRenderer::~SceneRenderer() {
  // the engine may have gone first (a new application run, the window closing)
  if (Engine::current() == &engine_) engine_.world().removeObserver(this);
}

void SceneRenderer::activeChanged(kv::ObjectId id, bool) {
  if (auto* m = engine_.world().component<MeshRendererComponent>(id, kv::ComponentKind::MeshRenderer); m && m->isStatic)
    staticDirty_ = true;
}

void SceneRenderer::componentRemoved(kv::ObjectId, kv::ComponentKind kind, Component& c) {
  if (kind == kv::ComponentKind::MeshRenderer && static_cast<MeshRendererComponent&>(c).isStatic) staticDirty_ = true;
}

// The walls and floor of the level in play never move: they are merged once, when the set of
// them changes (a level comes in, the scene loads), instead of drawn piece by piece.
void SceneRenderer::collectStatic(kv::ObjectId id, const Pose& parent) {
  World& w = engine_.world();
  ObjectRecord* r = w.get(id);
  if (!r || !r->activeInHierarchy || r->components[static_cast<std::size_t>(kv::ComponentKind::UiRect)]) return;
  Pose me;
  // The offset is scaled, then rotated, then added to the parent's position: under an unrotated
  // parent at x = 10 with scale 2, a child at local x = 1 lands at 12. Scales multiply per axis,
  // so a rotated child under an uneven scale is not sheared. walk3D composes poses the same way,
  // and the two must agree or static and moving pieces would drift apart.
  const kv::Vec3 sp{parent.scale.x * r->localPosition.x, parent.scale.y * r->localPosition.y,
                    parent.scale.z * r->localPosition.z};
  me.position = parent.position + parent.rotation.rotate(sp);
  me.rotation = parent.rotation * r->localRotation;
  me.scale = {parent.scale.x * r->localScale.x, parent.scale.y * r->localScale.y, parent.scale.z * r->localScale.z};
  // The world pose is baked in here, so a static piece that moves stays where it was until the
  // next rebuild. Negative scales are drawn at their size, without mirroring.
  if (auto* m = comp<MeshRendererComponent>(*r, kv::ComponentKind::MeshRenderer); m && m->enabled && m->isStatic)
    renderer_.staticGeometry().add(
        m->mesh,
        render::Mat4::pose(me.position, me.rotation, {std::fabs(me.scale.x), std::fabs(me.scale.y), std::fabs(me.scale.z)}),
        m->material);
  for (std::size_t i = 0; i < w.get(id)->children.size(); ++i) collectStatic(w.get(id)->children[i], me);
}

void SceneRenderer::rebuildStatic() {
  staticDirty_ = false;
  renderer_.staticGeometry().clear();
  for (kv::ObjectId id : engine_.world().roots()) collectStatic(id, {});
  renderer_.staticGeometry().commit();
}

// The poses of the body motions: a stride bobs and leans with its drive, a topple falls over
// forwards, a hop jumps and turns.
SceneRenderer::Pose SceneRenderer::characterPose(const AnimatorComponent& a) const {
  Pose p;
  const float blend = a.drive();
  switch (a.motion()) {
    case kv::Motion::Topple: {
      // The square makes the fall speed up: at 0.3 s u is 0.5 and the tilt 21.25 of the 85
      // degrees, and from 0.6 s on the figure stays down.
      const float u = std::min(1.0f, a.stateTime / 0.6f);
      p.rotation = kv::Quat::angleAxis(-85 * u * u, kv::kRight);
      p.position = {0, -0.15f * u, 0};
      break;
    }
    case kv::Motion::Hop: {
      // The absolute sine keeps the hop above the ground, landing about every 0.57 s, while the
      // body makes a full turn in 2 s.
      p.position = {0, std::fabs(std::sin(a.stateTime * 5.5f)) * 0.45f, 0};
      p.rotation = kv::Quat::angleAxis(a.stateTime * 180, kv::kUp);
      break;
    }
    default: {
      const float step = a.stepPhase;
      // blend mixes two motions: at 1 the body bobs by up to 0.09 with the steps, at 0 only a slow
      // sway of 0.015 driven by the clip's time remains. The lean and the roll below fade out with
      // it.
      p.position = {0, std::fabs(std::sin(step)) * 0.09f * blend + std::sin(a.clipTime * 2) * 0.015f * (1 - blend), 0};
      p.rotation = kv::Quat::angleAxis(9 * blend, kv::kRight) * kv::Quat::angleAxis(std::sin(step) * 5 * blend, kv::kForward);
      break;
    }
  }
  return p;
}

void SceneRenderer::walk3D(kv::ObjectId id, const Pose& parent) {
  World& w = engine_.world();
  ObjectRecord* r = w.get(id);
  if (!r || !r->activeInHierarchy) return;
  if (r->components[static_cast<std::size_t>(kv::ComponentKind::UiRect)]) return;  // the UI is drawn apart
  Pose me;
  const kv::Vec3 sp{parent.scale.x * r->localPosition.x, parent.scale.y * r->localPosition.y,
                    parent.scale.z * r->localPosition.z};
  me.position = parent.position + parent.rotation.rotate(sp);
  me.rotation = parent.rotation * r->localRotation;
  me.scale = {parent.scale.x * r->localScale.x, parent.scale.y * r->localScale.y, parent.scale.z * r->localScale.z};
  // Only the children get the body motion. The object's own mesh, light and particles use me, so
  // its scene position stays the steady base that the motion is added to.
  Pose childBase = me;
  if (auto* a = comp<AnimatorComponent>(*r, kv::ComponentKind::Animator); a && posed(a->motion())) {
    if (setup_.levelLight.enabled) {
      // seen from the lit overview the character is a few pixels tall: a ring over it, above
      // the wall tops where no wall hides it, finds it at a glance
      constexpr kv::Material kMark{{1.0f, 0.85f, 0.2f, 1}, {1.0f, 0.8f, 0.15f, 1}};
      renderer_.submit(kv::Mesh::Torus, me.position + kv::Vec3{0, 2.3f, 0}, kv::Quat(), {2.4f, 0.12f, 2.4f}, kMark);
    }
    const Pose extra = characterPose(*a);
    childBase.position = me.position + me.rotation.rotate(extra.position);
    childBase.rotation = me.rotation * extra.rotation;
  }
  // Static meshes are left out because collectStatic has already merged them; submitting them here
  // would draw them twice.
  if (auto* m = comp<MeshRendererComponent>(*r, kv::ComponentKind::MeshRenderer);
      m && m->enabled && !m->isStatic && (!m->onlyInLevelLight || setup_.levelLight.enabled)) {
    kv::Vec3 scale = me.scale;
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // A mesh squashed to almost nothing on one axis is skipped, but its children are still walked.
    if (scale.x > 1e-4f && scale.y > 1e-4f && scale.z > 1e-4f)
      renderer_.submit(m->mesh, me.position, me.rotation, scale, m->material);
  }
  // A light without a range is the level light, which draw() has already put into setup_.
  if (auto* l = comp<PointLightComponent>(*r, kv::ComponentKind::PointLight); l && l->enabled && l->range > 0) {
    renderer_.addLight({me.position, l->colour, l->intensity, l->range});
  }
  if (auto* p = comp<ParticlesComponent>(*r, kv::ComponentKind::Particles)) {
    int& seen = plays_[key(id)];
    // The count is compared with the one seen last, so a rise from 1 to 3 between two frames gives
    // a single burst. seen is also set when the count falls, so that plays after a restart of the
    // count are noticed.
    if (p->plays > seen) {
      render::ParticleBurst b;
      b.position = me.position;
      b.colour = p->colour;
      b.count = p->count;
      b.speed = p->speed;
      b.lifetime = p->lifetime;
      renderer_.particles().burst(b);
    }
    seen = p->plays;
  }
  for (std::size_t i = 0; i < r->children.size(); ++i) {
    walk3D(w.get(id)->children[i], childBase);
  }
}

// Draws the parts an object has from back to front: backing, button or image, slider, joystick,
// words. The object must have a UiRect, since rc is used without a test; walkUi makes sure of it.
// Touch areas use the shown rectangle, while the backing is painted over the drawn one.
void SceneRenderer::drawWidget(kv::ObjectId id, ObjectRecord& r, const UiFrame& f, float alpha) {
  render::UiLayer& ui = renderer_.ui();
  const ScreenRect& s = f.shown;
  const render::UiRect rect{s.x, s.y, s.w, s.h};
  auto* rc = comp<UiRectComponent>(r, kv::ComponentKind::UiRect);
  auto* image = comp<ImageComponent>(r, kv::ComponentKind::Image);
  auto* ownText = comp<TextComponent>(r, kv::ComponentKind::Text);
  const bool wordless = ownText && ownText->text.empty();  // a label's backing shows only with its words
  if (rc->background.a > 0 && !wordless) {
    render::PanelStyle style;
    style.colour = withAlpha(rc->background, alpha);
    if (f.bleeds) {
      // a wash over the whole screen: no corners, no rim
      style.radius = 0;
      style.borderWidth = 0;
      style.shadow = 0;
    }
    ui.panel({f.drawn.x, f.drawn.y, f.drawn.w, f.drawn.h}, style);
  }
  if (auto* b = comp<ButtonComponent>(r, kv::ComponentKind::Button)) {
    iconSide_ = {};
    const bool usable = b->interactable && b->enabled;
    render::ButtonLook look = !usable                ? render::ButtonLook::Disabled
                              : b->pressedFrames > 0 ? render::ButtonLook::Pressed
                                                     : render::ButtonLook::Normal;
    // Counted down once per draw, so the pressed look lasts that many drawn frames.
    if (b->pressedFrames > 0) --b->pressedFrames;
    // An image without a picture lends the button its colour. With a picture, the colour tints the
    // picture instead and the button keeps the default blue.
    const kv::Colour base = image && image->picture.empty() ? image->colour : kv::Colour{0.16f, 0.42f, 0.78f, 1};
    ui.button(rect, withAlpha(base, alpha), look, std::min(28.0f, s.h * 0.3f));
    // A button that cannot be used adds no target, so a press on it goes to whatever was listed
    // beneath.
    if (usable) targets_.push_back({TouchTarget::Kind::Button, id, s});
    if (image && !image->picture.empty() && image->enabled) {
      // a button with words across it keeps its picture to the left of them (a count in a
      // corner is no such label)
      bool labelled = false;
      for (kv::ObjectId c : r.children)
        if (ObjectRecord* cr = engine_.world().get(c);
            cr && cr->activeInHierarchy && comp<TextComponent>(*cr, kv::ComponentKind::Text))
          if (auto* cu = comp<UiRectComponent>(*cr, kv::ComponentKind::UiRect); cu && cu->width >= 0.6f * s.w) labelled = true;
      // For a labelled button of 400 by 100, pad is 18 and side 64: the picture starts 18 from the
      // left edge and the words get the room from 91 to 391. A labelled button no wider than twice
      // its height has no such room and shows its words without the picture.
      const float pad = std::min(s.w, s.h) * 0.18f;
      const float side = std::min(s.w, s.h) - 2 * pad;
      kv::Colour tint = image->colour;
      if (!usable) tint = {tint.r * 0.45f, tint.g * 0.45f, tint.b * 0.45f, tint.a};
      const bool onTheLeft = labelled && s.w > 2 * s.h;
      const float x = onTheLeft ? s.x + pad : s.x + (s.w - side) / 2;
      if (!labelled || onTheLeft) ui.image({x, s.y + (s.h - side) / 2, side, side}, image->picture, withAlpha(tint, alpha));
      // Read when the button's text children are drawn; walkUi visits them after this call, so the
      // room is known by then.
      if (onTheLeft) iconSide_ = {id, x + side + pad * 0.5f, s.x + s.w - pad * 0.5f};
    }
  } else if (image && image->enabled) {
    if (!image->picture.empty()) {
      ui.image(rect, image->picture, withAlpha(image->colour, alpha), image->fill,
               image->fill < 1 ? render::FillMethod::Radial : render::FillMethod::None);
    } else {
      // Without a picture the fill shortens the bar from the right: 0.25 of a width of 200 leaves
      // 50.
      render::UiRect filled = rect;
      filled.width *= std::clamp(image->fill, 0.0f, 1.0f);
      ui.rect(filled, withAlpha(image->colour, alpha), std::min(12.0f, s.h / 2));
    }
  }
  if (auto* sl = comp<SliderComponent>(r, kv::ComponentKind::Slider)) {
    const float span = sl->maxValue - sl->minValue;
    // An empty range would divide by zero, so it counts as the lower end.
    const float u = span > 0 ? (sl->value - sl->minValue) / span : 0;
    const bool draggable = sl->interactable && sl->enabled;
    const int steps = static_cast<int>(std::lround(span));
    if (!draggable && span > 0 && steps <= 12 && std::fabs(span - static_cast<float>(steps)) < 1e-3f) {
      // a slider nobody drags over a few whole steps reads as a meter of pips, not a control
      const float gap = std::max(4.0f, s.w * 0.03f);
      // For a range of 0 to 5 on a width of 200, gap is 6 and each pip (200 - 24) / 5 = 35.2 wide;
      // a value of 3 lights the first three.
      const float pip = (s.w - gap * static_cast<float>(steps - 1)) / static_cast<float>(steps);
      const int lit = static_cast<int>(std::lround(sl->value - sl->minValue));
      for (int k = 0; k < steps; ++k) {
        const kv::Colour c = k < lit ? kv::Colour{0.95f, 0.72f, 0.25f, 1} : kv::Colour{0.1f, 0.1f, 0.14f, 0.9f};
        ui.rect({s.x + static_cast<float>(k) * (pip + gap), s.y, pip, s.h}, withAlpha(c, alpha), std::min(6.0f, s.h / 2));
      }
    } else {
      // a thumb-sized slider keeps a thin track and a knob of ordinary size
      const float trackH = std::min(24.0f, std::max(8.0f, s.h * 0.25f));
      ui.rect({s.x, s.y + (s.h - trackH) / 2, s.w, trackH}, withAlpha({0.1f, 0.1f, 0.14f, 0.9f}, alpha), trackH / 2);
      ui.rect({s.x, s.y + (s.h - trackH) / 2, s.w * u, trackH}, withAlpha({0.95f, 0.72f, 0.25f, 1}, alpha), trackH / 2);
      const float knob = std::min(72.0f, s.h * 0.9f);
      ui.rect({s.x + s.w * u - knob / 2, s.y + (s.h - knob) / 2, knob, knob}, withAlpha(kv::Colour::white(), alpha), knob / 2);
    }
    if (draggable) targets_.push_back({TouchTarget::Kind::Slider, id, s});
  }
  if (auto* j = comp<JoystickComponent>(r, kv::ComponentKind::Joystick)) {
    // the ring is the joystick's own picture when it has one; the knob follows the stick
    if (!image || image->picture.empty()) ui.image(rect, "joystick-ring", withAlpha({1, 1, 1, 0.55f}, alpha));
    const float knob = std::min(s.w, s.h) * 0.42f;
    // The travel is shortened by the knob's size so that it stays inside: on a width of 200 the
    // knob is 84 and moves at most 58 from the centre, where its edge meets the border.
    const float cx = s.x + s.w / 2 + j->horizontal * (s.w - knob) / 2, cy = s.y + s.h / 2 + j->vertical * (s.h - knob) / 2;
    ui.image({cx - knob / 2, cy - knob / 2, knob, knob}, "joystick-knob", withAlpha({1, 1, 1, 0.85f}, alpha));
    targets_.push_back({TouchTarget::Kind::Joystick, id, s});
  }
  if (auto* t = comp<TextComponent>(r, kv::ComponentKind::Text); t && !t->text.empty()) {
    render::TextStyle style;
    style.size = t->size;
    style.colour = withAlpha(t->colour, alpha);
    style.shadow = {0, 0, 0, 0.55f * alpha};
    style.shrinkToFit = true;
    if (rc->background.a > 0) {
      // words on their own backing keep an edge of the opposite shade, whatever colour they take
      const float lum = 0.3f * t->colour.r + 0.59f * t->colour.g + 0.11f * t->colour.b;
      style.outline = lum > 0.5f ? kv::Colour{0, 0, 0, 0.8f * alpha} : kv::Colour{1, 1, 1, 0.8f * alpha};
      style.outlineWidth = 2;
      style.shadow = {0, 0, 0, 0};
    }
    render::UiRect area = rect;
    // Text that already starts to the right of the picture, such as a count in the far corner,
    // keeps its own area.
    if (r.parent == iconSide_.button && area.x < iconSide_.clearFrom) {
      // the words of a button with its picture on the left, centred in the room beside it
      const float right = std::min(area.x + area.width, iconSide_.clearTo);
      area.x = iconSide_.clearFrom;
      area.width = std::max(0.0f, right - area.x);
    }
    ui.text(area, t->text, style);
  }
}

void SceneRenderer::walkUi(kv::ObjectId id, float alpha, const UiFrame& parent) {
  World& w = engine_.world();
  ObjectRecord* r = w.get(id);
  if (!r || !r->activeInHierarchy) return;
  if (auto* a = comp<AnimatorComponent>(*r, kv::ComponentKind::Animator); a && a->enabled) {
    // Half a second into a fade of 2 s leaves 0.75 of the alpha, and past the end it stays at 0.
    // alpha is this call's own copy, so the fade reaches the children but not the siblings.
    if (a->motion() == kv::Motion::Fade && a->fadeSeconds() > 0) alpha *= std::max(0.0f, 1 - a->clipTime / a->fadeSeconds());
  }
  auto* rc = comp<UiRectComponent>(*r, kv::ComponentKind::UiRect);
  // The whole subtree is put off, and the parent's frame is kept so that the later call lays it
  // out in the same place. Once drawingModal_ is set, a modal inside another is drawn where it is
  // met.
  if (rc && rc->modal && !drawingModal_) {
    modals_.push_back({id, parent, alpha});  // drawn last, over everything else
    return;
  }
  const UiFrame f = frameOf(w, id, parent, canvas_);
  if (rc) drawWidget(id, *r, f, alpha);
  for (std::size_t i = 0; i < w.get(id)->children.size(); ++i) walkUi(w.get(id)->children[i], alpha, f);
}

void SceneRenderer::drawNotice() {
  if (notice_.empty()) return;
  render::UiLayer& ui = renderer_.ui();
  // The canvas is 1080 high but varies in width, so only the horizontal place is computed from it.
  const render::UiRect strip{canvasWidth_ / 2 - 560, 1080.0f - 210, 1120, 70};
  ui.rect(strip, {0.1f, 0.05f, 0.05f, 0.85f}, 18);
  render::TextStyle st;
  st.size = 30;
  st.colour = {1, 0.88f, 0.6f, 1};
  st.shrinkToFit = true;
  ui.text(strip, notice_, st);
}

void SceneRenderer::drawAds() {
  if (!ads_) return;
  render::UiLayer& ui = renderer_.ui();
  const BannerView banner = ads_->banner();
  if (banner.visible) {
    const bool top = banner.position == kv::BannerPosition::TopLeft || banner.position == kv::BannerPosition::TopCenter ||
                     banner.position == kv::BannerPosition::TopRight;
    const ScreenRect safe = canvas_.safeRect();
    const render::UiRect strip{safe.x + safe.w / 2 - 364, top ? safe.y + safe.h - 100 : safe.y + 10, 728, 90};
    ui.rect(strip, {0.95f, 0.95f, 0.9f, 0.95f}, 6);
    render::TextStyle st;
    st.size = 30;
    st.colour = {0.2f, 0.2f, 0.25f, 1};
    ui.text(strip, "Test banner  \xC2\xB7  Karvelo ads in test mode", st);
  }
  if (!ads_->coversScreen()) return;
  // The ad covers the game, from its request on: nothing under it takes a press.
  targets_.clear();
  ui.rect({0, 0, canvasWidth_, 1080}, {0.02f, 0.02f, 0.05f, 0.97f});
  const FullScreenAdView ad = ads_->fullScreenAd();
  // While an ad is requested but not yet showing, the game is covered and the target list stays
  // empty.
  if (!ad.showing) return;
  render::TextStyle title;
  title.size = 72;
  title.bold = true;
  title.colour = {1, 0.85f, 0.35f, 1};
  const bool rewarded = ad.kind == AdKind::Rewarded;
  ui.text({0, 620, canvasWidth_, 140}, rewarded ? "Rewarded test ad" : "Test ad", title);
  render::TextStyle body;
  body.size = 40;
  body.colour = kv::Colour::white();
  char line[96];
  if (ad.waitingForUser) std::snprintf(line, sizeof line, "%s", rewarded ? "Reward earned: close to collect" : "Close to go on");
  else
    std::snprintf(line, sizeof line, "%s %d s", rewarded ? "Reward in" : "Ends in", static_cast<int>(std::ceil(ad.secondsLeft)));
  ui.text({0, 480, canvasWidth_, 100}, line, body);
  const ScreenRect safe = canvas_.safeRect();
  const ScreenRect close{safe.x + safe.w - 260, std::min(940.0f, safe.y + safe.h - 140), 220, 100};
  ui.button({close.x, close.y, close.w, close.h}, {0.3f, 0.3f, 0.36f, 1}, render::ButtonLook::Normal);
  ui.text({close.x, close.y, close.w, close.h}, rewarded && !ad.waitingForUser ? "Skip" : "Close", body);
  // Leaving a rewarded ad before its end is reported as a skip; every other case is a close. This
  // is the only target left, as the list was cleared above.
  targets_.push_back({rewarded && !ad.waitingForUser ? TouchTarget::Kind::AdSkip : TouchTarget::Kind::AdClose, {}, close});
}

// A fall hits: the picture shakes and flashes red for a moment, and sparks fly from where
// the figure went down. It follows the clip that topples, whatever brought it down.
void SceneRenderer::noticeDeaths(float dt) {
  World& w = engine_.world();
  hitStrength_ = 0;
  for (kv::ObjectId id : w.objectsWith(kv::ComponentKind::Animator)) {
    ObjectRecord* r = w.get(id);
    auto* a = w.component<AnimatorComponent>(id, kv::ComponentKind::Animator);
    if (!r || !a) continue;
    const bool dead = r->activeInHierarchy && a->motion() == kv::Motion::Topple;
    auto seen = dying_.find(key(id));
    if (!dead) {
      if (seen != dying_.end()) dying_.erase(seen);
      continue;
    }
    // The entry marks a fall already noticed and holds the seconds since then, so the sparks fly
    // once. It is erased when the figure no longer topples or is inactive, which makes the next
    // fall count as new.
    if (seen == dying_.end()) {
      dying_.emplace(key(id), 0.0f);
      render::ParticleBurst b;
      b.position = w.worldPosition(id) + kv::Vec3{0, 0.8f, 0};
      b.colour = {1.0f, 0.25f, 0.15f, 1};
      b.count = 40;
      b.speed = 4.5f;
      b.lifetime = 0.7f;
      renderer_.particles().burst(b);
      seen = dying_.find(key(id));
    } else {
      seen->second += dt;
    }
    // Runs from 1 at the moment of the fall down to 0 after kHitSeconds; with several figures
    // down, the latest fall decides.
    hitStrength_ = std::max(hitStrength_, 1 - std::min(1.0f, seen->second / kHitSeconds));
  }
  if (hitStrength_ <= 0) return;
  const float t = time_ * 60;
  const kv::Vec3 right = setup_.camera.rotation.rotate(kv::kRight), up = setup_.camera.rotation.rotate(kv::kUp);
  // Shifts only this frame's copy of the camera, by up to 0.22 sideways and 0.14 upwards. draw()
  // refills that copy from the scene each time, so the shifts do not add up. The two waves run at
  // different rates, which keeps the shake from tracing one fixed loop.
  setup_.camera.position =
      setup_.camera.position + right * (std::sin(t) * 0.22f * hitStrength_) + up * (std::cos(t * 0.83f) * 0.14f * hitStrength_);
}

void SceneRenderer::drawHit() {
  if (hitStrength_ <= 0) return;
  renderer_.ui().rect({0, 0, canvasWidth_, 1080}, {0.85f, 0.05f, 0.02f, 0.42f * hitStrength_});
}

void SceneRenderer::draw(float dt) {
  time_ += dt;
  targets_.clear();
  World& w = engine_.world();
  setup_ = render::FrameSetup{};
  setup_.time = time_;
  if (kv::Camera cam = kv::Camera::main()) {
    const kv::Object o = cam.object();
    setup_.camera.position = o.position();
    setup_.camera.rotation = o.rotation();
    setup_.camera.fovDegrees = cam.fieldOfView();
  }
  for (kv::ObjectId id : w.objectsWith(kv::ComponentKind::PostVolume)) {
    ObjectRecord* r = w.get(id);
    if (!r || !r->activeInHierarchy) continue;
    auto* v = w.component<PostVolumeComponent>(id, kv::ComponentKind::PostVolume);
    // With several active volumes the last one visited decides. The cap of 0.9 holds whatever the
    // volume asks for.
    if (v && v->hasMotionBlur && v->motionBlurOn) setup_.motionBlur = std::clamp(v->motionBlurIntensity, 0.0f, 0.9f);
  }
  // the level light (a point light without a range) sets up the whole frame, so it is
  // looked for before the walk; the walk hands over the ordinary point lights
  for (kv::ObjectId id : w.objectsWith(kv::ComponentKind::PointLight)) {
    ObjectRecord* r = w.get(id);
    if (!r || !r->activeInHierarchy) continue;
    auto* l = w.component<PointLightComponent>(id, kv::ComponentKind::PointLight);
    if (!l || !l->enabled || l->range > 0) continue;
    setup_.levelLight.enabled = true;
    setup_.levelLight.intensity = std::max(setup_.levelLight.intensity, l->intensity);
  }
  if (setup_.levelLight.enabled) {
    setup_.fog.start = 30;
    setup_.fog.end = 120;
    setup_.ambient = {0.12f, 0.12f, 0.15f, 1};
  }
  if (staticDirty_) rebuildStatic();
  // Needs the camera set above and has to come before beginFrame, which is handed the shaken
  // camera.
  noticeDeaths(dt);
  renderer_.beginFrame(setup_);
  for (kv::ObjectId id : w.roots()) walk3D(id, {});
  // Comes after the walk so that bursts added in this frame are updated with the rest.
  renderer_.particles().update(dt);
  canvasWidth_ = renderer_.ui().referenceWidth();
  canvas_.width = canvasWidth_;
  const UiFrame root = rootFrame(canvas_);
  // Drawn before the widgets, so the red wash tints the scene but not the UI.
  drawHit();
  modals_.clear();
  for (kv::ObjectId id : w.roots()) walkUi(id, 1, root);
  // Makes walkUi draw the modals this time instead of queueing them again. Each one's blocker is
  // listed after everything drawn before it, so with two open modals only the later one takes
  // presses.
  drawingModal_ = true;
  for (std::size_t i = 0; i < modals_.size(); ++i) {
    // what lies under an open modal takes no press: a catch-all under its own controls
    targets_.push_back({TouchTarget::Kind::Blocker, modals_[i].id, canvas_.whole()});
    walkUi(modals_[i].id, modals_[i].alpha, modals_[i].parent);
  }
  drawingModal_ = false;
  drawNotice();
  drawAds();
  renderer_.flush();
}

}  // namespace engine::bridge
