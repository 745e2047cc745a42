/*
 * Makes the publisher's components known to the engine under text names and holds the helper that
 * shows or hides scene objects. Each registration ties a component type to a name and chains on
 * the members that can be reached by name. The strings are separate from the C++ identifiers, so
 * renaming a method here does not rename what a scene refers to.
 */
#include "game/services/publisher_glue.h"

#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "game/services/ad_mob.h"
#include "game/services/advertising_component.h"
#include "game/services/email_manager.h"
#include "game/services/first.h"
#include "game/services/host_control.h"
#include "game/services/r_button_settings.h"

namespace game {

void setObjectActive(const eng::ObjectRef& object, bool active) {
  // The pointer is fetched anew for each call and not kept, so an object destroyed between two
  // calls is simply skipped.
  if (eng::SceneObject* o = object.get()) o->setActive(active);
}

void registerPublisherGlue(eng::ComponentRegistry& registry) {
  registry.add<RButtonSettings>("RButtonSettings")
      .method("VideoClick", &RButtonSettings::VideoClick)
      .method("RVideo_CallBack", &RButtonSettings::RVideo_CallBack)
      .method("CloseTipsPanel", &RButtonSettings::CloseTipsPanel);
  registry.add<AdvertisingComponent>("AdvertisingComponent")
      .method("ShowPause", &AdvertisingComponent::ShowPause)
      .method("ShowAD", &AdvertisingComponent::ShowAD)
      .method("ShowInGame", &AdvertisingComponent::ShowInGame)
      .method("ShowAD222", &AdvertisingComponent::ShowAD222)
      .method("ShowCP", &AdvertisingComponent::ShowCP)
      .method("ShowNewGame", &AdvertisingComponent::ShowNewGame)
      .method("ShowADD", &AdvertisingComponent::ShowADD)
      .method("ShowADc", &AdvertisingComponent::ShowADc)
      .method("Close", &AdvertisingComponent::Close);
  registry.add<AdvertisingSystem>("AdvertisingSystem");
  registry.add<First>("First").method("Play", &First::Play).method("Zhuxiao", &First::Zhuxiao);
  // setPolicy, like setMoreGame and setEmail below, is registered through message instead of
  // method, so a new entry has to choose the right kind.
  registry.add<PolicyManager>("PolicyManager")
      .method("Policy", &PolicyManager::Policy)
      .message("setPolicy", &PolicyManager::setPolicy);
  registry.add<MoreGameManager>("MoreGameManager")
      .method("MoreGame", &MoreGameManager::MoreGame)
      .message("setMoreGame", &MoreGameManager::setMoreGame);
  registry.add<EmailManager>("EmailManager").message("setEmail", &EmailManager::setEmail);
  registry.add<AdMob>("AdMob");
}

}  // namespace game
