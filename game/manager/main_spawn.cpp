// Creating the cast: the spawners that give every character its body, place,
// name and roster number, and the population routine that brings the fixed
// cast into the school one stage per frame after the top menu.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {
namespace {

// Roster numbers whose characters are male whatever the kind.
bool maleRosterNo(int r) {
  switch (r) {
    case 7: case 14: case 22: case 30: case 34: case 36: case 38: case 40: case 44: case 45:
      return true;
    default:
      return false;
  }
}

bool maleByRosterRule(int r, int type) { return maleRosterNo(r) || type == static_cast<int>(CharacterType::lecturer); }

// Students drawn with the second female body (model 1).
bool secondBodyRosterNo(int r) { return r == 31 || r == 37 || r == 41 || r == 47; }

// Draws an index into `table` whose text nobody has yet, entering the text in
// `given`; after 10000 draws on names already given the last draw is kept.
int drawUniqueName(const std::vector<std::string>& table, std::unordered_set<std::string>& given) {
  // An empty table has no text to enter, so 0 comes back without a draw and `given` stays as it
  // was.
  if (table.empty()) return 0;
  eng::Random& random = eng::gameRandom();
  int index = 0;
  for (int draw = 0; draw < 10000; ++draw) {
    index = static_cast<int>(random.index(table.size()));
    // The insert succeeds only for a text not yet in the set. Texts are compared, not indexes, so
    // two rows with the same spelling count as one name. As spawn passes one set for both tables,
    // a family name also blocks the same text as a first name.
    if (given.insert(table[static_cast<std::size_t>(index)]).second) return index;
  }
  eng::logMessage("名前生成エラー");
  return index;
}

struct Placement {
  eng::Vector3 position;
  eng::Quaternion rotation;
};

// A missing spot gives a default placement, so a spawner can go on without its marker.
Placement placementOf(eng::SceneObject* spot) {
  if (!spot) return {};
  return {spot->transform().position(), spot->transform().rotation()};
}

// The row of newcomers at the second spawn point: 0.4 m along x per roster number.
Placement spawn2Row(eng::SceneObject* spawn2, int r) {
  Placement at = placementOf(spawn2);
  at.position.x += 0.4f * static_cast<float>(r);
  return at;
}

// A character that could not be created keeps its roster number: its place stays empty.
void leaveRosterPlaceEmpty(Main& main, int r) {
  eng::logWarning("spawn: no character for roster number " + std::to_string(r));
  // Each list gets one empty entry, so the index of later characters still equals their roster
  // number. Code that walks the lists must therefore test entries for null.
  Main::ch.emplace_back();
  Main::chcc.emplace_back();
  main.chIndex = r + 1;
}

}  // namespace

namespace {

// The carrier (or a whole body template) at a place, and its separate animated
// body as a child; the character appended to the roster lists.
Character* createCharacter(const std::string& carrierTemplate, const std::string& bodyTemplate, const Placement& at) {
  // Null is returned only before the lists are touched. The caller can then add exactly one empty
  // entry through leaveRosterPlaceEmpty without shifting the numbers.
  eng::SceneObject* carrier = instantiateNamed(carrierTemplate, at.position, at.rotation);
  if (!carrier) return nullptr;
  auto* c = carrier->getComponent<Character>();
  if (!c) {
    eng::logWarning("spawn: template " + carrierTemplate + " has no Character");
    // The instance already stands in the scene, so it is removed before giving up; otherwise a
    // body without a roster entry would remain.
    carrier->scene().destroy(carrier);
    return nullptr;
  }
  // A body that cannot be created is tolerated: the character still joins the roster, but mecanim
  // is not set here.
  if (!bodyTemplate.empty()) {
    if (eng::SceneObject* body = instantiateNamed(bodyTemplate, at.position, at.rotation, &carrier->transform())) {
      // The body was created with the carrier's own place as its argument; clearing the local
      // offset and turn makes it coincide with its parent.
      body->transform().setLocalPosition({0, 0, 0});
      body->transform().setLocalRotation(eng::Quaternion::identity());
      c->mecanim = body;
    }
  }
  // Both lists grow together, the object in one and its Character in the other, so one index
  // serves both.
  Main::ch.emplace_back(carrier);
  Main::chcc.emplace_back(c);
  return c;
}

}  // namespace

