/*
 * Passes frame calls on to the SDL core or, while a probe is open, folds their arguments into a
 * 64-bit signature instead. Both uses take the same calls in the same order, so a caller can run a
 * frame once as a probe, compare signatures, and run it again to draw. Without an attached core
 * the drawing and preparing calls do nothing, though the mapping is still updated and EndFrame
 * still presents.
 */
#include "platform/render/Renderer.h"

#include "platform/render/internal/RasterCache.h"
#include "platform/render/internal/SdlCore.h"

namespace engine {

namespace {
// Static storage, because Stats() returns a reference that must stay valid when there is no core.
const RenderStats kNoStats;
}

// Defined here, where SdlCore is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::AttachSdlRenderer(void* sdlRenderer, FontFiles fonts, void* softwareScreen) {
  core_ =
      std::make_unique<internal::SdlCore>(static_cast<SDL_Renderer*>(sdlRenderer), std::move(fonts),
                                          static_cast<SDL_Surface*>(softwareScreen));
}

void Renderer::DetachSdlRenderer() {
  core_.reset();
}

void Renderer::BeginFrame(Color background, Color bars) {
  // Set before the probing check, so a probe refreshes Mapping() as a drawn frame does.
  mapping_ = ScreenMapping::ForOutput(OutputWidth(), OutputHeight());
  if (probing_) {
    const int size[2] = {OutputWidth(), OutputHeight()};
    Mix(size, sizeof size);
    Mix(background);
    Mix(bars);
    return;
  }
  if (core_) core_->BeginFrame(mapping_, background, bars);
}

void Renderer::Draw(const Sprite* sprite, const DrawQuad& quad, Color tint) {
  if (probing_) {
    // Hashes the pointer, not what it points to: the signature tells which sprite is drawn, and a
    // null one counts too.
    Mix(&sprite, sizeof sprite);
    Mix(quad);
    Mix(tint);
    return;
  }
  if (core_) core_->Draw(sprite, quad, tint);
}

void Renderer::DrawSliced(const Sprite& sprite, const DrawQuad& quad, SliceBorders borders,
                          Vec2 borderScale, Color tint) {
  if (probing_) {
    const Sprite* id = &sprite;
    Mix(&id, sizeof id);
    Mix(quad);
    const float b[4] = {borders.left, borders.bottom, borders.right, borders.top};
    Mix(b, sizeof b);
    Mix(borderScale);
    Mix(tint);
    return;
  }
  if (core_) core_->DrawSliced(sprite, quad, borders, borderScale, tint);
}

void Renderer::DrawText(const TextDraw& text) {
  if (probing_) {
    Mix(&text.owner, sizeof text.owner);
    // The length goes in first, so that the text's last bytes can't be mistaken for the fields
    // that follow.
    const std::size_t length = text.text.size();
    Mix(&length, sizeof length);
    Mix(text.text.data(), text.text.size());
    Mix(text.fontSize);
    Mix(text.wrapWidth);
    const int style[3] = {text.bold, static_cast<int>(text.align), text.caret};
    Mix(style, sizeof style);
    Mix(text.box);
    Mix(text.glyphScale);
    Mix(text.color);
    return;
  }
  if (core_) core_->DrawText(text);
}

void Renderer::PushClip(const Rect& reference) {
  if (probing_) {
    const int push = 1;
    Mix(&push, sizeof push);
    Mix(reference.min);
    Mix(reference.max);
    return;
  }
  if (core_) core_->PushClip(reference);
}

void Renderer::PopClip() {
  if (probing_) {
    // A pop has no arguments, so it needs a tag of its own: otherwise "push, draw, pop, draw" and
    // "push, draw, draw, pop" would hash alike.
    const int pop = 2;
    Mix(&pop, sizeof pop);
    return;
  }
  if (core_) core_->PopClip();
}

void Renderer::EndFrame() {
  if (probing_) return;
  if (core_) core_->EndFrame();
  Present();
}

void Renderer::BeginProbe() {
  probing_ = true;
  signature_ = 14695981039346656037ull;  // FNV-1a's offset basis
}

std::uint64_t Renderer::EndProbe() {
  probing_ = false;
  return signature_;
}

std::uint64_t Renderer::PicturesMade() const {
  const RenderStats& s = Stats();
  return s.spriteRasters + s.rastersRead + s.textRenders;
}

bool Renderer::SettlingAfterLastFrame() const {
  return core_ && core_->TextsSettling();
}

void Renderer::Mix(const void* bytes, std::size_t size) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i)
    signature_ = (signature_ ^ b[i]) * 1099511628211ull;  // FNV-1a
}

// Mixed field by field, since hashing the whole struct would take in padding bytes of no fixed
// value. Both flips share one int: x alone gives 1, y alone 2, both 3.
void Renderer::Mix(const DrawQuad& q) {
  Mix(q.center);
  Mix(q.size);
  Mix(q.angle);
  const int flips = (q.flipX ? 1 : 0) | (q.flipY ? 2 : 0);
  Mix(&flips, sizeof flips);
}

void Renderer::SetRasterCacheFolder(const std::string& folder) {
  if (core_) core_->SetRasterCacheFolder(folder);
}

void Renderer::DropRasterCache(const std::string& folder) {
  internal::RasterCache::DropFiles(folder);
}

void Renderer::PrepareDraw(const SpriteHandle& sprite, const DrawQuad& quad, bool soon) {
  if (core_ && sprite) {
    // The mapping is worked out afresh because mapping_ dates from the last BeginFrame, and the
    // output may have been resized since.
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

void Renderer::SetFirstFrameStandIns(bool allowed) {
  if (core_) core_->SetFirstFrameStandIns(allowed);
}

bool Renderer::StandIns() const {
  return core_ && core_->StandIns();
}

PreparedPictures Renderer::Prepared() const {
  // Without a core both counts are 0, so Done() is true and a loading bar doesn't wait.
  return core_ ? core_->Prepared() : PreparedPictures{};
}

const RenderStats& Renderer::Stats() const {
  return core_ ? core_->Stats() : kNoStats;
}

}  // namespace engine
