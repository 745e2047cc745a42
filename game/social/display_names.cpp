// Display names (a kanji family name, a blank and a romaji family name, with
// fixed names for special roster numbers and kinds) and the name plates.
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

// The user's chosen name and the male default names hang on this number, whereas the lover's name
// is found through main->playerNo.
constexpr int kPlayerRosterNo = 2;

enum class NamePart { whole, family, given };

// Goes by the exact name of the object in holdItem2; with nothing there the character is unmasked.
bool isMasked(const Character& c) {
  const eng::SceneObject* worn = c.holdItem2.get();
  return worn && (worn->name() == "Anbumask" || worn->name() == "Anbumask2");
}

bool kindIs(int type, CharacterType a, CharacterType b) {
  return type == static_cast<int>(a) || type == static_cast<int>(b);
}

// The fixed name of a special kind for one name part, or nullptr.
const char* kindName(int type, NamePart part) {
  using T = CharacterType;
  // Each entry covers a kind and its zombie counterpart, so the name survives the change. The
  // kinds zombie, zombieHuman and zombieGirl have no entry and fall through to nullptr, which
  // sends the caller on to its next rule.
  if (kindIs(type, T::guard, T::zombieGuard)) return "樱花";
  if (kindIs(type, T::maid, T::zombieMaid)) return part == NamePart::whole ? "妮蔻" : "娜娜";
  if (kindIs(type, T::badBoy, T::zombieBadBoy)) return "坏男孩";
  if (kindIs(type, T::badGirl, T::zombieBadGirl)) return "坏女孩";
  if (kindIs(type, T::shrineMaiden, T::zombieShrineMaiden)) {
    if (part == NamePart::whole) return "旧梦";
    return part == NamePart::family ? "千梦" : "灵梦";
  }
  return nullptr;
}

// Keyed by the raw roster number, which is one lower than the number shown to the user: entry 7
// belongs to the character displayed as #8. The result is nullptr for everyone else.
const char* fixedFamilyName(int no2) {
  static constexpr std::pair<int, const char*> kFixed[] = {
      {7, "天空"}, {14, "朝里"}, {22, "京都"}, {30, "系统"}, {34, "凯悦"}, {36, "大纪"},
      {38, "裕太郎"}, {40, "吉木"}, {44, "晃"}, {45, "凛"}, {64, "亚丽"},
  };
  for (const auto& [number, name] : kFixed)
    if (number == no2) return name;
  return nullptr;
}

// An index outside the table gives an empty name instead of reading past its end, which also
// covers a negative index.
std::string tableEntry(const std::vector<std::string>& table, int index) {
  return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)] : std::string();
}

// The rules the three name operations share up to the settings-record names:
// no character, the mask, the lover's and the user's names. True when one applied.
bool sharedNameRule(const Main* main, int no2, std::string_view maskedEnglish, std::string_view maskedChinese,
                    std::string& out) {
  // A true result means out is final, even when it is empty. A false result guarantees that the
  // character exists, and the three callers rely on this when they dereference the roster lookup
  // without a test.
  const Character* c = Main::rosterCharacter(no2);
  if (!c) {
    out.clear();
    return true;
  }
  // Comes before the lover's and the user's names, so a mask hides those as well.
  if (isMasked(*c)) {
    out = Main::English ? maskedEnglish : maskedChinese;
    return true;
  }
  // Without a main object there are no settings to read, and the caller goes on to the built-in
  // names.
  if (!main) return false;
  const Character* player = Main::rosterCharacter(main->playerNo);
  // The stored name stands in for the whole, the family and the given name alike, so all three
  // operations return the same text for the lover.
  if (player && player->lover == no2 && !main->env1.loverName.empty()) {
    out = main->env1.loverName;
    return true;
  }
  if (no2 == kPlayerRosterNo && !main->env1.userName.empty()) {
    out = main->env1.userName;
    return true;
  }
  return false;
}

bool isMalePlayer(int no2, const Character& c) { return no2 == kPlayerRosterNo && c.sex == 1; }