// Creates the next character in roster order. The number is chIndex, which must equal the length
// of the roster lists on entry; success and failure both add one entry and leave chIndex at r + 1.
// The type picks template and place, while some roster numbers override body, sex or model.
void Main::spawn(int type) {
  const int r = chIndex;
  const Placement row = spawn2Row(Spawn2.get(), r);
  // The list may be shorter than 24 entries or hold an empty one; both give null here, which
  // placementOf turns into the default placement.
  const eng::SceneObject* point23 = points.size() > 23 ? points[23].get() : nullptr;
  const Placement atPoint23 = placementOf(const_cast<eng::SceneObject*>(point23));
  const std::string carrier = "Tavinel/npc";

  Character* c = nullptr;
  switch (static_cast<CharacterType>(type)) {
    case CharacterType::hairdresser: c = createCharacter(carrier, "Tavinel/m01_h_noRag", row); break;
    // Guards and maids are whole templates: with an empty body name no separate body is attached,
    // so createCharacter leaves mecanim alone.
    case CharacterType::guard: c = createCharacter(pf6, "", atPoint23); break;
    case CharacterType::badGirl:
      // StartSpawns creates two bad girls. With its fixed order and the lecturer on 64, they land
      // on 63 and 65, so the first gets the f02 body and the second f05.
      c = createCharacter(carrier, r == 63 ? "Tavinel/f02_h_noRag" : "Tavinel/f05_h_noRag", atPoint23);
      break;
    case CharacterType::maid: c = createCharacter(pf7, "", atPoint23); break;
    case CharacterType::badBoy: c = createCharacter(carrier, "Tavinel/furyo_norag", atPoint23); break;
    case CharacterType::shrineMaiden:
      c = createCharacter(carrier, "Tavinel/Reimu_norag", atPoint23);
      reimuNo = r;
      break;
    case CharacterType::zombie: c = createCharacter(carrier, "Tavinel/zomOyaji", placementOf(SpawnZ.get())); break;
    case CharacterType::zombieGirl:
      c = createCharacter(carrier, "Tavinel/zgirl_noRag", placementOf(SpawnZ.get()));
      break;
    // Kinds without a case of their own, students and teachers among them, come here. The player
    // is recognised by roster number, not by type.
    default:
      if (r == playerNo) {
        // The male body is the starting choice and also the fallback for a female player whose
        // model is outside 0 to 3.
        std::string body = pf2m;
        if (env1.sex == 0 && env1.model == 0) body = pf2;
        else if (env1.sex == 0 && env1.model == 1) body = pf2s;
        else if (env1.sex == 0 && env1.model == 2) body = "Tavinel/p_Naoko";
        else if (env1.sex == 0 && env1.model == 3) body = "Tavinel/p_Sakura";
        // The player is a whole template at the top menu's marker, not in the row of newcomers,
        // because it is on show before play starts.
        c = createCharacter(body, "", placementOf(findRequired("/WayPoint/TopMenu")));
        if (c) {
          c->model = env1.model;
          c->sex = env1.sex;
        }
      } else {
        // The male rule is asked first, so a number in both groups would get the male body. The
        // sex below follows the same rule, which keeps body and sex in step.
        const char* body = maleByRosterRule(r, type) ? "Tavinel/m01_h_noRag"
                           : secondBodyRosterNo(r)   ? "Tavinel/f05_h_noRag"
                                                     : "Tavinel/f02_h_noRag";
        c = createCharacter(carrier, body, row);
      }
      break;
  }
  if (!c) {
    leaveRosterPlaceEmpty(*this, r);
    return;
  }

  // This relies on the order of CharacterType: kinds up to shrineMaiden draw names, those after it
  // keep the template's names and sex.
  if (type <= static_cast<int>(CharacterType::shrineMaiden)) {
    c->lname = drawUniqueName(lnamesE(), hensu);
    c->fname = drawUniqueName(fnamesE(), hensu);
    c->sex = 0;
    if (type == static_cast<int>(CharacterType::hairdresser)) {
      // The fixed first name replaces the drawn one, but the drawn text stays in hensu and remains
      // taken for later characters.
      c->fname = 170;
      c->sex = 1;
    }
    if (maleByRosterRule(r, type) || type == static_cast<int>(CharacterType::badBoy)) c->sex = 1;
  }
  c->isExit = false;
  c->isDead = false;
  c->isNoRagDoll = true;
  c->isArmBand = false;
  c->power = 100;
  c->type = type;
  c->o2 = 100;
  // Number 65 is the second bad girl of StartSpawns, the one drawn with the f05 body; model 1
  // records that.
  if (r == 65) c->model = 1;
  c->no = r;
  chIndex = r + 1;
}

