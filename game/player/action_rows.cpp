// The priority table of the player's situations, in the game's order, and
// the rows that belong to the handler itself: the constant hint line and the
// R button's flight or jump, and the rows shared by two situations. The
// other rows live in their situations' own files.
#include "game/player/action_rows.h"

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/claw_crane_row.h"
#include "game/player/player_support.h"

namespace game {

namespace {

constexpr float kLiftOff = 0.6f;  // metres the capsule jumps up when flight starts

// The hint line's three parts (crouch, X, the rest) by language; each line
// is put together once and kept, so the per-frame row builds no text.
enum HintLanguage { kSpanish, kEnglish, kChinese };
enum HintX { kSwingX, kGunX, kOtherX, kNoX };

const std::string& hintLine(HintLanguage language, bool crouching, HintX x, bool jumps) {
  static std::array<std::string, 3 * 2 * 4 * 2> lines;
  std::string& line = lines[((language * 2 + crouching) * 4 + x) * 2 + jumps];
  if (!line.empty()) return line;
  static const char* const kCrouch[3][2] = {
      {"(B)Agacharse\n", "(B)Levántate\n"}, {"(B)Crouch\n", "(B)StandUp\n"}, {"(B)蹲下\n", "(B)起立\n"}};
  static const char* const kX[3][4] = {{"(X)Oscilación\n", "(X)Disparar\n", "(X)Patada\n", ""},
                                       {"(X)Swing\n", "(X)Shoot\n", "(X)Kick\n", ""},
                                       {"(X)斩击\n", "(X)射击\n", "\n", ""}};
  static const char* const kRest[3][2] = {{"(Y)Mensaje\n(R)Vuelo\n(L)Info", "(Y)Mensaje\n(R)Vuelo\n(L)Info"},
                                          {"(Y)Message\n(R)Fly\n(L)Info", "(Y)Message\n(R)Jump\n(L)Info"},
                                          {"(Y)呼叫\n(R)飞行\n(L)情报", "(Y)呼唤\n(R)跳跃\n(L)信息"}};
  line = std::string(kCrouch[language][crouching]) + kX[language][x] + kRest[language][jumps];
  return line;
}

// Row 9: the general buttons, shown whenever no window or vehicle took the frame.
RowOutcome hintLineRow(ActionFrame& f) {
  Character& p = f.player;
  const Main& m = f.main;
  const HintLanguage language = Main::Spanish ? kSpanish : Main::English ? kEnglish : kChinese;
  // Spanish shows the kick whatever the content gate says; the others only while it is open.
  const HintX x = p.isSwingWeapon()                    ? kSwingX
                  : p.isAimWeapon()                    ? kGunX
                  : language == kSpanish || m.caniOS() ? kOtherX
                                                       : kNoX;
  p.showActionStatic(hintLine(language, p.isCrouch, x, m.env1.flyMode != 0));
  if (Main::vr == 1 || m.UImode > 0) p.showActionStatic("");
  return RowOutcome::goOn;
}

// Row 20: R held on foot starts flight (or, with the jump setting, one jump).
RowOutcome flyOrJumpRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (p.isMobile || p.isSki || m.inPrecra || p.isStraddle >= 0 || !m.buttonRdown()) return RowOutcome::notApplicable;
  if (p.isJump || p.isJump2) return RowOutcome::goOn;
  p.isCrouch = false;
  p.isSitdown = false;
  eng::Animator* animator = playerAnimator(p);
  if (animator)
    for (const char* pose : {"Crouch", "Sleep", "SitDown", "SitDown2", "SitDown3", "CrouchAim", "Swim", "Aim", "AimP"})
      animator->setBool(pose, false);
  if (auto* agent = p.agent ? p.agent->getComponent<eng::NavMeshAgent>() : nullptr; agent && agent->enabled())
    agent->setEnabled(false);
  eng::CharacterController* controller = playerController(p);
  if (controller && !controller->enabled()) controller->setEnabled(true);
  if (m.env1.flyMode == 1) {
    if (animator) animator->setTrigger("Jump");
    p.isJump2 = true;
    p.isJump = false;
    p.startRoutine(p.Jump(p.no));
  } else {
    if (animator) {
      animator->setFloat("speed", 0);
      animator->setInteger("FlyMove", 1);
    }
    p.isJump = true;
    p.isJump2 = false;
    if (controller) controller->move(eng::Vector3::up() * kLiftOff);
  }
  return RowOutcome::goOn;
}

// Row 34: the cart comes before the café's ingredients; the café half runs
// unless the cart took the frame.
RowOutcome cartAndCafeRow(ActionFrame& f) {
  const RowOutcome cart = cartRow(f);
  if (cart == RowOutcome::endFrame) return cart;
  const RowOutcome cafe = cafeIngredientsRow(f);
  return cafe == RowOutcome::notApplicable ? cart : cafe;
}

}  // namespace