std::string familyName(const Main* main, int no2) {
  std::string out;
  if (sharedNameRule(main, no2, "Unknown", "不明", out)) return out;
  const Character& c = *Main::rosterCharacter(no2);
  // From here on the order decides. The roster number is looked up before the kind, so a guard
  // with number 7 would get 天空 as family name, not 樱花.
  if (isMalePlayer(no2, c)) return Main::English ? "Satoshi" : "聪";
  if (c.type == static_cast<int>(CharacterType::hairdresser)) return "千里";
  if (const char* fixed = fixedFamilyName(no2)) return fixed;
  if (const char* special = kindName(c.type, NamePart::family)) return special;
  return tableEntry(Main::lnamesE(), c.lname);
}

std::string givenName(const Main* main, int no2) {
  std::string out;
  if (sharedNameRule(main, no2, "Unknown", "不明身份", out)) return out;
  const Character& c = *Main::rosterCharacter(no2);
  if (isMalePlayer(no2, c)) return Main::English ? "Itoh" : "伊藤";
  if (const char* special = kindName(c.type, NamePart::given)) return special;
  // Reached without a look at the fixed numbers, which set family names only; those characters
  // take their given name from the table like others.
  return tableEntry(Main::fnamesE(), c.fname);
}

std::string wholeName(const Main* main, int no2) {
  std::string out;
  if (sharedNameRule(main, no2, "Unknown", "不明身份", out)) return out;
  const Character& c = *Main::rosterCharacter(no2);
  // Special kinds must be caught before the two halves are joined: a guard has 樱花 as both family
  // and given name and would otherwise read 樱花 樱花.
  if (const char* special = kindName(c.type, NamePart::whole)) return special;
  if (isMalePlayer(no2, c)) return "伊藤聪";
  // Both calls repeat the shared rules, but these have just been found not to apply, so each call
  // yields its own half.
  return familyName(main, no2) + " " + givenName(main, no2);
}

void writePlate(Character& c, const std::string& text) {
  // The outline is a second text mesh behind its own reference and needs the same text, or the two
  // would show different names. A missing plate or mesh is skipped.
  for (const eng::ObjectRef& plate : {c.StatusText, c.StatusTextOutline})
    if (eng::SceneObject* o = plate.get())
      if (auto* mesh = o->getComponent<eng::TextMesh>()) mesh->text = text;
}

bool photoBoothInUse(const Character& c) { return c.main && c.main->inPrecra; }

}  // namespace

// The Character versions pass a main that may be null, which costs them the lover's and user's
// names; the Main versions pass themselves and always have the settings.
std::string Character::getName(int no2) const { return wholeName(main.get(), no2); }
std::string Character::getLname(int no2) const { return familyName(main.get(), no2); }
std::string Character::getFname(int no2) const { return givenName(main.get(), no2); }

std::string Main::getName(int no2) const { return wholeName(this, no2); }
std::string Main::getLname(int no2) const { return familyName(this, no2); }
std::string Main::getFname(int no2) const { return givenName(this, no2); }