// Like spawn, but without drawing names and with health and money set to fixed values. Names stay
// as the template has them until applyRosterTables fills them in. StartSpawns uses it for types 3
// and 4.
void Main::spawnNoRandom(int type) {
  const int r = chIndex;
  Character* c = createCharacter("Tavinel/npc", maleByRosterRule(r, type) ? "Tavinel/m01_h_noRag" : "Tavinel/f02_h_noRag",
                                 spawn2Row(Spawn2.get(), r));
  if (!c) {
    leaveRosterPlaceEmpty(*this, r);
    return;
  }
  c->sex = maleByRosterRule(r, type) ? 1 : 0;
  if (secondBodyRosterNo(r) || r == 65) c->model = 1;
  c->isNoRagDoll = true;
  c->isArmBand = false;
  c->hp = 100;
  c->hpMax = c->hp;
  c->money = 0;
  c->power = 100;
  c->type = type;
  c->o2 = 100;
  c->isExit = false;
  c->isDead = false;
  c->no = r;
  chIndex = r + 1;
}

// Empty roster places and other kinds are passed over, so a student's index here is its roster
// number.
void Main::setStudentChairs() {
  for (std::size_t r = 0; r < chcc.size(); ++r)
    if (Character* c = chcc[r].get(); c && c->type == static_cast<int>(CharacterType::student))
      placeStudentChair(static_cast<int>(r));
}

void Main::placeStudentChair(int r) {
  // Students fill room after room in roster order. Were classStudentMax 8, number 19 would give
  // room 2 and seat 3, that is "ClassRoom (2)/Chair (3)".
  const int room = r / classStudentMax;
  const int seat = r % classStudentMax;
  // The first room and the first chair carry no number in the scene, so index 0 needs the bare
  // name.
  const std::string roomName = room == 0 ? "ClassRoom" : "ClassRoom (" + std::to_string(room) + ")";
  const std::string chairName = seat == 0 ? "Chair" : "Chair (" + std::to_string(seat) + ")";
  eng::SceneObject* chair = gameObject().scene().find("/School/" + roomName + "/" + chairName);
  const auto slots = static_cast<std::size_t>(classMax * classStudentMax);
  // The list is grown to one slot per seat before the checks, so getMyDesk finds an empty slot,
  // not a missing one, for a chair that was not found.
  if (studentChair.size() < slots) studentChair.resize(slots);
  if (!chair || r < 0 || static_cast<std::size_t>(r) >= studentChair.size()) {
    eng::logMessage("studentChairAdd failed");
    return;
  }
  studentChair[static_cast<std::size_t>(r)] = chair;
}

// Roster numbers come from the order of creation, and later code addresses characters by number,
// as with 64 for the lecturer. Adding, removing or swapping a spawn here shifts the numbers after
// it. The waits between stages let frames be drawn while the loading panel shows.
eng::Routine Main::StartSpawns() {
  SetActive(canvas.get(), "LOADING", true);
  gameInit();
  // onCreate has already made numbers 0 to 2, so this goes on from 3, one student per frame. A
  // failed spawn also advances chIndex, so the loop ends even without templates.
  while (chIndex < TeacherStartNo) {
    co_await eng::nextFrame();
    spawn(0);
  }
  if (Character* player = rosterCharacter(playerNo))
    if (auto* source = componentAt<eng::AudioSource>(player->audioSource.get())) source->volume = env1.vol2;
  // The teachers must come directly after the students: getMyDesk takes the number minus
  // TeacherStartNo as the classroom.
  for (int i = 0; i < classMax; ++i) spawn(1);
  co_await eng::nextFrame();

  spawn(2);
  spawnNoRandom(3);
  spawnNoRandom(4);
  co_await eng::nextFrame();

  for (const CharacterType kind : {CharacterType::crowd, CharacterType::crowd2, CharacterType::maid, CharacterType::maid})
    spawn(static_cast<int>(kind));
  co_await eng::nextFrame();

  // When the lecturer falls on 64, this stage covers 61 to 68: badBoy 61, shrineMaiden 62, badGirl
  // 63, lecturer 64, badGirl 65, maid 66, hairdresser 67, maid 68.
  for (const CharacterType kind : {CharacterType::badBoy, CharacterType::shrineMaiden, CharacterType::badGirl,
                                   CharacterType::lecturer, CharacterType::badGirl, CharacterType::maid,
                                   CharacterType::hairdresser, CharacterType::maid})
    spawn(static_cast<int>(kind));
  co_await eng::nextFrame();

  finishPopulation();
}

