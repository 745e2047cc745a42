// The four ways a hit reaches a character, and the marks of a visible attacker.
#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "game/body/body_parts.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/hit_effects.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

using Kind = CharacterType;
using st = Character::st;

// The factors multiply. A hit of 20 on "Torso" through getDamage3 becomes 20 x 1.3 x 1.5 = 39 with
// the push doubled; on "Head" it becomes 20 x 1.3 x 2 = 52 with the push unchanged.
constexpr float kHeadFactor = 2;
constexpr float kTrunkFactor = 1.5f;
constexpr float kTrunkPushFactor = 2;
constexpr float kHitFactor = 1.3f;
// The guard times are written to timer3 when a hit is accepted; while timer3 is above 0, later
// hits are dropped.
constexpr float kGuardSeconds2 = 0.4f;
constexpr float kGuardSeconds3 = 0.5f;
constexpr float kGuardSecondsBlast = 0.2f;
constexpr int kZombieKillMission = 6;
const eng::Color kHitColour = eng::Color::red();

// A case-sensitive substring search: a longer bone name counts when "Head" or "Neck" stands
// anywhere in it.
bool isHeadPart(const std::string& parts) {
  return parts.find("Head") != std::string::npos || parts.find("Neck") != std::string::npos;
}
bool isTrunkPart(const std::string& parts) {
  for (const char* trunk : {"Torso", "Hips", "Spine", "HipMaster"})
    if (parts.find(trunk) != std::string::npos) return true;
  return false;
}

// Damage and push scaled by the class of the part hit (head first, then trunk).
void applyPartFactor(const std::string& parts, float& damage, float& push) {
  // A name holding both kinds of word counts as head; an arm or a leg leaves both values as they
  // are.
  if (isHeadPart(parts)) {
    damage *= kHeadFactor;
  } else if (isTrunkPart(parts)) {
    damage *= kTrunkFactor;
    push *= kTrunkPushFactor;
  }
}

bool inRange(int type, int low, int high) { return type >= low && type <= high; }

// The character a roster number names, when it is there and alive; otherwise
// none (an attacker that is not counts as no attacker).
Character* livingCharacter(int no2) {
  Character* c = Main::rosterCharacter(no2);
  return c && !c->isDead ? c : nullptr;
}
bool isPlayer(const Character* c) { return c && c->no == c->playerNo; }
int numberOf(const Character* c) { return c ? c->no : -1; }

// The result may still be none, so callers test it before use.
Main* managerFor(Character& c) { return c.main ? c.main.get() : managerOf(c); }
bool zombieMode(Character& c) {
  Main* m = managerFor(c);
  return m && m->isZombie;
}

void fireTrigger(Character& c, const char* trigger) {
  if (eng::Animator* animator = animatorOf(c)) animator->setTrigger(trigger);
}

void say(Character& c, const char* english, const char* chinese) { c.showTalkText(inLanguage(english, chinese)); }

void showDamage(Character& c, float damage) {
  std::string text = "-";  // appended, not "-" + ...: g++ 12 misreads that as an overlapping copy
  text += eng::formatFloat(damage);
  text += "hp";
  c.pointText(text, kHitColour);
}

// The player attacked a living person (or a corpse): a visible attack, which
// zombie mode forgives at once.
void markPlayerAttack(Character& player) {
  player.nowMurder = true;
  if (zombieMode(player)) player.clearMurderNo(player.no);
}

// Leaves a running routine alone; callers that must end it use stopActivity first.
void restart(Character& c, int state) {
  c.state = state;
  c.newGoal();
}

void stopActivity(Character& c) {
  if (c.routine) c.routine.stop();
}

void wakeUp(Character& c) {
  c.restoreRagDoll(c.no, true, true);
  c.sleep = false;
}

// Without a manager the sound is skipped but the burst still appears.
void blood(Character& c, eng::Vector3 pos, bool logged) {
  if (logged) eng::logMessage("blood effect");
  if (Main* m = managerFor(c)) c.playSound(m->se6);
  bloodBurst(c, pos, eng::Quaternion::identity());
}