// Refreshes the character's own plates. The labels are English whatever the language setting,
// though the name from getName follows it.
void Character::UpdateStatusName() {
  using T = CharacterType;
  std::string text;
  const std::string name = getName(no);
  // Replaces the label only for roster number 2. Another masked character keeps its suffix, so a
  // masked nurse reads "Unknown" with "(Nurse)" below it in English.
  if (no == kPlayerRosterNo && isMasked(*this)) {
    text = "Unknown";
  } else {
    switch (static_cast<T>(type)) {
      case T::student:
      case T::teacher: text = name; break;
      case T::clerk: text = name + "\n(Clerk)"; break;
      case T::principal: text = name + "\n(Principal)"; break;
      case T::nurse: text = name + "\n(Nurse)"; break;
      case T::lecturer: text = name + "(Lecturer)"; break;
      case T::hairdresser: text = name + "\n(Hairdresser)"; break;
      case T::guard: text = "Sakura"; break;
      case T::badGirl: text = "Bad girl"; break;
      case T::maid: text = "Naoko"; break;
      case T::badBoy: text = "Bad boy"; break;
      case T::shrineMaiden: text = "Reimu"; break;
      case T::zombie: text = "Zombie"; break;
      case T::zombieHuman: text = name + "\n(Zombie)"; break;
      case T::zombieGuard: text = "Sakura\n(Zombie)"; break;
      case T::zombieMaid: text = "Naoko\n(Zombie)"; break;
      case T::zombieGirl: text = "ZombieGirl"; break;
      case T::zombieBadBoy: text = "Bad boy\n(Zombie)"; break;
      case T::zombieShrineMaiden: text = "Reimu\n(Zombie)"; break;
      default: text = name + "\n(crowd)"; break;
    }
  }
  // The plates are blanked, not just left alone, since they would otherwise go on showing the
  // previous text.
  if (photoBoothInUse(*this)) {
    eng::logMessage("npc名称4：" + text);
    writePlate(*this, std::string());
    return;
  }
  writePlate(*this, text);
}

// Labels any roster character, in the current language and with class numbers, while the overload
// without a number serves the character itself. An unknown number changes nothing.
void Character::UpdateStatusName(int no2) {
  using T = CharacterType;
  Character* c = Main::rosterCharacter(no2);
  if (!c) return;
  const bool english = Main::English;
  const std::string name = getName(no2);
  // Worked out for every kind, though only the student and teacher plates use it.
  const std::string classNo = std::to_string(getMyClassNo(no2));
  // English plate, other-language plate.
  auto pick = [english](std::string en, std::string other) { return english ? en : other; };
  std::string text;
  if (no2 == kPlayerRosterNo && isMasked(*c)) {
    text = pick("Unknown", "不明");
  } else {
    switch (static_cast<T>(c->type)) {
      // The roster number counts from 0 and the plate from 1, so number 4 shows as #5. The
      // other-language plate carries the name alone.
      case T::student: text = pick(name + "\n(Class" + classNo + " #" + std::to_string(no2 + 1) + ")", name); break;
      case T::teacher: text = pick(name + "\n(Class" + classNo + " teacher)", name + "(" + classNo + "组担任)"); break;
      case T::clerk: text = pick(name + "\n(Clerk)", name + "(事务)"); break;
      case T::principal: text = pick(name + "\n(Principal)", name + "(校长)"); break;
      case T::nurse: text = pick(name + "\n(Nurse)", name + "(保姆)"); break;
      case T::guard: text = "Sakura"; break;
      case T::badGirl: text = pick("Bad girl", "女不良"); break;
      case T::maid: text = "Naoko"; break;
      case T::badBoy: text = pick("Bad boy", "不良"); break;
      case T::shrineMaiden: text = pick("Reimu", "霊夢"); break;
      case T::zombie: text = pick("Zombie", "僵尸"); break;
      case T::zombieHuman: text = pick(name + "\n(Zombie)", name + "(僵尸)"); break;
      case T::zombieGuard: text = pick("Sakura\n(Zombie)", "Sakura(僵尸)"); break;
      case T::zombieMaid: text = pick("Naoko\n(Zombie)", "Naoko(僵尸)"); break;
      case T::zombieGirl: text = pick("ZombieGirl", "僵尸女孩"); break;
      case T::zombieBadBoy: text = pick("Bad boy\n(Zombie)", "不良(僵尸)"); break;
      case T::zombieShrineMaiden: text = pick("Reimu\n(Zombie)", "霊夢(僵尸)"); break;
      default: text = pick(name + "\n(crowd)", name + "(线)"); break;
    }
  }
  // The booth is looked up through this character's main, but the plates blanked are those of no2.
  if (photoBoothInUse(*this)) {
    eng::logMessage("npc名称1：" + text);
    writePlate(*c, std::string());
    return;
  }
  if (!c->StatusText && !c->StatusTextOutline) return;
  eng::logMessage("npc名称：" + text);
  writePlate(*c, text);
}

}  // namespace game
