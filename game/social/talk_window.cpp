// The talk window's buttons (group 14): praise, insult, selling or giving
// what the player holds, kiss, hug and confession, the clubs and the council,
// the account exchange, rock-paper-scissors and cancel.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/food_names.h"
#include "game/body/body_parts.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/mime.h"
#include "game/combat/time_bomb.h"
#include "game/combat/weapon.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/social/money_text.h"
#include "game/social/talk_lines.h"

namespace game {

namespace {

using Kind = CharacterType;

constexpr int kMissionPraise = 2;
constexpr int kMissionClub = 16;
// The clubNo a council member carries; the head of the council carries 100 instead, and clubOf
// turns that head into 102.
constexpr int kCouncil = 102;
constexpr int kCouncilHead = 100;
constexpr int kRefusalBelow = 1000;
constexpr float kBlockedAfterRefusal = 15;
// Put in the partner's kissTimer when a kiss or hug is accepted and when a confession starts; a
// refusal sets 15 instead.
constexpr float kBlockedAfterLove = 240;
constexpr eng::Color kYellow{1, 1, 0, 1};

void say(Character& c, const char* english, const char* chinese) { c.showTalkText(Main::English ? english : chinese); }

// A character without an animator just skips the gesture.
void trigger(Character& c, const char* name) {
  if (eng::Animator* animator = animatorOf(c)) animator->setTrigger(name);
}

// The player lets go of what it held without dropping it anywhere: the
// object now belongs to whoever took it.
void emptyHands(Character& player) {
  player.holdItem = {};
  player.isItemHave = -1;
}

// Two items bring 100; every other name, known or not, brings 50.
int priceAtTheShop(const std::string& name) { return name == "Tuna" || name == "Cauldron" ? 100 : 50; }

void sellToClerk(Main& m, Character& player, Character& clerk, eng::SceneObject& item) {
  const int price = priceAtTheShop(item.name());
  // Leaves before anything changes: a clerk with 40 facing a price of 50 keeps its money, and the
  // player keeps the item.
  if (clerk.money < price) return;
  player.playSound(m.se11);
  player.money += price;
  player.pointText(signedMoneyText("+", price), kYellow);
  // The name was read for the price above, and item is not touched after this call removes it from
  // the player.
  player.itemDelete();
  trigger(clerk, "Greet");
  clerk.money -= price;
  clerk.LookAtNow(player.no);
  say(clerk, "Thank you!\nI buy it", "谢谢\n买下了");
}

// A bomb or mine changes hands armed.
void armOnHandOver(eng::SceneObject& item) {
  const std::string& name = item.name();
  if (name == "TimeBomb" || name == "BigTimeBomb") {
    // An object with the right name but no such component is handed over unchanged.
    if (auto* bomb = item.getComponent<TimeBomb>()) bomb->trigger = true;
  } else if (name == "Mine" || name == "BigMine") {
    if (auto* mine = item.getComponent<Mime>()) mine->trigger = true;
  }
}

// A handed gun the player was aiming: the partner takes its muzzle and rounds.
void takeAimedGun(Character& player, Character& partner, eng::SceneObject& item) {
  if (!Main::isGunUse) return;
  player.AimWeaponOff();
  // Without a child called "gunFire" the partner keeps the muzzle it had; the rounds below are
  // copied either way.
  if (eng::Transform* muzzle = item.transform().find("gunFire")) partner.gunfire = &muzzle->gameObject();
  if (const auto* ammunition = item.getComponent<weapon>()) {
    partner.reload = ammunition->bullets;
    partner.magazine = ammunition->magazine;
  }
}

// Strength of a reaction for sendEval, where the sign decides between joy and sadness: callers
// double it for a wished gift or chocolate and negate it for an insult.
int reaction(int low, int high) { return eng::gameRandom().range(low, high); }

// What the partner does with a gift it takes in the right hand.
void takeInHand(Character& player, Character& partner, eng::SceneObject& item) {
  partner.holdItem = &item;
  partner.itemEquipRightHand(&item);
  // Has to be copied before emptyHands, which sets the player's value to -1.
  partner.isItemHave = player.isItemHave;
  const std::string& name = item.name();
  const bool wishes = partner.wantAny != -1;
  // The wished food pays double, so a draw of 30 becomes 60, and the wish is cleared. This path
  // returns before the talkTimer line at the end.
  if (wishes && name == foodObjectName(partner.wantAny)) {
    say(partner, "Thank you!\nI believe you", "谢谢你，我相信你。");
    partner.sendEval0(player.no, static_cast<float>(2 * reaction(20, 49)));
    partner.wantAny = -1;
    emptyHands(player);
    return;
  }
  if (name == "choco") {
    emptyHands(player);
    // The reaction's reply line and the crowd's notice (which reaches the
    // partner too) come first, so the thanks for the chocolate is what
    // stays in the balloon.
    partner.sendEval(player.no, static_cast<float>(2 * reaction(20, 49)));
    player.wow(true);
    std::string line = player.getLname(player.no);
    line += Main::English ? "\nchoco!\nThanks!" : "\n巧克力\n谢谢!";
    partner.showTalkText(line);
    return;
  }
  // Reached by gifts that are neither the wished food nor chocolate; it does nothing unless a gun
  // is in use.
  takeAimedGun(player, partner, item);
  partner.LookAtNow(player.no);
  if (name == "cart") {
    say(partner, "This is heavy", "好重啊");
  } else if (name == "bag" && partner.type >= 1 && partner.type <= 5) {
    say(partner, "You don't\n need a\n textbook?", "没有教科书也可以吗?？");
  } else if (!wishes) {
    say(partner, "Thank you!", "谢谢");
    // Only a partner without an open wish eats at once, and only when hungry is above 50; at
    // exactly 50 it just says thanks and keeps the food in hand.
    if (player.isFoods(partner.holdItem) && partner.hungry > 50) {
      partner.sendEval(player.no, static_cast<float>(reaction(20, 49)));
      partner.startRoutine(partner.eatFood().named("eatFood"));
    }
  } else {
    // The gift is kept but the wish stays open: the partner names the food it wanted, and wantAny
    // is left as it was for a later gift.
    std::string line = foodObjectName(partner.wantAny);
    line += Main::English ? "\nquite unlike" : "不一样";
    partner.showTalkText(line);
  }
  // Leaves the talk a short time to run, since stopTaklingEachOther is called once talkTimer has
  // run out.
  partner.talkTimer = 1;
  emptyHands(player);
}

// False when the partner turns the gift down: the conversation and the
// window stay.
bool give(Main& m, Character& player, Character& partner, eng::SceneObject& item) {
  player.playSound(m.se22);
  // Only a negative opinion of the player refuses; 0 still accepts. The hand-over sound has
  // already played by then.
  if (rosterRowValue(partner.reputation, player.no) < 0) {
    say(partner, "Not for me", "不是给我的");
    return false;
  }
  // Comes after the refusal, so a bomb that is turned down stays unarmed in the player's hands.
  armOnHandOver(item);
  const std::string& name = item.name();
  // Ears and hats are worn only while that place is free (0). A second hat fails this test,
  // matches no later name and ends up in the right hand through takeInHand.
  if (Main::isNekoMimi(name) && partner.nekoMimi == 0) {
    partner.AcceEquip(&item);
    partner.nekoMimi = Main::nekoMimiNo(name);
  } else if (m.isHat(name) && partner.hatNo == 0) {
    partner.AcceEquip(&item);
    partner.hatNo = m.hatNo(name);
  } else if (name == "scarf") {
    partner.AcceEquip(&item);
  } else if (name == "Cat" || name == "Bunny" || name == "Bear") {
    partner.itemEquipTorso(&item);
  } else {
    takeInHand(player, partner, item);
    // takeInHand empties the player's hands and picks the reaction itself, so the shared ending
    // below is for worn gifts only.
    return true;
  }
  emptyHands(player);
  partner.sendEval(player.no, static_cast<float>(reaction(15, 34)));
  return true;
}

// Kiss or hug: refused below a draw of 1000, which ends the talk.
bool refusedCloseness(Character& player, Character& partner, bool hugging) {
  // A draw of 999 refuses and 1000 accepts, so about one request in ten is refused. On acceptance
  // the caller starts the kiss or hug.
  if (eng::gameRandom().range(0, 9999) >= kRefusalBelow) {
    partner.kissTimer = kBlockedAfterLove;
    return false;
  }
  partner.kissTimer = kBlockedAfterRefusal;
  partner.lastCommunicateNo = -1;
  partner.timer2 = 0;
  // Must run while the player's isCommunicate is still set: leaveConversation does nothing for a
  // side whose flag is already cleared.
  player.stopTaklingEachOther();
  // Said once the talk is over, which empties the balloon.
  if (Main::English)
    partner.showTalkText("kiss\nJust a moment");
  else if (hugging)
    partner.showTalkText("接吻\n等一下");
  else
    partner.showTalkText(partner.sex == 1 ? "等一下" : "喂，稍等一下");
  return true;
}

// The club the partner stands for: 102 the council, a club 1-9 it leads, 0 none.
int clubOf(const Main& m, const Character& partner) {
  // Heading the council counts before leading a club. Among clubs the search runs from 9 down to
  // 1, so a partner leading both 3 and 7 stands for 7.
  if (partner.clubNo == kCouncilHead) return kCouncil;
  for (int i = 9; i >= 1; --i)
    if (m.leaders[static_cast<std::size_t>(i)] == partner.no) return i;
  return 0;
}

std::string clubName(const Character& c, int club) {
  const auto& names = Main::English ? c.clubNameE : c.clubNameJ;
  // A number outside the name table gives an empty name instead of reading past its end.
  return club >= 0 && club < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(club)] : std::string();
}

// "<name> joined tennis club", "<name> quit tennis club" (Chinese: name, "和", club, what happened).
std::string clubNews(const Main& m, const Character& player, int club, bool joined) {
  std::string news = m.getName(player.no);
  if (Main::English) {
    news += joined ? " joined " : " quit ";
    news += clubName(player, club);
    news += " club";
  } else {
    news += "和";
    news += clubName(player, club);
    news += joined ? "加入俱乐部" : "退出俱乐部";
  }
  return news;
}

void joinOrQuit(Main& m, Character& player, Character& partner) {
  const int club = clubOf(m, partner);
  // The same button joins or quits, depending on whether the player's clubNo already equals what
  // the partner stands for.
  if (club == kCouncil && player.clubNo == kCouncil) {
    say(partner, "Bye", "拜");
    player.showMessage(m.getName(player.no) + (Main::English ? " quit Council" : "退出了学生会"));
    player.clubNo = 0;
    player.isArmBand = false;
    // Quitting hides the arm band's renderer; joining puts the band on again through wearArmBand.
    setRendererEnabled(player.armBand, false);
  } else if (club == kCouncil) {
    m.SetMissionComplete(kMissionClub);
    player.clubNo = kCouncil;
    say(partner, "Welcome!", "欢迎");
    player.showMessage(m.getName(player.no) + (Main::English ? " joined Council" : "加入了学生会"));
    player.isArmBand = true;
    wearArmBand(player, &player.gameObject());
  } else if (club != 0 && player.clubNo == club) {
    say(partner, "Bye", "拜");
    player.showMessage(clubNews(m, player, club, false));
    player.clubNo = 0;
  } else if (club != 0) {
    // Joining overwrites clubNo, so the player belongs to one club, or the council, at a time.
    m.SetMissionComplete(kMissionClub);
    player.clubNo = club;
    say(partner, "Welcome!", "欢迎");
    player.showMessage(clubNews(m, player, club, true));
  }
  // Runs for every outcome: with a partner who stands for no club, both still greet and the state
  // is saved, but membership is unchanged.
  trigger(partner, "Greet2");
  trigger(player, "Greet");
  m.envSave();
}

struct Hand {
  const char* pose;
  const char* english;
  const char* chinese;
  int hand;  // 0 rock, 1 scissors, 2 paper
};
// Ordered by button, 9 rock, 10 paper, 11 scissors, which differs from the order of the hand
// codes. Reordering the entries would show and score the wrong hand.
constexpr Hand kHands[] = {
    {"JankenGu", "Rock", "摇动", 0}, {"JankenPa", "Paper", "布", 2}, {"JankenChoki", "Scissors", "剪刀", 1}};

}  // namespace