// A guard hit calls the others. `reasonViolence` also records the capture
// reason 0; `strict` starts its own pursuit only for a new attacker.
void callReinforcements(Character& guard, Character* attacker, bool strict, bool reasonViolence) {
  const int a = numberOf(attacker);
  const bool chasing = guard.state == static_cast<int>(st::gotoCapture);
  // With `strict`, a guard whose murderNo is already 2 does not start again when 2 hits it,
  // whatever its state. Without `strict`, that guard is sent off again unless it is already in
  // gotoCapture, and a hit with no known attacker does not disturb a chase under way.
  if (strict ? guard.murderNo != a : ((attacker && guard.murderNo != a) || !chasing)) {
    stopActivity(guard);
    guard.murderNo = a;
    restart(guard, static_cast<int>(st::gotoCapture));
  }
  // With no attacker to name, the other guards are not called.
  if (!attacker) return;
  say(guard, "Send reinforcements", "请求支援");
  if (Character* player = Main::rosterCharacter(guard.playerNo)) {
    const std::string number = std::to_string(guard.no);
    player->showMessage(Main::English ? "Sakura(#" + number + "):Send reinforcements"
                                      : "Sakura(#" + number + ")更多支持请求");
  }
  for (const eng::Ref<Character>& ref : Main::chcc) {
    Character* other = ref.get();
    if (!other || other == &guard || !other->isKind(Kind::guard) || other->isDead || other->isExit) continue;
    // A guard already after the same attacker keeps its routine; a restart would break off the
    // chase under way.
    if (other->murderNo == a && other->state == static_cast<int>(st::gotoCapture)) continue;
    stopActivity(*other);
    other->reportNo = guard.no;
    other->murderNo = a;
    if (reasonViolence) other->captureReason = 0;
    other->state = static_cast<int>(st::gotoCapture);
    // The old goal is emptied and the attacker's number set before newGoal() runs, so nothing of
    // the former target is left when it starts.
    other->goal = {};
    other->goalNo = a;
    other->newGoal();
    say(*other, "roger", "了解");
  }
}

// A person who survives a melee hit fights back, runs or calls for help.
void reactToHit(Character& c, Character* attacker) {
  const int a = numberOf(attacker);
  const int k = c.type;
  // Fighting is tested first, so clubNo 100 or 110 wins over the type: a type 40 with clubNo 100
  // strikes back, while other characters of type 40 run. Type 0 fights with sex 1, or by its
  // clubNo.
  const bool fights = inRange(k, 1, 5) || k == 46 || k == 48 || (k == 0 && c.sex == 1) || c.clubNo == 100 ||
                      c.clubNo == 110;
  if (fights) {
    // Already chasing this attacker, so the routine under way is kept.
    if (c.state == static_cast<int>(st::gotoCapture) && c.murderNo == a) return;
    stopActivity(c);
    c.murderNo = a;
    restart(c, static_cast<int>(st::gotoCapture));
  } else if (inRange(k, 40, 44) || k == 47) {
    if (c.state != static_cast<int>(st::escape2)) restart(c, static_cast<int>(st::escape2));
  } else if (k == static_cast<int>(Kind::guard)) {
    callReinforcements(c, attacker, false, true);
  } else if (attacker) {
    // `escape` is entered with murderNo naming the one to flee from; without an attacker the last
    // branch uses `escape2` and leaves murderNo alone.
    if (c.state == static_cast<int>(st::escape)) return;
    stopActivity(c);
    c.murderNo = a;
    restart(c, static_cast<int>(st::escape));
  } else if (c.state != static_cast<int>(st::escape) && c.state != static_cast<int>(st::escape2)) {
    restart(c, static_cast<int>(st::escape2));
  }
}

// A person who survives an armed character's or a guard's shot.
void reactToShot(Character& c, Character* attacker) {
  const int a = numberOf(attacker);
  const int k = c.type;
  // Types 1-5 are not listed here as they are in reactToHit, so this branch does not send them
  // after the shooter.
  if (k == 46 || k == 48 || (k == 0 && c.sex == 1)) {
    if (c.murderNo == a) return;
    c.murderNo = a;
    restart(c, static_cast<int>(st::gotoCapture));
  } else if (inRange(k, 40, 44) || k == 47) {
    if (c.state != static_cast<int>(st::escape2)) restart(c, static_cast<int>(st::escape2));
  } else if (k == static_cast<int>(Kind::guard)) {
    callReinforcements(c, attacker, true, false);
  } else if (c.state != static_cast<int>(st::escape)) {
    stopActivity(c);
    c.murderNo = a;
    restart(c, static_cast<int>(st::escape));
  }
}

