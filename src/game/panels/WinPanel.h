#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace toyswap {

// The panel over the trade screen after a won trade. It shows the winnings and offers two
// ways out: a plain claim, or a rewarded advertisement that pays double or triple,
// depending on where the sweeping arrow stands over the multiplier bar when the ad button
// is pressed. Both pay, start a game reset and hide the panel. The winnings of one
// SetWinnings are paid once, by whichever way comes first (an ad's reward that comes after
// the plain claim, or after the winnings of a later game were set, pays nothing).
//
// The panel owns its two sequences (the show and the arrow's sweep) and stops each before
// it builds the next. The scene sets every reference; the pieces are the panel's children.
class WinPanel : public engine::Component {
 public:
  // Where the arrow sweeps, in its local x, and its height under the bar.
  static constexpr float kArrowFrom = -333.0f;
  static constexpr float kArrowTo = 330.0f;
  static constexpr float kArrowY = -58.76f;
  static constexpr float kSweepSeconds = 0.75f;

  engine::Ref<engine::GameObject> AdsNotready;  // rests at scale 0; popped when no ad is ready
  engine::Ref<engine::Image> Background;        // the dimming background
  engine::Ref<engine::GameObject> Arrow;
  engine::Ref<engine::GameObject> EanedBarObject;
  engine::Ref<engine::GameObject> AdButtonObject;
  engine::Ref<engine::GameObject> MultiplierBar;
  engine::Ref<engine::GameObject> LoseBtn;  // the last piece, shown after a pause
  engine::Ref<engine::GameObject> TitleObject;
  engine::Ref<engine::GameObject> EmojiObject;
  engine::Ref<engine::GameObject> PopItButton;
  engine::Ref<engine::Text> AdTextBtn;   // "Claim " and the claim of the arrow's zone
  engine::Ref<engine::Text> EarnedText;  // "Earned: " and the winnings

  // The factor of the zone under the arrow at local x: 3 in the middle (|x| below 69), 2 on
  // either side of it (above 69 up to 138), 1 beyond and at exactly 69.
  static int FactorAt(float arrowX);

  // Stores the winnings and labels the earned bar; the screen director calls it before it
  // shows the panel.
  void SetWinnings(std::int32_t amount);
  std::int32_t Winnings() const { return win; }

  // The ad button: the factor is fixed now, and paid if the advertisement's reward comes.
  void WatchAdd();
  // The plain claim.
  void Claim();
  // Pays the plain claim if these winnings are not paid yet; no reset, the panel stays. For
  // the screen director when the player leaves an accepted trade some other way.
  void PayClaimOnce();

 protected:
  void OnActivated() override;
  // The arrow's sweep loops for ever: it stops with the panel.
  void OnDeactivated() override;
  void OnFrame(float dt) override;

 private:
  void ShowAdNotReady();
  void ResetEverything();
  void PayReward(int factor, std::uint32_t round);
  float ArrowX() const;

  engine::Sequence ArrowSequence;
  engine::Sequence WinSequence;
  std::int32_t win = 0;
  bool paid_ = true;         // nothing owed until the first SetWinnings
  std::uint32_t round_ = 0;  // counts SetWinnings: which winnings an ad's reward is for
};

}  // namespace toyswap