// Completes the roster in a fixed order: guards, looks and tables, club leaders, a saved game if
// one was chosen, then the removal of zombies. Guards are added last so that their variable number
// does not shift the fixed cast.
void Main::finishPopulation() {
  if (caniOS())
    for (int i = 0; i < env1.polMax; ++i) spawn(static_cast<int>(CharacterType::guard));
  setCharaStatus(3);

  // These values are set by hand before applyRosterTables, so a complete table row for number 64
  // would replace them.
  if (Character* lecturer = rosterCharacter(64)) {
    lecturer->sex = 1;
    lecturer->hairNo = 1;
    lecturer->hairColor = 2;
    lecturer->eyeColor = 1;
    lecturer->cosNo = 11;
    lecturer->megane = 2;
    lecturer->isArmBand = false;
    lecturer->armBand = {};
    lecturer->clubNo = 0;
    lecturer->fname = 201;
    lecturer->lname = 1;
    lecturer->UpdateStatusName();
  }

  applyRosterTables();
  setupAllUniformForce();

  // Index 0 stays -1 because clubs count from 1: leaders[1] is 18 and leaders[9] is 40. This must
  // follow applyRosterTables, which works out isArmBand anew from the club number and would take
  // the leaders' bands away.
  leaders.fill(-1);
  constexpr std::array<int, 9> kLeaders = {18, 7, 22, 21, 46, 12, 35, 16, 40};
  for (std::size_t club = 1; club <= kLeaders.size(); ++club) {
    leaders[club] = kLeaders[club - 1];
    if (Character* leader = rosterCharacter(leaders[club])) leader->isArmBand = true;
  }
  if (Character* c = rosterCharacter(15)) c->urine = 85;
  if (Character* c = rosterCharacter(16)) c->hungry = 85;

  if (env1.quality > 0) placeSeaAnimals();

  // Loading waits until the whole cast exists. Mode 2 passes 1 and mode 3 passes 2.
  if (loadGameMode == 2) playLoad(1);
  if (loadGameMode == 3) playLoad(2);

  // Runs after loading, so zombies present at that point go too. Their places are emptied, not
  // erased, because erasing would renumber everyone behind them.
  if (loadGameMode == 1 || noZombie) {
    for (std::size_t r = 0; r < chcc.size(); ++r) {
      Character* c = chcc[r].get();
      if (!c || !ch[r] || (c->type != static_cast<int>(CharacterType::zombie) &&
                           c->type != static_cast<int>(CharacterType::zombieGirl)))
        continue;
      // The routines are stopped while the character still exists, before its object is destroyed.
      c->stopAllRoutines();
      gameObject().scene().destroy(ch[r].get());
      ch[r] = {};
      chcc[r] = {};
    }
  }
  // Taken only now, when tables and loading have had their chance to change hairNo.
  for (std::size_t r = 0; r < chcc.size(); ++r)
    if (Character* c = chcc[r].get(); c && ch[r]) c->hairUndoNo = c->hairNo;

  // This releases the part of onFrame that runs the clock and the day's ladder, so it comes after
  // the roster is finished.
  loadComplete3 = true;
  SetActive(canvas.get(), "LOADING", false);
  eng::logMessage("population done: roster " + std::to_string(ch.size()));
}

