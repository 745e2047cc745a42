#pragma once
// AdvertisingComponent and AdvertisingSystem: the host app's advertisement
// calls behind menu buttons.
//
// ShowAD asks for the menu-button advertisement from its 5th call on (adNum
// never goes back); ShowAD222 asks for "ShowYS" on every 5th call. The
// buttons 7 to 27 of btns (those that exist) also ask for a native
// advertisement and show TipsPanel when clicked. The calls that show
// something write the log line "AD" first; ShowPause and the native
// advertisement log nothing.
#include <vector>

#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "game/services/advertising_system.h"

namespace game {

class AdvertisingComponent : public eng::Behaviour {
 public:
  static constexpr int kCallsBeforeAds = 5;
  static constexpr int kFirstNativeButton = 7;
  static constexpr int kLastNativeButton = 27;

  std::vector<eng::Ref<eng::Button>> btns;
  eng::Ref<eng::Button> clickBtn;
  int inputCount = 0;
  eng::ObjectRef TipsPanel;
  int a = 0;
  int i = 0;
  int adNum = 0;   // calls of ShowAD
  int chanum = 0;  // calls of ShowAD222 since its last advertisement

  void fields(eng::FieldVisitor& v) override;
  void onCreate() override;

  void ShowPause();
  void ShowAD();
  void ShowInGame();
  void ShowAD222();
  void ShowCP();
  void ShowNewGame();
  void ShowADD();
  void ShowADc();
  void Close();
};

}  // namespace game
