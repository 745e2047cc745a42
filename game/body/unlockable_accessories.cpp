// The player's unlockable accessories, hair styles and costumes, and the
// host's reward after a watched video, which unlocks the one asked for.
#include <array>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {
namespace {

// Hair style of each hair item, by lockItemNo.
struct HairItem {
  // The numbers have gaps; setLockItems handles the ones between 2 and 68 that are absent here in
  // its ranges and its switch. No number is in two places, so the order of its tests does not
  // change the outcome.
  int lockItemNo;
  int hairNo;
};
// The style has to be looked up, since no fixed offset links the pairs: item 4 gives style 17,
// while item 22 gives 19.
constexpr std::array<HairItem, 25> kHairItems{{
    {4, 17},  {22, 19}, {25, 22}, {26, 23}, {28, 24}, {29, 25}, {39, 26}, {40, 27}, {41, 28},
    {43, 29}, {44, 30}, {49, 31}, {53, 34}, {54, 35}, {58, 36}, {59, 37}, {60, 38}, {61, 39},
    {62, 40}, {63, 41}, {64, 42}, {65, 43}, {66, 44}, {67, 45}, {68, 46},
}};

// The worn things of the player's body, looked up by containment as the
// buttons have always done, so "Hat" also finds a "nurseHat".
class Wardrobe {
 public:
  // Borrows all three objects and owns none, so a Wardrobe must not outlive the call it was made
  // for.
  Wardrobe(Main& main, eng::SceneObject& body, Character& wearer) : main_(main), body_(body), wearer_(wearer) {}

  eng::SceneObject* worn(const std::string& text) const { return main_.FindDeep(&body_, text); }

  // True when something was worn (it is gone at the end of the frame).
  bool takeOff(const std::string& text) const {
    // Takes at most one object per call. Because destruction waits for the end of the frame, a
    // second search in the same frame can still find the same object; the numbered ribbons depend
    // on this.
    eng::SceneObject* o = worn(text);
    if (o) body_.scene().destroy(o);
    return o != nullptr;
  }

  void takeOffHats() const {
    for (const std::string& hat : main_.hats) takeOff(hat);
  }

  // A copy of the template; nullptr when it is missing (said once a template).
  eng::SceneObject* copyOf(const std::string& templatePath) const {
    // The copy starts at the body's position without rotation; it becomes a worn thing only once
    // AcceEquip gets it.
    eng::SceneObject* o = instantiateNamed(templatePath, body_.transform().position(), eng::Quaternion::identity());
    if (!o) {
      static std::set<std::string> told;
      if (told.insert(templatePath).second)
        eng::logWarning("setLockItems: no template \"" + templatePath + "\"; nothing put on");
    }
    return o;
  }

  // The template worn by its name; nullptr when it is missing.
  eng::SceneObject* putOn(const std::string& templatePath) const {
    eng::SceneObject* o = copyOf(templatePath);
    if (o) wearer_.AcceEquip(o);
    return o;
  }

  // The two texts can differ: the first is searched for on the body, the second is the template's
  // path, as with "witchCap" and "hats/witchCap".
  void toggle(const std::string& text, const std::string& templatePath) const {
    if (!takeOff(text)) putOn(templatePath);
  }

  // Passes on the numbers in the wearer's record, so callers must write hairNo or cosNo first, or
  // the old look is drawn again.
  void redraw() const {
    const Character& p = wearer_;
    main_.setupHair(main_.playerNo, p.hairNo, p.rev, p.hairColor, p.eyeColor, p.megane, p.cosNo);
  }

 private:
  Main& main_;
  eng::SceneObject& body_;
  Character& wearer_;
};

// An index past the end gives the static string, which keeps the returned reference valid after
// the call.
const std::string& gameItem(const Main& main, std::size_t index) {
  static const std::string none;
  return index < main.gameItems.size() ? main.gameItems[index] : none;
}

}  // namespace