// The situations in priority order (the numbers are the rows' places).
const std::array<ActionRow, kActionRowCount> kActionRows{
    vehicleGravityRow,  //  1 own vehicle pulled down
    ridingRow,  //  2 riding a vehicle
    cardGameRow,    //  3 card game
    itemWindowRow,  //  4 item window
    lockerWindowRow,  //  5 locker window
    conversationRow,  //  6 conversation
    windowGatesRow,  //  7 window gates
    phoneRow,  //  8 phone
    hintLineRow,    //  9 hint line
    ghostGiveRow,  // 10 online ghost
    heldItemRow,  // 11 held item on X
    rumourTerminalRow,  // 12 rumour terminals
    incineratorRow,  // 13 incinerator
    injectionRow,  // 14 syringe injection
    stabRow,  // 15 knife attack
    lighterRow,  // 16 lighter
    swingRow,  // 17 swing weapon
    gunRow,  // 18 gun
    kickRow,  // 19 kick or punch
    flyOrJumpRow,   // 20 R: fly or jump
    liftRow,  // 21 lift
    scaleAndRodRow,  // 22 scale and height gauge
    missionRewardRow,  // 23 mission reward
    dressUpRow,  // 24 costume
    ballsRow,  // 25 balls
    busStopRow,  // 26 bus stops
    shopCounterRow,  // 27 shop counter
    mountVehicleRow,  // 28 mount a vehicle
    reloadRow,  // 29 reload
    photoBoothRow,  // 30 photo booth
    swingsRow,  // 31 swings
    moneyRow,  // 32 money
    houseAndSchoolTriggersRow,  // 33 house and school fixtures
    cartAndCafeRow,  // 34 cart and café ingredients
    shopGoodsRow,   // 35 shop goods
    chairsBoardBarberRow,  // 36 chairs, ski board, barber chair
    specialPickupsRow,  // 37 clothes store, tail, special pick-ups
    generalPickupRow,  // 38 generic pick-up, stealing, syringe filling, stowing
    clawCraneRow,   // 39 toy crane
    pumpkinRow,     // 40 pumpkin
    bodyTrashBasementRow,  // 41 body, trash, basement, gravel
    reloadClassmateRow,  // 42 armed human in zombie mode
    cafeCustomerRow,  // 43 café customer
    sleeperRow,     // 44 sleeping character
    getOffStraddledRow,  // 45 straddling
    nearHumanRow,  // 46 near a human
    draggingOrCarryingRow,  // 47 dragging or carrying
    vendingAndCountersRow,  // 48 vending machines and food counters
    getOffRow,  // 49 riding a bus or tram
    infoKeyRow,  // 50 info key
    homeAndSpawnRow,  // 51 home and spawn point
    zombieTrapRow,  // 52 zombie spawn spot
    toiletsRow,  // 53 toilets
    pooledSeatsRow,  // 54 seats
    managerSpotsRow,  // 55 manager spots
    freeSeatOrRestRow,  // 56 free seat, locker, pose and crouch, items
};

}  // namespace game
