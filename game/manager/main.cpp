/*
 * Covers the manager's table set-up, scene-field binding, item-name numbering, translation and
 * settings save. The constructor copies the built-in tables into the object, and the item and hat
 * look-ups search those copies, so a number is a table position plus an offset. Translation reads
 * a process-wide map that stays empty until loadMultiLang has filled it. Settings pass from env2
 * to env1, then envSave overlays the live flags and the player's look before the store writes its
 * file.
 */
#include "game/manager/main.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/scene/registry.h"
#include "game/manager/manager_tables.h"
#include "game/services/save_data.h"
#include "game/ui/multi_lang.h"

namespace game {
namespace {

// Linear search by exact match. An empty list gives -1 like an unknown name, and callers build on
// that: hatNo adds 1 to it, getItemNo moves on to the next list.
int positionIn(const std::vector<std::string>& list, const std::string& name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

Main::Main() {
  const VocabularyTables& vocabulary = vocabularyTables();
  foods = vocabulary.foods;
  weapons = vocabulary.weapons;
  items = vocabulary.items;
  hats = vocabulary.hats;
  weekly = vocabulary.weekly;
  weeklyE = vocabulary.weeklyE;

  const HelpTipTables& tips = helpTipTables();
  help = tips.help;
  helpE = tips.helpE;
  HelpSpa = tips.HelpSpa;
  help_iOS = tips.help_iOS;
  helpE_iOS = tips.helpE_iOS;
  HelpSpa_iOS = tips.HelpSpa_iOS;

  const RosterTables& roster = rosterTables();
  nameNo = roster.nameNo;
  hairEyeColor = roster.hairEyeColor;
  revMeganeClubNo = roster.revMeganeClubNo;
  hairNo = roster.hairNo;
  sincho = roster.sincho;

  const MissionTables& missions = missionTables();
  missionJ = missions.missionJ;
  missionE = missions.missionE;
}

// Each string is the name a value is bound under, separate from the member's own name. Renaming a
// member is harmless while its string stays; changing the string breaks the match with existing
// scene data.
void Main::fields(eng::FieldVisitor& v) {
  v("rainSkyBox", rainSkyBox);
  v("skyboxMorning", skyboxMorning);
  v("skyboxDay", skyboxDay);
  v("skyboxEvening", skyboxEvening);
  v("skyboxNight", skyboxNight);
  v("ClockLong", ClockLong);
  v("ClockShort", ClockShort);
  v("myHome", myHome);
  v("points", points);
  v("krutil", krutil);
  v("swing", swing);
  v("swing2", swing2);
  v("bat0", bat0);
  v("liftStart", liftStart);
  v("liftGoal", liftGoal);
  v("incinerator", incinerator);
  v("craw", craw);
  v("gas", gas);
  v("gameItems", gameItems);
  v("Decal", Decal);
  v("hairMaterials", hairMaterials);
  v("NakahairMaterials", NakahairMaterials);
  v("hair01", hair01);
  v("hair02", hair02);
  v("hair03", hair03);
  v("hair04", hair04);
  v("hair05", hair05);
  v("hair06", hair06);
  v("hair07", hair07);
  v("hair08", hair08);
  v("hair09", hair09);
  v("hair10", hair10);
  v("hair11", hair11);
  v("maleHairFace", maleHairFace);
  v("maleHair02", maleHair02);
  v("maleHair03", maleHair03);
  v("costuneMaterials", costuneMaterials);
  v("faceMaterials", faceMaterials);
  v("naokoMaterials", naokoMaterials);
  v("maleCos", maleCos);
  v("maleMesh", maleMesh);
  v("humanoidMeshes", humanoidMeshes);
  v("humanoidMeshes2", humanoidMeshes2);
  v("badGirlMesh", badGirlMesh);
  v("badGirlMesh2", badGirlMesh2);
  v("LODMESH", LODMESH);
  v("LODMESH_L", LODMESH_L);
  v("LODFaceMat", LODFaceMat);
  v("armBands", armBands);
  v("syringeMat", syringeMat);
  v("black", black);
  v("iced", iced);
  v("petrify", petrify);
  v("snowMaterials", snowMaterials);
  v("se", se);
  v("se1", se1);
  v("se2", se2);
  v("se3", se3);
  v("se4", se4);
  v("se5", se5);
  v("se6", se6);
  v("se7", se7);
  v("se8", se8);
  v("se9", se9);
  v("se10", se10);
  v("se11", se11);
  v("se12", se12);
  v("se13", se13);
  v("se14", se14);
  v("se15", se15);
  v("se16", se16);
  v("se17", se17);
  v("se18", se18);
  v("se19", se19);
  v("se20", se20);
  v("se21", se21);
  v("se22", se22);
  v("se23", se23);
  v("se24", se24);
  v("se25", se25);
  v("se26", se26);
  v("se27", se27);
  v("se28", se28);
  v("se29", se29);
  v("se30", se30);
  v("se31", se31);
  v("se32", se32);
  v("se33", se33);
  v("se34", se34);
  v("se35", se35);
  v("se36", se36);
  v("se37", se37);
  v("se38", se38);
  v("se39", se39);
  v("se40", se40);
  v("se41", se41);
  v("se42", se42);
  v("LockItems", LockItems);
  v("LockSprite", LockSprite);
  v("_joystickL", _joystickL);
  v("_joystickR", _joystickR);
  v("_joypadA", _joypadA);
  v("_joypadB", _joypadB);
  v("_joypadY", _joypadY);
  v("_joypadL", _joypadL);
  v("_joypadR", _joypadR);
}

// The search order decides for a name found in two lists: foods win over weapons, weapons over
// items. A name at weapons[3] gives 103, one at items[3] gives 203. The ranges stay distinct only
// while foods and weapons hold at most 100 entries each.
int Main::getItemNo(const std::string& name) const {
  if (const int i = positionIn(foods, name); i >= 0) return i;
  if (const int i = positionIn(weapons, name); i >= 0) return 100 + i;
  if (const int i = positionIn(items, name); i >= 0) return 200 + i;
  return -1;
}

// A failed search's -1 becomes 0, so hats[0] gives 1 and hats[4] gives 5.
int Main::hatNo(const std::string& name) const { return positionIn(hats, name) + 1; }

bool Main::isHat(const std::string& name) const { return positionIn(hats, name) >= 0; }

bool Main::isNekoMimi(const std::string& name) { return nekoMimiNo(name) > 0; }

// The names are fixed here and not taken from the tables, so no Main object is needed. isNekoMimi
// relies on 0 meaning no match.
int Main::nekoMimiNo(const std::string& name) {
  if (name == "Neko01") return 1;
  if (name == "Neko02") return 2;
  if (name == "Neko03") return 3;
  return 0;
}

std::string Main::TL(const std::string& text) {
  if (!Spanish) return text;
  // Uses find because operator[] would insert an empty entry for an unknown text, and later calls
  // would return that instead of the text.
  const auto entry = MultiLang.find(text);
  return entry == MultiLang.end() ? text : entry->second;
}

void Main::loadMultiLang() {
  if (multiLangLoaded_) return;
  // Set before the read, so a resource that can't be read is not tried again; TL then keeps
  // returning its input.
  multiLangLoaded_ = true;
  if (const auto text = eng::readResourceText("text/MultiLang.txt")) readMultiLangText(*text, MultiLang, qq);
}

void Main::envCopy() {
  // The record's arrays have fixed lengths, so a whole copy is the element by
  // element copy; the student count starts at "all" in every play.
  env1 = env2;
  // Must follow the copy, which would otherwise overwrite it with env2's count.
  env1.studentMax = -1;
}

bool Main::envSave() {
  env1.uuid = uuid;
  env1.axis = axis;
  env1.BloodOK = BloodOk;
  env1.ZombieSpawn = ZombieSpawn;
  // Both bounds are checked before the cast, which would turn -1 into a huge index. An empty
  // roster slot also yields null, so one test below covers both cases.
  const Character* player =
      playerNo >= 0 && playerNo < static_cast<int>(chcc.size()) ? chcc[static_cast<std::size_t>(playerNo)].get() : nullptr;
  // Without a player record only the look, club and kill count are skipped; the settings above are
  // still stored and written.
  if (player) {
    env1.clubNo = player->clubNo;
    env1.sex = player->sex;
    env1.hairNo = player->hairNo;
    env1.rev = player->rev;
    env1.hairColor = player->hairColor;
    env1.megane = player->megane;
    env1.eyeColor = player->eyeColor;
    env1.cosNo = player->cosNo;
    // The saved count is a best value and never drops here: with 12 saved, a player count of 5
    // leaves 12, while 15 replaces it.
    if (env1.zombieKillerCount < player->zombieKillCount) env1.zombieKillerCount = player->zombieKillCount;
    env1.hatNo = player->hatNo;
    env1.nekoMimi = player->nekoMimi;
  } else {
    eng::logWarning("envSave: no player record; the saved look stays as it was");
  }
  // The record goes into the store first, since Save would otherwise write the file without this
  // call's changes.
  SaveData::SetClass("env1", env1);
  return SaveData::Save();
}

// Hands out a reference to the shared table, not a copy, and works without a Main object.
const std::vector<std::string>& Main::lnamesE() { return surnameTables().lnamesE; }

const std::vector<std::string>& Main::fnamesE() { return surnameTables().fnamesE; }

void registerManagerComponents(eng::ComponentRegistry& registry) {
  // The method is registered under a string so that it can be reached by name; the string must
  // match the name the sender uses.
  registry.add<Main>("Main").method("SkinCallBack", &Main::SkinCallBack);
}

}  // namespace game