// Applies accessory b to the player's body. Hair and costumes overwrite a number and redraw; most
// worn things toggle, so the same number again takes them off. Numbers outside 2 to 68 do nothing.
void Main::setLockItems(int b) {
  Character* p = rosterCharacter(playerNo);
  if (!p) return;
  const Wardrobe w(*this, p->gameObject(), *p);

  for (const HairItem& item : kHairItems)
    if (item.lockItemNo == b) {
      p->hairNo = item.hairNo;
      w.redraw();
      return;
    }
  if (b >= 5 && b <= 15) {
    // Items 5 to 15 become costumes 14 to 24.
    p->cosNo = b + 9;
    w.redraw();
    return;
  }
  if (b >= 16 && b <= 21) {
    w.takeOff("Headphone");
    if (p->headphone == b) {
      p->headphone = 0;
      return;
    }
    p->headphone = b;
    // Item 16 is plain "Headphone", 17 is "Headphone2" and 21 is "Headphone6".
    const std::string path = b == 16 ? "Headphone" : "Headphone" + std::to_string(b - 15);
    eng::SceneObject* o = w.copyOf(path);
    if (!o) return;
    // Renamed before AcceEquip, so that all six variants are worn under one name.
    o->setName("Headphone");
    p->AcceEquip(o);
    return;
  }
  if (b >= 32 && b <= 37) {
    const std::string mine = "ribbon " + std::to_string(b - 31);
    w.takeOff("ribbon");
    bool wasMine = false;
    // With "ribbon 3" on, item 34 finds it here again although it was just taken off, sets wasMine
    // and puts nothing on. Item 35 removes it and puts on "ribbon 4".
    for (int k = 1; k <= 6; ++k) {
      const std::string numbered = "ribbon " + std::to_string(k);
      if (w.takeOff(numbered) && numbered == mine) wasMine = true;
    }
    if (!wasMine)
      if (eng::SceneObject* o = w.putOn(mine)) p->ribbonObj = o;
    return;
  }

  switch (b) {
    case 2:
    case 3:
    case 38: {
      // While ears are on, any of the three numbers only removes them; changing from one pair to
      // another takes two calls.
      if (p->nekoMimi >= 1) {
        for (const char* ears : {"Neko01", "Neko02", "Neko03"}) w.takeOff(ears);
        p->nekoMimi = 0;
        return;
      }
      p->nekoMimi = b == 2 ? 1 : b == 3 ? 2 : 3;
      const std::string mine = "Neko0" + std::to_string(p->nekoMimi);
      for (const char* ears : {"Neko01", "Neko02", "Neko03"})
        if (ears != mine) w.takeOff(ears);
      w.putOn(mine);
      return;
    }
    case 23:
      w.takeOff("PoliceCap");
      // The other hats are cleared only when this one goes on; taking it off leaves them alone.
      if (!w.takeOff("Soldier_helmet")) {
        w.takeOffHats();
        w.putOn(gameItem(*this, 12));
      }
      return;
    case 24: w.toggle("Hairband", gameItem(*this, 0)); return;
    case 27:
      p->isLongSkirt = true;
      p->cosNo = 25;
      w.redraw();
      return;
    case 30:
      w.takeOff("Soldier_helmet");
      if (!w.takeOff("PoliceCap")) {
        w.takeOffHats();
        w.putOn("hats/PoliceCap");
      }
      return;
    case 31:
      if (!w.takeOff("ribbon"))
        if (eng::SceneObject* o = w.putOn("ribbon")) p->ribbonObj = o;
      return;
    case 42: w.toggle("scarf", "scarf"); return;
    case 45:
      w.takeOff("Soldier_helmet");
      w.takeOff("Hairband");
      if (!w.takeOff("XmasHat")) {
        w.takeOffHats();
        w.putOn("hats/XmasHat");
      }
      return;
    case 46:
      w.takeOff("healthMask2");
      w.takeOff("healthMask3");
      w.toggle("healthMask", "healthMask");
      return;
    case 47:
      w.takeOff("healthMask");
      w.takeOff("healthMask3");
      w.toggle("healthMask2", "healthMask2");
      return;
    case 48:
      w.takeOff("healthMask");
      w.takeOff("healthMask2");
      w.toggle("healthMask3", "healthMask3");
      return;
    case 50:
      w.takeOff("Soldier_helmet");
      w.toggle("nurseHat", "nurseHat");
      return;
    case 51:
      if (!w.takeOff("bigRibbon"))
        if (eng::SceneObject* o = w.putOn("bigRibbon")) p->ribbonObj = o;
      return;
    case 52: {
      if (p->sex != 0 || (p->model != 0 && p->model != 1)) return;
      p->cosNo = p->model == 0 ? 41 : 38;
      w.redraw();
      // The mesh is swapped after the redraw, on the object skinRender names by then. Without that
      // object or its renderer, only the costume number has changed.
      if (eng::SceneObject* skin = p->skinRender.get())
        if (auto* renderer = skin->getComponent<eng::SkinnedMeshRenderer>())
          renderer->setSharedMesh(p->model == 0 ? badGirlMesh : badGirlMesh2);
      return;
    }
    case 55: w.toggle("HairBand2", "HairBand2"); return;
    case 56: w.toggle("FoxEar", "FoxEar"); return;
    case 57: w.toggle("witchCap", "hats/witchCap"); return;
    default: return;
  }
}

void Main::SkinCallBack() {
  // Accessory numbers start at 2, so number 2 uses slot 0 and number 68 uses slot 66.
  const int slot = KakuninVAR - 2;
  if (slot < 0 || slot >= static_cast<int>(env1.lockItem.size()) || KakuninVAR > 68) {
    eng::logWarning("SkinCallBack: no accessory " + std::to_string(KakuninVAR) + " was asked for; nothing unlocked");
    pause = false;
    return;
  }
  env1.lockItem[static_cast<std::size_t>(slot)] = 1;
  // The icon list has its own length, so it is checked separately; an absent icon does not stop
  // the unlock.
  if (slot < static_cast<int>(LockItems.size()))
    if (eng::SceneObject* icon = LockItems[static_cast<std::size_t>(slot)].get()) icon->setActive(false);
  setLockItems(KakuninVAR);
  envSave();
  pause = false;
}

}  // namespace game