// The tables are flat lists indexed by roster number: two entries per row in nameNo and
// hairEyeColor, three in revMeganeClubNo. Row 5 has its names at 10 and 11 and its rev, megane and
// club values at 15, 16 and 17. Characters beyond nameNo's last row are left untouched.
void Main::applyRosterTables() {
  const std::size_t tableRows = nameNo.size() / 2;
  for (std::size_t r = 0; r < tableRows && r < chcc.size(); ++r) {
    Character* c = chcc[r].get();
    if (!c || !ch[r]) continue;
    const int no = static_cast<int>(r);
    if (maleByRosterRule(no, c->type)) c->sex = 1;
    if (secondBodyRosterNo(no)) c->model = 1;
    // The player gets only the fixed names; hair, eyes and club are not taken from the tables.
    if (no == playerNo) {
      c->fname = 23;
      c->lname = 103;
    } else if (hairNo.size() > r && hairEyeColor.size() > 2 * r + 1 && revMeganeClubNo.size() > 3 * r + 2) {
      // The test above covers the highest index used in each table, so a row that is incomplete in
      // one of them is skipped as a whole.
      c->hairNo = hairNo[r];
      c->hairColor = hairEyeColor[2 * r];
      c->eyeColor = hairEyeColor[2 * r + 1];
      c->fname = nameNo[2 * r];
      c->lname = nameNo[2 * r + 1];
      c->rev = revMeganeClubNo[3 * r] == 1;
      c->megane = revMeganeClubNo[3 * r + 1];
      c->clubNo = revMeganeClubNo[3 * r + 2];
      c->isArmBand = false;
    }
    c->armBand = {};
    // Decides the band for everyone in the tables, the player included, and replaces the false set
    // above.
    c->isArmBand = c->clubNo == 100 || c->clubNo == 101 || c->clubNo == 102 || c->clubNo == 110;
    c->UpdateStatusName();

    if (c->type != static_cast<int>(CharacterType::zombie) && c->type != static_cast<int>(CharacterType::guard)) {
      // For students this finds the seat stored by placeStudentChair; without a stored chair there
      // is no anchor and no furniture is built.
      if (eng::SceneObject* desk = getMyDesk(no)) {
        if (c->type == static_cast<int>(CharacterType::teacher) || c->type == static_cast<int>(CharacterType::lecturer))
          SetTeacherDesk(desk);
        else if (c->type == static_cast<int>(CharacterType::student))
          SetDeskChair(desk, no);
      }
    }
    if (c->type == static_cast<int>(CharacterType::student) && no != playerNo && !c->isDead && !c->isExit) giveSchoolBag(*c);
  }
}

void Main::giveSchoolBag(Character& c) {
  // About four bags in five are of kind 1, the rest of kind 2.
  const std::size_t kind = eng::gameRandom().range(0, 9999) < 8000 ? 1 : 2;
  if (gameItems.size() <= kind) {
    eng::logWarning("school bag: no item template " + std::to_string(kind));
    return;
  }
  eng::SceneObject* bag = instantiateNamed(gameItems[kind], {0, 0, 0}, eng::Quaternion::identity());
  if (!bag) return;
  // itemEquipTorso comes after the torso exists, so a character without one is set up first.
  if (!c.playerTorso) c.setupNPC(c.no, true);
  c.itemEquipTorso(bag);
  c.isItemHave2 = 14;
  c.holdItem2 = bag;
  c.myBag = bag;
}

void Main::placeSeaAnimals() {
  struct School {
    const char* templ;
    int count;
    float lowY, highY;
  };
  static constexpr School kSchools[] = {{"foods/Tuna", 6, -1.5f, -1.2f},
                                        {"foods/Shark", 3, -1.3f, -0.9f},
                                        {"foods/Orca", 2, -1.3f, -0.9f},
                                        {"foods/Dolphin", 4, -1.0f, -0.85f},
                                        {"foods/Turtle", 2, -1.3f, -0.9f}};
  eng::Random& random = eng::gameRandom();
  for (const School& school : kSchools)
    for (int i = 0; i < school.count; ++i) {
      // All kinds share one rectangle of sea and differ in number and depth range; together they
      // make 17 animals.
      const float x = random.range(-200.0f, 50.0f);
      const float z = random.range(-478.0f, -267.0f);
      const float y = random.range(school.lowY, school.highY);
      instantiateNamed(school.templ, {x, y, z}, eng::Quaternion::identity());
    }
}

}  // namespace game
