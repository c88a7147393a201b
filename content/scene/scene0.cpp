/*
 * Creates the scene's root objects, gathers them in one Scene0 and passes it by reference through
 * the parts that fill them. That Scene0 is a local, so it serves only while the build runs. The
 * folder of the level files is kept apart, as state that outlives each build.
 */
#include "content/scene/scene0.h"

#include "platform/camera.h"

namespace content {

namespace {
// The static is set on first use, so a caller that runs during static initialisation still finds
// it built.
std::string& folder() {
  static std::string f = KARVELO_LEVEL_DIR;
  return f;
}
}  // namespace

void setLevelFolder(const std::string& f) { folder() = f; }
const std::string& levelFolder() { return folder(); }

void buildScene0() {
  Scene0 s;
  // The scene is authored in menu mode: the menu and its backdrop on, play mode off.
  s.mainCamera = kv::createObject("Main Camera");
  s.mainCamera.setTag("MainCamera");
  s.mainCamera.addComponent(kv::ComponentKind::Camera);
  s.mainCamera.addComponent(kv::ComponentKind::CameraBrain);
  s.menu = kv::createObject("Menu");
  s.dungeon = kv::createObject("Dungeon");
  s.virtualCamera = kv::createObject("virtualCamera");
  s.virtualCamera.setActive(false);
  s.ui = kv::createObject("UI");
  s.ui.setActive(false);
  s.levelss = kv::createObject("levelss");
  s.levelss.setActive(false);
  s.manager = kv::createObject("Manager");
  s.manager.setActive(false);
  s.adsManager = kv::createObject("AdsManager");
  s.rewarded = kv::createObject("RewardedAds");
  s.banner = kv::createObject("AdsInitializer");
  s.templates = kv::createObject("Templates");
  s.templates.setActive(false);

  buildPlay(s);
  buildHud(s);
  frameOverviewCameras(s);
  decorateHudPanels(s);
  buildMenu(s);
  buildAds(s);
}

}  // namespace content
