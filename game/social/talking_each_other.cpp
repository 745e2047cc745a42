// How a conversation ends on each side, and the reaction of one side to what
// the other said.
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/social/talk_lines.h"

namespace game {

namespace {

using st = Character::st;

bool holds(const Character& c, const char* a, const char* b) {
  const eng::SceneObject* held = c.holdItem.get();
  if (!held) return false;
  const std::string name = withoutClone(held->name());
  return name == a || name == b;
}

// A customer holding a barber or clothes ticket goes back to that errand.
void resumeTicketErrand(Character& c) {
  st errand;
  if (holds(c, "HairTicket", "HairUndoTicket"))
    errand = st::barber;
  else if (holds(c, "ClothTicket", "ClothUndoTicket"))
    errand = st::clothes;
  else
    return;
  if (c.state == static_cast<int>(errand)) return;
  c.state = static_cast<int>(errand);
  c.newGoal();
}

// `ownCall`: the character's own stopTalking(), which also puts its talk
// panel away and gives the player back its controller.
void leaveConversation(Character& c, bool ownCall) {
  if (ownCall) setActiveIfChanged(c.PanelImage, false);
  if (!c.isCommunicate) return;
  // A state given while talking (a new activity whose newGoal ends the talk)
  // is kept; only a character still talking gets the pushed state back.
  const bool stillTalking = c.state == static_cast<int>(st::talking);
  const int stateNow = c.state;
  c.popTalk();
  if (!stillTalking) c.state = stateNow;
  c.isCommunicate = false;
  c.talkingNo = -1;
  c.showTalkText("");
  c.isConfess = false;
  c.freeze = false;
  if (c.no == c.playerNo && !Main::Auto) {
    if (!ownCall) return;
    auto* controller = componentAt<eng::CharacterController>(c.cc);
    if (controller && !controller->enabled()) controller->setEnabled(true);
    return;
  }
  if (stillTalking) resumeTicketErrand(c);
}

}  // namespace

void Character::stopTalking() { leaveConversation(*this, true); }

void Character::stopTalking(int no2) {
  if (Character* other = Main::rosterCharacter(no2)) leaveConversation(*other, false);
}

void Character::stopTaklingEachOther() {
  // Called every frame once talkTimer has run out: nothing to do unless talking.
  if (talkingNo >= 0)
    if (const Character* partner = Main::rosterCharacter(talkingNo);
        partner && partner->isCommunicate && partner->talkingNo == no)
      stopTalking(talkingNo);
  if (isCommunicate) stopTalking();
}

void Character::sendEval(int no2, float value) {
  LookAtNow(no2);
  eng::Animator* animator = animatorOf(*this);
  if (value > 0) {
    isSitdown = false;
    emotion += value;
    if (animator && !isAnime("Joy")) animator->setTrigger("Joy");
    showTalkText(drawTalkLine(*this, TalkLines::thanks, sex));
    startRoutine(EmotionMarkMoving("Smile", no2));
  } else if (value < 0) {
    isSitdown = false;
    emotion -= std::fabs(value);
    if (animator && !isAnime("Sad")) animator->setTrigger("Sad");
    showTalkText(drawTalkLine(*this, TalkLines::hurt, sex));
    startRoutine(EmotionMarkMoving("Namida", no2));
  }
  setReputation(no, no2, value);
  setReputation(no2, no, value);
}

void Character::sendEval(int no0, int no2, float value) {
  if (Character* reacting = Main::rosterCharacter(no0)) reacting->sendEval(no2, value);
}

void Character::JoyFace(int) {}
void Character::SadFace(int) {}

}  // namespace game