// The player's zombie kill counted, with the missions it completes.
void countZombieKill(Character& player) {
  ++player.zombieKillCount;
  Main* m = managerFor(player);
  if (!m) return;
  // Passed thresholds stay passed: the 100th kill reports missions 7, 8 and 6, and so does the
  // 101st. SetMissionComplete is therefore called again and again for the same number.
  const int count = ++m->env1.zombieKillerCount;
  if (count > 9) m->SetMissionComplete(7);
  if (count > 99) m->SetMissionComplete(8);
  if (count > 199) m->SetMissionComplete(9);
  m->SetMissionComplete(kZombieKillMission);
}

// A severed head of a plain zombie, `height` above it with its rotation.
void severHead(Character& zombie, float height) {
  // Cleared even when there is no manager to supply the template, because zombieSurvivesHit reads
  // a missing head as death.
  zombie.existHead = false;
  if (Main* m = managerFor(zombie))
    instantiateNamed(m->zomHead, zombie.transform().position() + eng::Vector3::up() * height,
                     zombie.transform().rotation());
}

// The coin a far shot or a blast knocks out of a spawned zombie.
void dropZombieCoin(Character& zombie) {
  if (!zombie.isKind(Kind::zombie) && !zombie.isKind(Kind::zombieGirl)) return;
  Main* m = managerFor(zombie);
  if (!m) return;
  // Money of 100 gives a coin worth 10 to 20, or 20 to 40 from a zombieGirl. The zombie's own
  // money is not reduced.
  const float share = static_cast<float>(zombie.money) * eng::gameRandom().range(0.1f, 0.2f) *
                      (zombie.isKind(Kind::zombieGirl) ? 2.0f : 1.0f);
  m->dropCoin(share, zombie.transform().position());
}

// Does nothing for anyone but the player, so the damage methods can call it without asking who
// died.
void gameOverFor(Character& victim) {
  if (victim.no != victim.playerNo) return;
  Main::isGameOver = true;
  victim.GameOver0();
}

// "Killed" over the victim, its death, and the killer's mood up.
void killed(Character& victim, Character* attacker, eng::Vector3 forward, float push) {
  victim.hp = 0;
  victim.pointText("Killed", kHitColour);
  victim.kill(forward, push, 0);
  if (attacker) attacker->emotion += 10;
}

// The victim's opinion of an attacker of kind 0-5 falls with the damage.
void resentAttacker(Character& victim, Character* attacker, float damage) {
  // The loss is a quarter of the damage but at least 2: a hit of 40 costs 10 points, a hit of 4
  // costs 2.
  if (attacker && inRange(attacker->type, 0, 5))
    victim.setReputation2(victim.no, attacker->no, -std::max(damage * 0.25f, 2.0f));
}

// A person survives a hit: hp down, the damage shown (a hit of 0 only when
// `showZero`), the hurt animation, the attacker's mood up, "Ouch!".
void personSurvives(Character& c, Character* attacker, float damage, bool showZero) {
  c.hp -= damage;
  if (damage > 0 || showZero) showDamage(c, damage);
  fireTrigger(c, "damage");
  if (attacker) attacker->emotion += 3;
  say(c, "Ouch!", "痛!");
}

