/*
 * Draws the scene into an offscreen target and copies the result to the window, optionally blended
 * with earlier frames. After build, each frame runs beginScene, the scene's own draws, then
 * finish. Multisampled scenes are resolved into a plain texture first. Blur alternates between two
 * history textures, reading one while writing the other. Targets are remade when the size changes,
 * which also discards the history.
 */
#include "engine/render/post_pass.h"

#include <algorithm>

namespace engine::render {

namespace {

// Vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3): one triangle that covers the whole
// screen, with v_uv running 0..1 over the visible part.
constexpr const char* kFullScreenVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With u_keep = 0.8 a frame enters at 20 % and its share shrinks by 0.8 with each later frame.
constexpr const char* kAccumulateFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_history;
uniform float u_keep;
out vec4 o_colour;
void main() {
  vec3 now = texture(u_scene, v_uv).rgb;
  vec3 before = texture(u_history, v_uv).rgb;
  o_colour = vec4(mix(now, before, u_keep), 1.0);
}
)";

// The default minifying filter expects mipmaps; with only one level the texture would count as
// incomplete, so GL_LINEAR is required. Leaves the new texture bound.
GLuint makeTexture(const GlFunctions& gl, int w, int h) {
  GLuint t = 0;
  gl.GenTextures(1, &t);
  gl.BindTexture(GL_TEXTURE_2D, t);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

PostPass::~PostPass() {
  if (gl_ == nullptr) return;
  release();
  gl_->DeleteVertexArrays(1, &emptyArray_);
}

bool PostPass::build(const GlFunctions& gl, const LogSink& log, int samples) {
  gl_ = &gl;
  log_ = log;
  GLint maxSamples = 1;
  gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for 8 where the driver allows 4 gives 4. samples_ must not change while targets exist,
  // since release uses it to tell what kind of object sceneColour_ is.
  samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
  accumulate_.start(gl, log, "motion blur", kFullScreenVertex, kAccumulateFragment);
  gl.GenVertexArrays(1, &emptyArray_);
  return true;
}

bool PostPass::settle() {
  // Runs the completeness check that prepare put off, once, even when settle is called repeatedly.
  if (targetsUnchecked_) {
    targetsUnchecked_ = false;
    gl_->BindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    checkTargets();
    gl_->BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  if (!accumulate_.settle()) return false;
  accumulateScene_ = accumulate_.uniform("u_scene");
  accumulateHistory_ = accumulate_.uniform("u_history");
  accumulateKeep_ = accumulate_.uniform("u_keep");
  return true;
}

// GL ignores the name 0 when deleting, so this also works before targets or history exist. Zeroing
// the names matters: finish takes historyTexture_[0] == 0 as the sign to make the history.
void PostPass::release() {
  const GlFunctions& gl = *gl_;
  gl.DeleteFramebuffers(1, &sceneFramebuffer_);
  gl.DeleteFramebuffers(1, &resolveFramebuffer_);
  gl.DeleteFramebuffers(2, historyFramebuffer_);
  gl.DeleteTextures(1, &resolveTexture_);
  gl.DeleteTextures(2, historyTexture_);
  if (samples_ > 1) {
    gl.DeleteRenderbuffers(1, &sceneColour_);
  } else {
    gl.DeleteTextures(1, &sceneColour_);
  }
  gl.DeleteRenderbuffers(1, &sceneDepth_);
  sceneFramebuffer_ = resolveFramebuffer_ = sceneColour_ = sceneDepth_ = resolveTexture_ = 0;
  historyFramebuffer_[0] = historyFramebuffer_[1] = historyTexture_[0] = historyTexture_[1] = 0;
  historyValid_ = false;
}

// Makes the targets ahead of the first frame; a beginScene of the same size then reuses them. The
// flag is set last because makeTargets clears it.
void PostPass::prepare(int w, int h) {
  makeTargets(std::max(w, 1), std::max(h, 1), false);
  targetsUnchecked_ = true;
}

// Checks whichever framebuffer is bound, so the scene's must be bound first. A failure is only
// logged.
void PostPass::checkTargets() {
  const GlFunctions& gl = *gl_;
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    writeLog(log_,
             "render: the offscreen scene target is incomplete at " + std::to_string(width_) + "x" + std::to_string(height_));
  }
}

void PostPass::makeTargets(int w, int h, bool checkNow) {
  const GlFunctions& gl = *gl_;
  targetsUnchecked_ = false;
  release();
  width_ = w;
  height_ = h;
  gl.GenFramebuffers(1, &sceneFramebuffer_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  gl.GenRenderbuffers(1, &sceneDepth_);
  gl.BindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  // Colour and depth need the same sample count, or the framebuffer is incomplete. With one sample
  // the colour is a texture, which finish can read without a resolve.
  if (samples_ > 1) {
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, w, h);
    gl.GenRenderbuffers(1, &sceneColour_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, sceneColour_);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
  } else {
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    sceneColour_ = makeTexture(gl, w, h);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColour_, 0);
  }
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (checkNow) checkTargets();
  if (samples_ > 1) {
    gl.GenFramebuffers(1, &resolveFramebuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    resolveTexture_ = makeTexture(gl, w, h);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture_, 0);
  }
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Called on the first blurred frame at a given size, so no memory is spent while blur is off. The
// new pixels are undefined until finish writes them.
void PostPass::makeHistory() {
  const GlFunctions& gl = *gl_;
  for (int i = 0; i < 2; ++i) {
    historyTexture_[i] = makeTexture(gl, width_, height_);
    gl.GenFramebuffers(1, &historyFramebuffer_[i]);
    gl.BindFramebuffer(GL_FRAMEBUFFER, historyFramebuffer_[i]);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, historyTexture_[i], 0);
  }
}

void PostPass::beginScene(int w, int h, const float clearColour[4]) {
  const GlFunctions& gl = *gl_;
  // A window shrunk to 0 x 0 still gets a 1 x 1 target.
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (w != width_ || h != height_) makeTargets(w, h);
  gl.BindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  gl.Viewport(0, 0, w, h);
  // Clearing obeys the depth mask, so a pass that left depth writes off would otherwise keep the
  // old depth.
  gl.DepthMask(GL_TRUE);
  gl.ClearColor(clearColour[0], clearColour[1], clearColour[2], 1);
  gl.ClearDepthf(1);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void PostPass::finish(float blur) {
  const GlFunctions& gl = *gl_;
  // With multisampling the scene is first resolved into a plain texture.
  GLuint shownFramebuffer = sceneFramebuffer_;
  GLuint sceneTexture = sceneColour_;
  if (samples_ > 1) {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    gl.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    shownFramebuffer = resolveFramebuffer_;
    sceneTexture = resolveTexture_;
  }
  // The depth of the scene is not needed past this point; tiled GPUs then skip storing it.
  gl.BindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  // Only depth is dropped: without multisampling the colour is still read below.
  const GLenum depth = GL_DEPTH_ATTACHMENT;
  gl.InvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);

  if (blur > 0) {
    if (historyTexture_[0] == 0) makeHistory();
    // A texture must not be sampled while it is being drawn into, hence the pair. These state
    // changes are not restored, so later passes have to set their own.
    const int next = 1 - historyCurrent_;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_BLEND);
    // The vertices come from gl_VertexID alone, but core profile GL still wants a vertex array
    // bound.
    gl.BindVertexArray(emptyArray_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, historyFramebuffer_[next]);
    gl.Viewport(0, 0, width_, height_);
    gl.UseProgram(accumulate_.id());
    gl.Uniform1i(accumulateScene_, 0);
    gl.Uniform1i(accumulateHistory_, 1);
    // The first blurred frame starts the history from itself instead of a stale picture.
    gl.Uniform1f(accumulateKeep_, historyValid_ ? std::clamp(blur, 0.0f, 0.95f) : 0.0f);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, sceneTexture);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, historyTexture_[historyCurrent_]);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(0);
    historyCurrent_ = next;
    historyValid_ = true;
    shownFramebuffer = historyFramebuffer_[next];
  } else {
    // After a frame without blur the history is out of date, so the next blurred frame starts
    // afresh.
    historyValid_ = false;
  }
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, shownFramebuffer);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Source and target have the same size, so this copies pixel for pixel. The window's framebuffer
  // stays bound afterwards, ready for anything drawn on top.
  gl.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.Viewport(0, 0, width_, height_);
}

}  // namespace engine::render
