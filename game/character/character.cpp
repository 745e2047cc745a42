/*
 * Ties a character's record to text: activity numbers to their names, members to keys and methods
 * to the names they are called by. A visitor handed to either fields method gets the listed
 * members by reference, each under a fixed key, so it can fill them as well as read them. Nothing
 * here keeps state between calls. The keys and registered names are what data and callers match
 * against, so renaming a member is harmless only while its text stays the same. Registration has
 * to come before the component is looked up by name.
 */
#include "game/character/character.h"

#include <array>
#include <utility>

#include "engine/data/fields.h"
#include "engine/scene/registry.h"
#include "game/character/character_words.h"
#include "game/manager/main.h"

namespace game {

// Searches a table built once, on the first call. It holds 0 to 58 and 99, spelled as in the enum
// st; a new activity needs a row here as well, or it shows as a bare number.
std::string Character::stName(int value) {
  static const std::pair<int, const char*> kNames[] = {
      {0, "freetime"},         {1, "escape"},          {2, "escape2"},        {3, "gotoAccident"},
      {4, "gotoCapture"},      {5, "gotoLocker"},      {6, "gotoLocker2"},    {7, "gotoGate"},
      {8, "gotoGate2"},        {9, "toTennisClub"},    {10, "toSwimmingClub"}, {11, "gotoClassRoom"},
      {12, "gotoSchool"},      {13, "afterSchool"},    {14, "finStudy"},      {15, "finStudyAll"},
      {16, "gotoShop"},        {17, "waitShop"},       {18, "actToilet"},     {19, "talking"},
      {20, "FollowMe"},        {21, "Call"},           {22, "zombie"},        {23, "toGameClub"},
      {24, "home"},            {25, "toKarateClub"},   {26, "gotoShop2"},     {27, "waitShop2"},
      {28, "attack"},          {29, "toBaskeClub"},    {30, "allSchoolMeetings"}, {31, "physicalMeasure"},
      {32, "home2"},           {33, "sakura"},         {34, "cafe"},          {35, "cafeMaid"},
      {36, "zombie2"},         {37, "mensToilet"},     {38, "library"},       {39, "council"},
      {40, "sea"},             {41, "bad"},            {42, "reimu"},         {43, "toMusicClub"},
      {44, "toSoccerClub"},    {45, "toCookingClub"},  {46, "toGardeningClub"}, {47, "basement"},
      {48, "catchball"},       {49, "inBox"},          {50, "cleanSchool"},   {51, "toBaseBallClub"},
      {52, "shrine"},          {53, "sadouClub"},      {54, "barber"},        {55, "clothes"},
      {56, "mobile"},          {57, "busStop1"},       {58, "busStop2"},      {99, "idle"},
  };
  for (const auto& [number, name] : kNames)
    if (number == value) return name;
  // Reached by -1, the state before the first activity, which gives "-1", and by the gap from 59
  // to 98, so 70 gives "70".
  return std::to_string(value);
}

// Covers one entry of the saved-state stack. The members are what is needed to take up an activity
// again: its number and the three ways of naming where it was heading.
void Character::stateInfo::fields(eng::FieldVisitor& v) {
  v("state", state);
  v("goalPos", goalPos);
  v("goal", goal);
  v("goalNo", goalNo);
}

// Lists members by hand, so a new one stays unknown to visitors until it gets a line here. Left
// out on purpose of their nature are things that only make sense while running: the routines, the
// last sight line's hit, the cached animation state, the kept components, the balloon's last
// placing and the references to the shared word tables.
void Character::fields(eng::FieldVisitor& v) {
  // Visited as a plain int, not as CharacterType, so data carries the code itself: 45 is a guard,
  // 52 the zombie guard. Values from 50 up fail isHumanKind.
  v("type", type);
  v("no", no);
  v("sex", sex);
  v("model", model);
  v("fname", fname);
  v("lname", lname);
  v("clubNo", clubNo);
  v("taikuNo", taikuNo);
  v("playerNo", playerNo);
  v("mySadohNo", mySadohNo);

  // Both states are plain ints starting at -1, which is no member of st; 0 would already mean
  // freetime.
  v("state", state);
  v("nextState", nextState);
  v("newGoalTanomu", newGoalTanomu);
  v("goal", goal);
  v("goalNo", goalNo);
  v("goalPos", goalPos);
  v("goalBias", goalBias);
  v("isGoal", isGoal);
  v("isGoal2", isGoal2);
  v("NextPos", NextPos);
  v("path", path);
  v("index", index);
  v("length", length);
  v("agent", agent);
  v("speed", speed);
  v("upspeed", upspeed);
  v("wait", wait);
  v("freeze", freeze);
  v("sleep", sleep);
  // Belongs with stateStack: it is the entry the next pushTalk writes, so the two must be carried
  // together. A value of 2 means entries 0 and 1 hold interrupted activities.
  v("stackPoint", stackPoint);
  v("stateStack", stateStack);
  v("lastSittingChair", lastSittingChair);
  v("targetedTeacher", targetedTeacher);
  v("zomMaster", zomMaster);

  v("power", power);
  v("hungry", hungry);
  v("hp", hp);
  v("hpMax", hpMax);
  v("urine", urine);
  v("inteli", inteli);
  v("mp", mp);
  v("magicLevel", magicLevel);
  v("o2", o2);
  // A whole number of cents, so 250 stands for two and a half units and no rounding builds up.
  v("money", money);
  v("emotion", emotion);
  v("bloody", bloody);
  v("shoes", shoes);
  v("isDead", isDead);
  v("isExit", isExit);
  v("isDie", isDie);
  v("isRagDoll", isRagDoll);
  v("isNoRagDoll", isNoRagDoll);
  v("existHead", existHead);
  v("isIced", isIced);
  v("isRocked", isRocked);
  v("sleepTimer", sleepTimer);
  v("isBarabara", isBarabara);
  v("zombieKillCount", zombieKillCount);

  // Indexed by the roster number of the other character and created with 70 zeros, so the numbers
  // 0 to 69 have an entry from the start.
  v("reputation", reputation);
  v("lover", lover);
  v("ridingLover", ridingLover);
  v("LoveMaxNo", LoveMaxNo);
  v("HateMaxNo", HateMaxNo);
  v("LovedMaxNo", LovedMaxNo);
  v("HatedMaxNo", HatedMaxNo);
  v("LoveMax", LoveMax);
  v("HateMax", HateMax);
  v("LovedMax", LovedMax);
  v("HatedMax", HatedMax);
  v("TotalEval", TotalEval);
  v("AVGEval", AVGEval);
  v("isCommunicate", isCommunicate);
  v("talkingNo", talkingNo);
  v("lastCommunicateNo", lastCommunicateNo);
  v("isConfess", isConfess);
  v("isWantAny", isWantAny);
  // An index into foods, where 0 is a real entry; only -1 means that nothing is wanted.
  v("wantAny", wantAny);
  v("informationNo", informationNo);
  v("isKuji", isKuji);
  v("goodRumorNo", goodRumorNo);
  v("badRumorNo", badRumorNo);
  v("goodRumorPower", goodRumorPower);
  v("badRumorPower", badRumorPower);
  v("nowMurder", nowMurder);
  v("nowSwing", nowSwing);
  v("deadNo", deadNo);
  v("murderNo", murderNo);
  v("reportNo", reportNo);
  v("targetNo", targetNo);
  v("captureReason", captureReason);
  v("HandShakeNo", HandShakeNo);
  v("isHandShake", isHandShake);
  v("kissTimer", kissTimer);
  v("jankenCombo", jankenCombo);
  v("firstAttack", firstAttack);
  v("NPCfireTarget", NPCfireTarget);

  v("timer", timer);
  v("timer2", timer2);
  // Starts at 5 rather than 0. As the hit guard, it makes a new character ignore hits until those
  // first five seconds have run down.
  v("timer3", timer3);
  v("timer4", timer4);
  v("timer5", timer5);
  v("timer6", timer6);
  v("ztimer", ztimer);
  v("mesTimer", mesTimer);
  v("ballonTalkTimer", ballonTalkTimer);
  v("talkTimer", talkTimer);
  v("pointTimer", pointTimer);
  v("timerFast", timerFast);
  v("timerFast2", timerFast2);
  // The resting value is kNoDropHeight, -10000, and dropHeightRecorded compares with exactly that.
  // Data that carries 0 here would count as a recorded fall height, not as none.
  v("dropPositionY", dropPositionY);

  // Together with rev, hairColor, eyeColor, megane and cosNo this is what Wardrobe::redraw hands
  // to setupHair. Changing the numbers alone does not alter the body until a redraw.
  v("hairNo", hairNo);
  v("hairUndoNo", hairUndoNo);
  v("rev", rev);
  v("hairColor", hairColor);
  v("eyeColor", eyeColor);
  v("megane", megane);
  // A factor around 1, not a length to be added: itemEquipTorso passes it to withHeightTerm along
  // with the row's position and height term.
  v("height", height);
  v("cosNo", cosNo);
  v("hatNo", hatNo);
  // 0 means no ears; 1 to 3 select "Neko01" to "Neko03" in Main::setLockItems, which also uses
  // this number to decide whether the ears come off.
  v("nekoMimi", nekoMimi);
  // Holds the accessory number itself, 16 to 21, with 0 for none, so it can be compared directly
  // with the number asked for.
  v("headphone", headphone);
  // Shared by the plain, the numbered and the big ribbon: whichever was put on last is the one
  // referred to.
  v("ribbonObj", ribbonObj);
  v("isLongSkirt", isLongSkirt);
  v("isArmBand", isArmBand);
  v("armBand", armBand);
  v("skinRender", skinRender);
  v("NaokoSkin", NaokoSkin);
  v("myHair", myHair);
  v("myHair2", myHair2);
  v("myHair3", myHair3);
  v("myHairObj", myHairObj);
  v("myMegane", myMegane);
  v("kasa", kasa);

  v("isCrouch", isCrouch);
  v("isSitdown", isSitdown);
  v("isSleep", isSleep);
  v("isBath", isBath);
  v("sitType", sitType);
  v("inWater", inWater);
  v("isSwim", isSwim);
  v("inPool", inPool);
  v("inMensToilet", inMensToilet);
  v("inWomensToilet", inWomensToilet);
  v("inDressingArea", inDressingArea);
  v("inBasement", inBasement);
  v("isJump", isJump);
  v("isJump2", isJump2);
  v("isGround", isGround);
  v("isNoNavMesh", isNoNavMesh);
  v("isSakamichi", isSakamichi);
  v("magicFlag", magicFlag);

  v("holdItem", holdItem);
  v("holdItem2", holdItem2);
  // An item number despite its prefix, with -1 for an empty hand. Tested as a bool it would be
  // true for the empty hand and false for item 0, so compare it with -1.
  v("isItemHave", isItemHave);
  v("isItemHave2", isItemHave2);
  v("tempItem", tempItem);
  v("pickupItem", pickupItem);
  v("pickupItemObj", pickupItemObj);
  v("pickupMed", pickupMed);
  v("pickupChair", pickupChair);
  v("pickupBuy", pickupBuy);
  v("triggerItemObj", triggerItemObj);
  v("sunaObj", sunaObj);
  v("syr", syr);
  v("myBag", myBag);
  v("fastFoodTray", fastFoodTray);
  v("myTray", myTray);
  v("isStateEat", isStateEat);
  // Also a number with -1 for none, as are isDrag2, isDakko and isStraddle; 0 is a valid value in
  // them.
  v("isDrag", isDrag);
  v("isDrag2", isDrag2);
  v("dragPart", dragPart);
  v("isDakko", isDakko);
  v("weaponNo", weaponNo);
  v("reload", reload);
  v("magazine", magazine);
  v("gunfire", gunfire);
  v("gunTarget", gunTarget);
  v("kickCombo", kickCombo);

  v("mobiles", mobiles);
  v("isMobile", isMobile);
  v("mobileNo", mobileNo);
  v("isStraddle", isStraddle);
  v("isSki", isSki);
  v("skiRb", skiRb);
  v("skiTrail", skiTrail);
  v("Mobile", Mobile);
  v("MobileCC", MobileCC);
  v("MobileRb", MobileRb);
  v("bikeAngle", bikeAngle);
  v("BikePedal", BikePedal);
  v("BikeHandle", BikeHandle);
  v("BikeZenrin", BikeZenrin);
  v("BikeKourin", BikeKourin);
  v("BikeRightGrip", BikeRightGrip);
  v("BikeLeftGrip", BikeLeftGrip);
  v("BikeRightFoot", BikeRightFoot);
  v("BikeLeftFoot", BikeLeftFoot);
  v("gravity", gravity);
  v("BikeLookAt", BikeLookAt);
  v("CarZenrinL", CarZenrinL);
  v("CarZenrinR", CarZenrinR);
  v("CarKourinL", CarKourinL);
  v("CarKourinR", CarKourinR);
  v("isBus", isBus);
  v("busName", busName);
  v("rideRangeX", rideRangeX);
  v("rideRangeZ", rideRangeZ);
  v("rideFloorY", rideFloorY);

  v("cafeOrder", cafeOrder);
  v("cafeState", cafeState);
  v("cafeTargeted", cafeTargeted);
  v("cafeType", cafeType);

  v("mecanim", mecanim);
  // The object that carries the animator. The keptAnimator derived from it is not visited, so this
  // reference is the one that data has to supply.
  v("anim", anim);
  v("rb", rb);
  v("cc", cc);
  v("ob1", ob1);
  v("ob2", ob2);
  v("playerHead", playerHead);
  v("playerTorso", playerTorso);
  v("playerHipmaster", playerHipmaster);
  v("playerRightHand", playerRightHand);
  v("playerLeftHand", playerLeftHand);
  v("playerNeck", playerNeck);
  v("eyebrow_right", eyebrow_right);
  v("eyebrow_left", eyebrow_left);
  v("RightHandPos", RightHandPos);
  v("LeftHandPos", LeftHandPos);
  v("ragDrag", ragDrag);
  v("transformForward", transformForward);
  v("lookTarget", lookTarget);
  v("lookTarget2", lookTarget2);
  v("lookWeight", lookWeight);
  v("lookCount", lookCount);
  v("lookableNearestNo", lookableNearestNo);
  v("useLOD", useLOD);
  v("distCamera", distCamera);
  v("isRendere", isRendere);
  v("audioSource", audioSource);
  // The three effects are template paths held as text, so data can choose another effect without
  // an object being loaded for it.
  v("ps", ps);
  v("ps2", ps2);
  v("ps3", ps3);

  v("Baloon", Baloon);
  // This key and the next differ only in the case of the first letter and belong to two separate
  // members, so neither may be respelled to match the other.
  v("fukidasi", fukidasi);
  v("Fukidasi", Fukidasi);
  v("FukidasiImage", FukidasiImage);
  v("SmileImage", SmileImage);
  v("SmileTransform", SmileTransform);
  v("NamidaImage", NamidaImage);
  v("NamidaTransform", NamidaTransform);
  v("WarnImage", WarnImage);
  v("WarnTransform", WarnTransform);
  v("StatusText", StatusText);
  v("StatusTextOutline", StatusTextOutline);
  v("heart", heart);
  v("isHeartMoving", isHeartMoving);
  v("preTalkText", preTalkText);
  v("crosshair", crosshair);
  v("crosshair2", crosshair2);
  v("ActionText", ActionText);
  v("ActionText1", ActionText1);
  v("ActionText2", ActionText2);
  v("ActionStatic", ActionStatic);
  v("Text", Text);
  v("StatusText2", StatusText2);
  v("gameMessage", gameMessage);
  v("preAction", preAction);
  v("preAction1", preAction1);
  v("preAction2", preAction2);
  v("preActionStatic", preActionStatic);
  v("PanelImage", PanelImage);
  v("messageWindow", messageWindow);
  v("informationWindow", informationWindow);
  v("setupWindow", setupWindow);
  v("lockerWindow", lockerWindow);
  v("itemWindow", itemWindow);
  v("LR", LR);
  v("ax", ax);
  v("ay", ay);
  v("ax2", ax2);
  v("ay2", ay2);
  v("input", input);
  v("cameraRotateSpeed", cameraRotateSpeed);
  v("mainCamera", mainCamera);
  v("cameraTransform", cameraTransform);
  v("mirrorCamera", mirrorCamera);

  // A reference to the Main component itself, unlike main2 and the scene objects after it, which
  // are held as plain object references.
  v("main", main);
  v("main2", main2);
  v("principalDesk", principalDesk);
  v("home", home);
  v("spawnp", spawnp);
  v("dress", dress);
  v("ball", ball);
  v("ball2", ball2);
  v("ball3", ball3);
  v("nurse", nurse);
  v("nurse2", nurse2);
  v("nurse3", nurse3);
  v("nurse4", nurse4);
  v("toilet03", toilet03);
  v("drink", drink);
  v("drink2", drink2);
  v("drink3", drink3);
  v("drink4", drink4);
  v("shop", shop);
  v("myLocker", myLocker);
  v("myDesk", myDesk);
  v("myChair", myChair);
  // Declared among the face methods, far from the other data, yet visited last. Its values run
  // from 0 to 3.
  v("emotionFace", emotionFace);
}

// Methods are entered by text so that a delayed call can name them. The text must equal the one
// the caller passes; renaming a method in C++ alone keeps the calls working as long as its string
// is left as it is.
void registerCharacterComponents(eng::ComponentRegistry& registry) {
  registry.add<Character>("Character")
      .method("delayedChange", &Character::delayedChange)
      .method("resetMurderSwingFlag", &Character::resetMurderSwingFlag)
      .method("SakuraFire", &Character::SakuraFire);
}

}  // namespace game
