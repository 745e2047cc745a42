/*
 * Turns menu clicks into named host calls, with two counters on the component holding some of them
 * back. onCreate reads btns, so the list has to be filled before it runs. Once wired, a click runs
 * the host call first and then opens TipsPanel, which stays up until Close.
 */
#include "game/services/advertising_component.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/host/host.h"
#include "game/services/publisher_glue.h"

namespace game {
namespace {
// An advertisement the player is about to see is announced in the log.
void showAdvertisement(const char* hostMethod) {
  eng::logMessage("AD");
  eng::host().call(hostMethod);
}
}  // namespace

void AdvertisingComponent::fields(eng::FieldVisitor& v) {
  v("btns", btns);
  v("clickBtn", clickBtn);
  v("inputCount", inputCount);
  v("TipsPanel", TipsPanel);
  v("a", a);
  v("i", i);
  v("adNum", adNum);
  v("chanum", chanum);
}

void AdvertisingComponent::onCreate() {
  const eng::Ref<AdvertisingComponent> self(this);
  // The size test lets a short list through: with 20 entries k runs from 7 to 19, and with 7 or
  // fewer nothing is wired.
  for (int k = kFirstNativeButton; k <= kLastNativeButton && k < static_cast<int>(btns.size()); ++k) {
    eng::Button* button = btns[static_cast<std::size_t>(k)].get();
    if (!button) continue;
    button->onClick.addListener([] { AdvertisingSystem::ADShowNative(); });
    // The handle is tested at click time because the button may outlive this component.
    button->onClick.addListener([self] {
      if (self) self->ShowADc();
    });
  }
}

void AdvertisingComponent::ShowPause() { eng::host().call("ShowPause"); }

void AdvertisingComponent::ShowAD() {
  if (++adNum < kCallsBeforeAds) return;
  showAdvertisement("ShowMenuButton");
}

void AdvertisingComponent::ShowInGame() { showAdvertisement("ShowInGame"); }

void AdvertisingComponent::ShowAD222() {
  if (++chanum < kCallsBeforeAds) return;
  showAdvertisement("ShowYS");
  // Starting again from 0 swallows the next four calls, so after the 5th call the 10th is the next
  // to show.
  chanum = 0;
}

void AdvertisingComponent::ShowCP() { showAdvertisement("ShowYS"); }

void AdvertisingComponent::ShowNewGame() { showAdvertisement("ShowNewGame"); }

void AdvertisingComponent::ShowADD() { AdvertisingSystem::ADShowNative(); }

void AdvertisingComponent::ShowADc() { setObjectActive(TipsPanel, true); }

void AdvertisingComponent::Close() { setObjectActive(TipsPanel, false); }

}  // namespace game
