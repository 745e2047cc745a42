// The player's HUD status line, the firearm and swing-weapon tests and the aiming line.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/core/format.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/composite_format.h"

namespace game {

namespace {

// Sorts the held object into firearm or swing weapon by its name and builds the player's status
// text from that. playerStatusUpdate picks one layout by character type, held object and language,
// then appends the movement readings and the baseball count. A suffix collected beforehand lets
// the layouts share those readings. The aiming line is separate and just joins two given points.
constexpr int kHelicopter = 4;

// Names are compared whole and case-sensitively, so a new firearm must be listed exactly as its
// object is named.
constexpr std::array<std::string_view, 9> kFirearms{"Mk98",  "flamegun", "Pistol",   "Revolver",      "UZI",
                                                    "Ak-47", "Shotgun",  "M4_Rifle", "RocketLauncher"};
constexpr std::array<std::string_view, 15> kSwingWeapons{"Flail",  "Halberd", "Bat",         "Bat2",     "TeddyBear",
                                                         "Shovel", "Knife",   "tacticKnife", "Sword",    "chair",
                                                         "Axe",    "katana",  "Claymore",    "trashbox", "notepc"};

template <std::size_t N>
bool holdsOneOf(const eng::ObjectRef& held, const std::array<std::string_view, N>& names) {
  const eng::SceneObject* o = held.get();
  // An empty hand matches nothing. "Bat" does not cover "Bat2", hence an entry for each.
  return o && std::find(names.begin(), names.end(), o->name()) != names.end();
}

std::string heldName(const eng::ObjectRef& held) { return held ? held->name() : std::string(); }

}  // namespace

bool Character::isAimWeapon() const {
  // The helicopter counts as an aimed weapon whatever the hand holds, even nothing.
  if (isMobile && mobileNo == kHelicopter) return true;
  return holdsOneOf(holdItem, kFirearms);
}

bool Character::isSwingWeapon() const { return holdsOneOf(holdItem, kSwingWeapons); }

void Character::gunLine(eng::Vector3 pos1, eng::Vector3 pos2) {
  auto* line = LR ? LR->getComponent<eng::LineRenderer>() : nullptr;
  if (!line) return;
  // The line gets its two points before positions 0 and 1 are written.
  line->setPositionCount(2);
  line->setPosition(0, pos1);
  line->setPosition(1, pos2);
}

void Character::playerStatusUpdate() {
  // Other roster characters leave the text alone, since the HUD belongs to the player.
  if (no != playerNo || !main) return;
  auto* status = StatusText2 ? StatusText2->getComponent<eng::Text>() : nullptr;
  if (!status) return;
  const Main& m = *main;
  // Spanish shares the English layouts, apart from the gun line, which has its own.
  const bool english = Main::English || Main::Spanish;
  std::string line;
  // Types above shrineMaiden get a line of their own, without money, suffix or baseball count.
  if (type > static_cast<int>(CharacterType::shrineMaiden)) {
    line = compositeFormat(
        english ? "Emotion{2:f1} HP{1:f0}/{3:f0} Hungry{0:f0} " : "感情{2:f1} HP{1:f0}/{3:f0} 空腹{0:f0} ",
        {hungry, hp, emotion, hpMax});
  } else {
    std::string suffix;
    if (isJump) suffix = (Main::English ? " Altitude" : " 高度") + eng::formatFixed(transform().position().y, 1) + "m";
    if (isMobile) {
      // Assigned, not appended: the helicopter's height replaces a jump altitude, and the speed
      // follows it.
      if (mobileNo == kHelicopter && MobileCC)
        suffix = (Main::English ? " Alt." : " 高度") + eng::formatFixed(MobileCC->transform().position().y, 1) + "m";
      // A speed of 3.5 reads 35.0km/h.
      suffix += " SPEED" + eng::formatFixed(speed * 10, 1) + "km/h";
    }
    if (isSki) {
      auto* board = skiRb ? skiRb->getComponent<eng::Rigidbody>() : nullptr;
      const float v = board ? board->velocity().magnitude() : 0.0f;
      // The board's real velocity is scaled by 3 in all: 5 m/s reads 15.0km/h.
      suffix += " SPEED" + eng::formatFixed(v * 10 * 0.3f, 1) + "km/h";
    }
    const std::string held = heldName(holdItem);
    // Money is counted in hundredths of a dollar: 150 shows as $1.5, while the yen layouts print
    // the plain 150.
    const float dollars = static_cast<float>(money) / 100;
    // Tested before isAimWeapon, so these two show their count even in the helicopter. The numbers
    // in braces index the argument list, not the order on screen: {0} is the evaluation, printed
    // last.
    if (held == "ThrowingKnife" || held == "bow") {
      const bool knife = held == "ThrowingKnife";
      line =
          english
              ? compositeFormat(knife ? "Knife{1} HP{3:f1} ${2:f1} Eval{0:f1}" : "Arrow{1} HP{3:f1} ${2:f1} Eval{0:f1}",
                                {AVGEval, m.zanKnife, dollars, hp})
              : compositeFormat(knife ? "匕首{1} HP{3:f1} {2}日元 评论{0:f1}" : "弓箭{1} HP{3:f1} {2}日元 评价{0:f1}",
                                {AVGEval, m.zanKnife, money, hp});
    } else if (held == "Wand") {
      line = english ? compositeFormat("MP{1:f1} HP{3:f1} ${2:f1} Eval{0:f1}", {AVGEval, mp, dollars, hp})
                     : compositeFormat("MP{1:f1} HP{3:f1} {2}日元 评价{0:f1}", {AVGEval, mp, money, hp});
    } else if (isAimWeapon()) {
      // Spanish is asked first and so wins if English is set too. Its layout leaves argument {0}
      // out.
      if (Main::Spanish)
        line = compositeFormat("Arma{1}/{2} HP{4:f1} ${3:f1} ", {AVGEval, reload, magazine, dollars, hp});
      else if (Main::English)
        line = compositeFormat("Gun{1}/{2} HP{4:f1} ${3:f1} Eval{0:f1}", {AVGEval, reload, magazine, dollars, hp});
      else
        line = compositeFormat("子弹{1}/{2} HP{4:f1} {3}日元 评价{0:f1}", {AVGEval, reload, magazine, money, hp});
    } else {
      line = english ? compositeFormat("HP{2:f1} Hungry{3:f1} ${1:f1} Eval{0:f1}", {AVGEval, dollars, hp, hungry})
                     : compositeFormat("HP{2:f1} 空腹{3:f1} {1}日元 评价{0:f1}", {AVGEval, money, hp, hungry});
    }
    line += suffix;
    // Two balls, one strike, no outs and three home runs add " B2S1O0 HR3".
    if (m.inBatterBox && m.pitcherNo >= 0)
      line += " B" + std::to_string(m.unfairBall) + "S" + std::to_string(m.strikeBall) + "O" +
              std::to_string(m.outCount) + " HR" + std::to_string(m.homeRun);
  }
  // The empty line is still written to the text below, which wipes what an earlier frame left
  // there.
  if (Main::vr == 1 || m.UImode >= 1) line.clear();
  status->text = line;
}

}  // namespace game