// A zombie takes a hit: the groan, a plain zombie's head off when hit on the
// head (`headHeight` above it), hp and mood down. True when it survives,
// having shown the damage and begun to crawl.
bool zombieSurvivesHit(Character& zombie, Character* attacker, float damage, bool headHit, float headHeight) {
  if (Main* m = managerFor(zombie)) zombie.playSound(m->se5);
  if (zombie.isKind(Kind::zombie) && zombie.existHead && headHit) severHead(zombie, headHeight);
  zombie.hp -= damage;
  zombie.emotion -= 30;
  // Losing the head is fatal whatever hp is left: a plain zombie with 100 hp, hit for 10 on the
  // head, still dies. On false the caller pays the rewards and calls killed().
  if (zombie.hp <= 0 || !zombie.existHead) return false;
  showDamage(zombie, damage);
  // Asked before isCrouch is set below, so the hurt animation plays for a zombie that was upright
  // and not for one already crawling.
  if (!zombie.isCrouch) fireTrigger(zombie, "damage");
  if (attacker) attacker->emotion += 3;
  zombie.isCrouch = true;
  if (eng::Animator* animator = animatorOf(zombie)) {
    animator->setBool("ZomCrawl", true);
    animator->setBool("ZomWalk", false);
  }
  return true;
}

// A person's share of money taken by the killer: the victim always loses it.
void takeShare(Character& victim, Character* attacker) {
  const float share = static_cast<float>(victim.money) * eng::gameRandom().range(0.05f, 0.1f);
  // Both sides are cut to whole numbers: with money 1000 and a share of 73.5, the victim keeps 926
  // and the attacker gets 73.
  victim.money = static_cast<int>(static_cast<float>(victim.money) - share);
  if (attacker) attacker->money += static_cast<int>(share);
}

void countPersonKill(Character& victim, Character* attacker) {
  // Counted whoever the killer is, even none; the second count needs the player as killer and
  // zombie mode off.
  if (inRange(victim.type, 1, 5)) ++Main::teacherKillCount;
  if (isPlayer(attacker) && !zombieMode(victim)) ++Main::humanKillerCount;
}

}  // namespace