// Handles one button press. Most cases fall through to the shared closing lines at the end; a
// missing partner or a refused gift returns before them.
void Main::talkWindowButtonClick(int b) {
  Character* player = rosterCharacter(playerNo);
  Character* partner = player ? rosterCharacter(player->talkingNo) : nullptr;
  // Hidden before the checks, so the window closes even when the player or partner can't be found.
  setActiveIfChanged(talkWindow, false);
  if (!player || !partner) {
    eng::logWarning("talk window: button " + std::to_string(b) + " without a talk partner; closed");
    if (player) player->isCommunicate = false;
    return;
  }
  // The partner's hand is settled before the player's pose and handed to jankenResult below; for
  // other buttons the 0 is not used.
  const int partnerHand = b >= 9 && b <= 11 ? jankenPose(partner->no) : 0;
  // Button 3 is left out because sellToClerk and give play their own sounds.
  if (b != 3 && !(b >= 9 && b <= 11)) player->playSound(se22);
  switch (b) {
    case 1:
      player->showTalkText(drawTalkLine(*player, TalkLines::praise, player->sex));
      SetMissionComplete(kMissionPraise);
      partner->sendEval(player->no, static_cast<float>(reaction(15, 34)));
      break;
    case 2:
      player->showTalkText(drawTalkLine(*player, TalkLines::insult, player->sex));
      // A draw of 9 becomes -9: sendEval lowers the partner's emotion by 9, shows a hurt line and
      // passes -9 to setReputation in both directions.
      partner->sendEval(player->no, static_cast<float>(-reaction(5, 14)));
      break;
    case 3:
      if (eng::SceneObject* item = player->holdItem.get()) {
        if (partner->isKind(Kind::clerk)) {
          sellToClerk(*this, *player, *partner, *item);
        } else if (!partner->holdItem && !give(*this, *player, *partner, *item)) {
          // Skips the closing lines, so isCommunicate stays set and the conversation goes on after
          // a refused gift.
          return;
        }
      }
      break;
    case 4:
      if (!refusedCloseness(*player, *partner, false)) player->startRoutine(player->kiss(partner->no).named("kiss"));
      break;
    case 5:
      joinOrQuit(*this, *player, *partner);
      break;
    case 6:
      player->startRoutine(player->GetEmail(partner->no).named("GetEmail"));
      break;
    case 7:
      // Set as the confession starts, whatever comes of it.
      partner->kissTimer = kBlockedAfterLove;
      player->startRoutine(player->LoveYou(partner->no).named("LoveYou"));
      break;
    case 8:
      partner->lastCommunicateNo = -1;
      partner->timer2 = 5;
      player->lastCommunicateNo = -1;
      player->timer2 = 0;
      // Called before the closing lines clear isCommunicate, because both sides are released only
      // while their flags are set.
      player->stopTaklingEachOther();
      partner->talkTimer = 1;
      break;
    case 9:
    case 10:
    case 11: {
      // Button 10 reads entry 1: the JankenPa pose, "Paper" and hand code 2.
      const Hand& hand = kHands[b - 9];
      if (eng::Animator* animator = animatorOf(*player)) animator->crossFade(hand.pose, 0);
      say(*player, hand.english, hand.chinese);
      // Started on Main rather than on the player, unlike the kiss, hug and confession routines.
      startRoutine(jankenResult(player->no, hand.hand, partner->no, partnerHand).named("jankenResult"));
      break;
    }
    case 12:
      if (!refusedCloseness(*player, *partner, true)) player->startRoutine(player->hug(partner->no).named("hug"));
      break;
    default:
      eng::logWarning("talk window: no button " + std::to_string(b));
      break;
  }
  setActiveIfChanged(PanelImage, false);
  player->isCommunicate = false;
}

}  // namespace game
