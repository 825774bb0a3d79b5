/*
 * Forwards drawing, clipping and picture preparation to an SDL core that exists only between
 * AttachSdlRenderer and DetachSdlRenderer. Without a core, drawing calls do nothing and queries
 * return empty values. A frame runs from BeginFrame, which fixes the screen mapping, through the
 * draws to EndFrame, which finishes the core's work and then calls the subclass's Present.
 */
#include "platform/render/Renderer.h"

#include "platform/render/internal/RasterCache.h"
#include "platform/render/internal/SdlCore.h"

namespace engine {

namespace {
// Stats returns a reference, so the answer without a core needs an object that outlives the call.
const RenderStats kNoStats;
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::AttachSdlRenderer(void* sdlRenderer, FontFiles fonts, void* softwareScreen) {
  core_ =
      std::make_unique<internal::SdlCore>(static_cast<SDL_Renderer*>(sdlRenderer), std::move(fonts),
                                          static_cast<SDL_Surface*>(softwareScreen));
}

// A subclass calls this before destroying its SDL renderer, since the core still holds that
// pointer.
void Renderer::DetachSdlRenderer() {
  core_.reset();
}

void Renderer::BeginFrame(Color background, Color bars) {
  // Worked out anew for each frame, so a changed output size takes effect at the next one.
  mapping_ = ScreenMapping::ForOutput(OutputWidth(), OutputHeight());
  if (core_) core_->BeginFrame(mapping_, background, bars);
}

void Renderer::Draw(const Sprite* sprite, const DrawQuad& quad, Color tint) {
  if (core_) core_->Draw(sprite, quad, tint);
}

void Renderer::DrawSliced(const Sprite& sprite, const DrawQuad& quad, SliceBorders borders,
                          Vec2 borderScale, Color tint) {
  if (core_) core_->DrawSliced(sprite, quad, borders, borderScale, tint);
}

void Renderer::DrawText(const TextDraw& text) {
  if (core_) core_->DrawText(text);
}

void Renderer::PushClip(const Rect& reference) {
  if (core_) core_->PushClip(reference);
}

void Renderer::PopClip() {
  if (core_) core_->PopClip();
}

void Renderer::EndFrame() {
  if (core_) core_->EndFrame();
  // Comes after the core has ended the frame, and runs even when there is no core.
  Present();
}

void Renderer::SetRasterCacheFolder(const std::string& folder) {
  if (core_) core_->SetRasterCacheFolder(folder);
}

void Renderer::DropRasterCache(const std::string& folder) {
  internal::RasterCache::DropFiles(folder);
}

// Computes the mapping from the current output size because pictures can be prepared before the
// first BeginFrame has set mapping_. A null sprite is ignored.
void Renderer::PrepareDraw(const SpriteHandle& sprite, const DrawQuad& quad, bool soon) {
  if (core_ && sprite) {
    core_->PrepareDraw(ScreenMapping::ForOutput(OutputWidth(), OutputHeight()), sprite, quad, soon);
  }
}

void Renderer::PrepareSliced(const SpriteHandle& sprite, const DrawQuad& quad, SliceBorders borders,
                             Vec2 borderScale, bool soon) {
  if (core_ && sprite) {
    core_->PrepareSliced(ScreenMapping::ForOutput(OutputWidth(), OutputHeight()), sprite, quad,
                         borders, borderScale, soon);
  }
}

std::size_t Renderer::MakePrepared(double budgetSeconds) {
  return core_ ? core_->MakePrepared(budgetSeconds) : 0;
}

void Renderer::FinishPrepared() {
  if (core_) core_->FinishPrepared();
}

void Renderer::SetStandIns(bool allowed) {
  if (core_) core_->SetStandIns(allowed);
}

bool Renderer::StandIns() const {
  return core_ && core_->StandIns();
}

PreparedPictures Renderer::Prepared() const {
  return core_ ? core_->Prepared() : PreparedPictures{};
}

// With a core this refers to the core's own counters, so a caller comparing before and after must
// copy the first reading, as RenderSystem::Step does.
const RenderStats& Renderer::Stats() const {
  return core_ ? core_->Stats() : kNoStats;
}

}  // namespace engine