// The close hit, with the widest consequences: loot, reputation, marks on the player and a
// reaction by kind. It deals in turn with the guard time, fallen bodies, non-humans, the TeddyBear
// case and then living people. The earlier stages return, so the later ones can rely on those
// cases being ruled out.
void Character::getDamage2(int no2, std::string parts, eng::Vector3 pos, eng::Vector3 forward, float attackpower,
                           float damage) {
  if (isExit || timer3 > 0) return;
  timer3 = kGuardSeconds2;
  Main* m = managerFor(*this);
  // Without a manager the gate counts as open. A closed gate stops the blood for all kinds, but
  // zeroes the damage just for types 0-4.
  const bool gateOpen = !m || m->caniOS();
  // A zeroed hit still runs on. Past the branch for fallen bodies hp is above 0, so 0 cannot kill
  // a person, yet the victim still reacts.
  if (!gateOpen && inRange(type, 0, 4)) damage = 0;
  if (Main::BloodOk && gateOpen) blood(*this, pos, true);
  Character* attacker = livingCharacter(no2);
  Character* player = isPlayer(attacker) ? attacker : nullptr;
  const bool head = isHeadPart(parts);

  if (isDead || isRagDoll || hp <= 0) {
    if (player) player->emotion += 1;
    if (!isNoRagDoll) pushBones(*this, forward * attackpower + eng::Vector3::up() * attackpower);
    if (player && !isHumanKind(type)) {
      player->clearMurderNo(player->no);
      player->nowMurder = player->nowSwing = false;
    } else if (player) {
      markPlayerAttack(*player);
    }
    if (isKind(Kind::zombie) && existHead && head) {
      // Cleared before the routine starts, so a second hit on the same corpse's head does not
      // start it again.
      existHead = false;
      startRoutine(makeHeadAndNoHead().named("makeHeadAndNoHead"));
    }
    return;
  }
  damage *= kHitFactor;

  // The part factor is not applied in this branch: 20 on the trunk costs a zombie 26 hp here but
  // 39 in getDamage2b. The part still matters for a plain zombie's head.
  if (!isHumanKind(type)) {
    if (player) {
      player->clearMurderNo(player->no);
      player->freeze = false;
      player->nowMurder = player->nowSwing = false;
      // Striking a zombie switches zombie mode on, and while it lasts markPlayerAttack forgives
      // attacks on people at once.
      if (m) m->isZombie = true;
    }
    // `damage` already carries the factor 1.3 here; a value of 60 passes on 1.
    if (attacker && inRange(attacker->type, 0, 5) && m) m->setAllReputation(attacker->no, damage / 60);
    if (zombieSurvivesHit(*this, attacker, damage, head, 2)) return;
    if (player) {
      countZombieKill(*player);
      // The zombie's goal, when it names a living character other than number 2, gives its thanks
      // for the rescue.
      if (goalNo != 2)
        if (Character* saved = livingCharacter(goalNo)) saved->startRoutine(saved->ThankYou(goalNo));
    }
    if (attacker) {
      // Money of 100 gives a loot of 20 to 40, three times that from a zombieGirl. Of a loot of 40
      // the player is paid 12 at once and a coin of 40 is dropped; any other attacker gets the 40
      // and the zombie's money falls by it.
      const float loot = static_cast<float>(money) * eng::gameRandom().range(0.2f, 0.4f) *
                         (isKind(Kind::zombieGirl) ? 3.0f : 1.0f);
      if (player) {
        player->money += static_cast<int>(loot * 0.3f);
        if (m) m->dropCoin(loot, transform().position());
      } else {
        attacker->money += static_cast<int>(loot);
        money = static_cast<int>(static_cast<float>(money) - loot);
      }
    }
    killed(*this, attacker, forward, attackpower);
    gameOverFor(*this);
    if (player && m) m->webApiInc("AllZomKilled", 1);
    return;
  }

  // With the TeddyBear in hand the hit skips part factors, loot, opinion and kill counts, and
  // killed() gets no attacker, so the player's mood does not rise. The player is marked if the
  // victim dies; a survivor just runs.
  if (player && player->holdItem && player->holdItem->name() == "TeddyBear") {
    killedVoice(*this);
    hp -= damage;
    if (hp <= 0) {
      killed(*this, nullptr, forward, attackpower);
      markPlayerAttack(*player);
      return;
    }
    if (sleep) wakeUp(*this);
    say(*this, "Ouch!", "痛!");
    if (state != static_cast<int>(st::escape2)) restart(*this, static_cast<int>(st::escape2));
    return;
  }

  float push = attackpower;
  // Scaled before the opinion and the death test, so both work with the factored damage.
  applyPartFactor(parts, damage, push);
  killedVoice(*this);
  if (player) markPlayerAttack(*player);
  emotion -= 30;
  resentAttacker(*this, attacker, damage);
  if (damage >= hp) {
    takeShare(*this, attacker);
    killed(*this, attacker, forward, push);
    if (no == playerNo) {
      Player();
      gameOverFor(*this);
    }
    countPersonKill(*this, attacker);
    return;
  }
  if (sleep) wakeUp(*this);
  personSurvives(*this, attacker, damage, false);
  reactToHit(*this, attacker);
}

// The far shot. It asks no gate, marks no visible attack, takes no share of a person's money and
// leaves opinions alone; a surviving person flees through escape2 whoever fired. Kills of people
// still count through countPersonKill, as in getDamage2.
void Character::getDamage2b(int no2, std::string parts, eng::Vector3 pos, eng::Vector3 forward, float attackpower,
                            float damage) {
  if (isExit || timer3 > 0) return;
  timer3 = kGuardSeconds2;
  if (Main::BloodOk) blood(*this, pos, false);
  Character* attacker = livingCharacter(no2);
  Character* player = isPlayer(attacker) ? attacker : nullptr;
  if (isDead || isRagDoll) {
    if (player) player->emotion += 1;
    pushBones(*this, forward * attackpower + eng::Vector3::up() * attackpower);
    return;
  }
  float push = attackpower;
  damage *= kHitFactor;
  applyPartFactor(parts, damage, push);

  if (!isHumanKind(type)) {
    if (zombieSurvivesHit(*this, attacker, damage, isHeadPart(parts), 1)) return;
    if (player) {
      countZombieKill(*player);
      dropZombieCoin(*this);
    }
    killed(*this, attacker, forward, push);
    gameOverFor(*this);
    return;
  }

  killedVoice(*this);
  emotion -= 30;
  if (damage >= hp) {
    killed(*this, attacker, forward, push);
    gameOverFor(*this);
    countPersonKill(*this, attacker);
    return;
  }
  if (sleep) wakeUp(*this);
  personSurvives(*this, attacker, damage, true);
  if (state != static_cast<int>(st::escape2)) restart(*this, static_cast<int>(st::escape2));
}

