#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace toyswap {

// The zones of the multiplier bar, from the middle out: a zone covers the arrow's |x| up to
// `reach` (the middle one below it, the others up to and including it); past the last, x1.
// The bar's labels, the art's borders and FactorAt all read this one table.
struct MultiplierZone {
  float reach;
  int factor;
};
inline constexpr MultiplierZone kMultiplierZones[] = {{69.0f, 3}, {138.0f, 2}};

// How dark a result card's dim grows: nothing of the table shows through the card, and
// only a shade of it round the card.
inline constexpr float kDimAlpha = 0.85f;

// The card over the trade screen after a won trade. It shows the toys just won and the
// winnings, and offers two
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
  // Once paid, the card shrinks away for this long before the panel hides; its buttons do
  // nothing meanwhile.
  static constexpr float kLeaveSeconds = 0.2f;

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
  engine::Ref<engine::GameObject> Card;     // the card under the content, shown first
  engine::Ref<engine::GameObject> WonToys;  // the row of the toys just won
  engine::Template WonToy;               // one toy of the row: a "Picture" image and a "Name" text
  engine::Ref<engine::Text> AdTextBtn;   // "Claim " and the claim of the arrow's zone
  engine::Ref<engine::Text> EarnedText;  // "Earned: " and the winnings

  // The factor of the zone under the arrow at local x (kMultiplierZones): 3 in the middle
  // (|x| below 69), 2 on either side of it (above 69 up to 138), 1 beyond and at exactly 69.
  static int FactorAt(float arrowX);
  // How many places the row has at most.
  static constexpr std::size_t kMaxWonToys = 4;

  // Lays out the row of the toys just won: one place for each kind (its picture, its name
  // and "+N", how many came), in table order; past kMaxWonToys the last place sums the rest.
  void ShowWonToys(const std::vector<std::string>& ids);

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
  // Once paid: the card leaves with a shrink, and the panel hides at its end.
  void Leave();
  void ResetEverything();
  void PayReward(int factor, std::uint32_t round);
  float ArrowX() const;

  engine::Sequence ArrowSequence;
  engine::Sequence WinSequence;
  std::int32_t win = 0;
  bool paid_ = true;         // nothing owed until the first SetWinnings
  bool leaving_ = false;     // paid and on its way out: its buttons do nothing
  std::uint32_t round_ = 0;  // counts SetWinnings: which winnings an ad's reward is for
};

}  // namespace toyswap
