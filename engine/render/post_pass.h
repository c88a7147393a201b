// The 3D scene is drawn into an offscreen target; this pass resolves it, applies the
// motion blur of the slow-down power-up (each frame blended with the accumulated previous
// ones) and copies it onto the window. The UI is drawn over it afterwards.
#pragma once
#include "engine/render/shader_program.h"

namespace engine::render {

class PostPass {
 public:
  PostPass() = default;
  ~PostPass();
  PostPass(const PostPass&) = delete;
  PostPass& operator=(const PostPass&) = delete;

  bool build(const GlFunctions& gl, const LogSink& log, int samples);
  bool settle();  // the shaders build (see ShaderProgram::start)
  // Makes the scene target at the size the first frame will have, and leaves asking whether
  // it is complete to settle(): a browser's GPU process makes it meanwhile.
  void prepare(int width, int height);

  // Binds the scene target at the window's size (remade only when that changes) and clears it.
  void beginScene(int width, int height, const float clearColour[4]);
  // Puts the finished scene on the window's framebuffer. `blur` 0 turns the blur off.
  void finish(float blur);

  int samples() const { return samples_; }

 private:
  void release();
  void makeTargets(int width, int height, bool checkNow = true);
  void checkTargets();  // the scene framebuffer bound
  void makeHistory();

  const GlFunctions* gl_ = nullptr;
  LogSink log_;
  ShaderProgram accumulate_;
  GLint accumulateScene_ = -1, accumulateHistory_ = -1, accumulateKeep_ = -1;
  GLuint emptyArray_ = 0;
  int samples_ = 1;
  int width_ = 0, height_ = 0;
  GLuint sceneFramebuffer_ = 0, sceneColour_ = 0, sceneDepth_ = 0;  // colour: texture, or MSAA renderbuffer
  GLuint resolveFramebuffer_ = 0, resolveTexture_ = 0;              // only with MSAA
  GLuint historyFramebuffer_[2] = {}, historyTexture_[2] = {};
  int historyCurrent_ = 0;
  bool historyValid_ = false;
  bool targetsUnchecked_ = false;
};

}  // namespace engine::render