// Works like getDamage2b with a longer guard time, but the shooter is paid and surviving people
// answer through reactToShot. A dead or absent shooter still does the damage, with no one
// credited.
void Character::getDamage3(int no2, std::string parts, eng::Vector3 pos, eng::Vector3 forward, int attackpower,
                           float damage) {
  if (isExit || timer3 > 0) return;
  timer3 = kGuardSeconds3;
  if (Main::BloodOk) blood(*this, pos, false);
  // Only a living character in the roster is paid or moved by the shot.
  Character* attacker = livingCharacter(no2);
  float push = static_cast<float>(attackpower);
  if (isDead || isRagDoll) {
    if (isPlayer(attacker)) attacker->emotion += 1;
    pushBones(*this, forward * push + eng::Vector3::up() * push);
    return;
  }
  damage *= kHitFactor;
  applyPartFactor(parts, damage, push);
  // The shooter's 90 % of a zombie's money, or 10 % of a person's.
  const auto payShooter = [this, attacker](float part) {
    // `paid` is worked out before the money shrinks: 1000 at 0.1 pays 100 and leaves 900. With no
    // attacker the victim's money still goes down.
    const int paid = static_cast<int>(static_cast<float>(money) * part);
    money = static_cast<int>(static_cast<float>(money) * (1 - part));
    if (attacker) attacker->money += paid;
  };

  if (!isHumanKind(type)) {
    if (zombieSurvivesHit(*this, attacker, damage, isHeadPart(parts), 1)) return;
    if (attacker) payShooter(0.9f);
    killed(*this, attacker, forward, push);
    if (attacker && !isPlayer(attacker)) fireTrigger(*attacker, "Joy");
    gameOverFor(*this);
    return;
  }

  killedVoice(*this);
  emotion -= 30;
  resentAttacker(*this, attacker, damage);
  if (damage >= hp) {
    payShooter(0.1f);
    killed(*this, attacker, forward, push);
    gameOverFor(*this);
    return;
  }
  wakeUp(*this);
  personSurvives(*this, attacker, damage, true);
  reactToShot(*this, attacker);
}

// The blast's hit. No part or hit factor applies: 150 leaves a character of 200 hp with 50 and
// kills one of 150. A survivor gets no number, animation or reaction, and fallen bodies are turned
// away, since blast() throws the dead itself.
void Character::getDamage(int no2, std::string, eng::Vector3, eng::Vector3 forward, int attackpower, float damage) {
  if (isExit || timer3 > 0 || isDead || isRagDoll) return;
  timer3 = kGuardSecondsBlast;
  hp -= damage;
  if (hp > 0) return;
  if (isPlayer(livingCharacter(no2))) dropZombieCoin(*this);
  killedVoice(*this);
  hp = 0;
  kill(forward, static_cast<float>(attackpower), 0);
  gameOverFor(*this);
  if (inRange(type, 1, 5)) ++Main::teacherKillCount;
}

namespace {

// `flag` (nowMurder or nowSwing) set for 1 s; zombie mode clears both instead.
void markForASecond(Character& c, bool& flag) {
  if (zombieMode(c)) {
    // Leaving here also means that no reset is scheduled.
    c.nowMurder = c.nowSwing = false;
    return;
  }
  flag = true;
  c.invoke("resetMurderSwingFlag", 1);
}

}  // namespace

void Character::setNowMurder() { markForASecond(*this, nowMurder); }

void Character::setNowSwing() { markForASecond(*this, nowSwing); }

// `parts` is taken by value because the routine runs on over several frames, when a caller's
// string could be gone. `freeze` is set at the start and not lifted here, as the motion ends in
// the character's death.
eng::Routine Character::damageMotion(std::string parts) {
  freeze = true;
  fireTrigger(*this, "damage");
  // At least one frame passes before the first test. Asked at once, isAnime could still answer no
  // to the trigger just set and end the wait too early.
  do {
    co_await eng::nextFrame();
  } while (isAnime("damage"));
  splash(parts);
  kill(transform().forward(), 10, 0);
}

}  // namespace game
