/*
 * Gives many character states one shared routine, which waits and then sends the character back to
 * free time, so a character put into one of these states does not stay there.
 */
#include "game/character/character.h"

namespace game {

// Activities not written yet keep their place in the day: a short pause,
// then free time.
eng::Routine Character::standInActivity() {
  // Unlike the shoe change in arrival_routines.cpp, this wait is not divided by Main::speed4. The
  // state stays as it was until the wait ends.
  co_await eng::seconds(1);
  state = static_cast<int>(st::freetime);
  newGoalTanomu = true;
}

// Without a co_await of its own this is a plain function that passes on the routine
// standInActivity() created; the same holds for the ones below.
eng::Routine Character::stateHome() { return standInActivity(); }
eng::Routine Character::stateAllSchoolMeetings() { return standInActivity(); }
eng::Routine Character::statePhysicalMeasure() { return standInActivity(); }
eng::Routine Character::stateHome2() { return standInActivity(); }
eng::Routine Character::stateLibrary() { return standInActivity(); }
eng::Routine Character::stateCouncil() { return standInActivity(); }
eng::Routine Character::stateSea() { return standInActivity(); }
eng::Routine Character::stateReimu() { return standInActivity(); }
eng::Routine Character::stateMusicClub() { return standInActivity(); }
eng::Routine Character::stateSoccerClub() { return standInActivity(); }
eng::Routine Character::stateCatchBall() { return standInActivity(); }
eng::Routine Character::stateInBox() { return standInActivity(); }
eng::Routine Character::stateCleanSchool() { return standInActivity(); }
eng::Routine Character::stateBaseBallClub() { return standInActivity(); }
eng::Routine Character::stateShrine() { return standInActivity(); }
eng::Routine Character::stateSadouClub() { return standInActivity(); }
eng::Routine Character::stateBarber() { return standInActivity(); }
eng::Routine Character::stateClothes() { return standInActivity(); }
eng::Routine Character::stateMobile() { return standInActivity(); }
eng::Routine Character::stateBusstop1() { return standInActivity(); }
eng::Routine Character::stateBusstop2() { return standInActivity(); }
eng::Routine Character::stateHoliday() { return standInActivity(); }

}  // namespace game
