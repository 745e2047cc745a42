// The character info sheet, the ask-out and kiss readiness text, and the turn
// towards the player when a conversation starts.
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/format.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

enum class SheetLanguage { chinese, english, spanish };

SheetLanguage sheetLanguage() {
  // Spanish is tested first and wins even when English is set too; justAMoment looks at Spanish
  // only inside its English branch, so the two flags can be on together.
  if (Main::Spanish) return SheetLanguage::spanish;
  return Main::English ? SheetLanguage::english : SheetLanguage::chinese;
}

// Texts by language: Chinese, English, Spanish.
std::string inLanguage(SheetLanguage l, const std::string& zh, const std::string& en, const std::string& es) {
  switch (l) {
    case SheetLanguage::english: return en;
    case SheetLanguage::spanish: return es;
    // Chinese is the default branch, so any value besides the two named ones gets it.
    default: return zh;
  }
}

std::string x1(float v) { return eng::formatFixed(v, 1); }
std::string x0(float v) { return eng::formatFixed(v, 0); }

// The club label of a student; empty where a language has none.
std::string clubLabel(int clubNo, SheetLanguage l) {
  struct Club {
    int no;
    const char* en;
    const char* es;  // nullptr: no Spanish label
    const char* zh;
  };
  static constexpr Club kClubs[] = {
      {0, " Club:none", " Club:none", " 俱乐部:无"},
      {1, " Club:Tennis", " Club:Tennis", " 俱乐部:网球社"},
      {2, " Club:Swimming", " Club:Swimming", " 俱乐部:游泳部"},
      {3, " Club:Game", " Club:Game", " 俱乐部:游戏社"},
      {4, " Club:Karate", " Club:Karate", " 俱乐部:空手部"},
      {5, " Club:Baske", " Club:Baske", " 俱乐部:篮球部"},
      {6, " Club:Gardening", nullptr, " 俱乐部：园艺部"},
      {7, " Club:Music", nullptr, " 俱乐部：音乐部"},
      {8, " Club:Cooking", nullptr, " 俱乐部：调理部"},
      {9, " Club:Soccer", nullptr, " 俱乐部：足球部"},
      {100, " President", " Presidente", " 学生会会长"},
      {101, " Secretary", " Secretaria", " 学生会书记"},
      {102, " Treasurer", " Tesorero", " 学生会会记"},
      {103, " Librarian", nullptr, " 图书委员"},
      {110, " Safety Committee", " comite de seguridad", " 安全纪律委员"},
  };
  for (const Club& club : kClubs) {
    if (club.no != clubNo) continue;
    // Club 6 to a Spanish reader has a null label and becomes an empty string, because appending a
    // null pointer to the sheet would be undefined behaviour.
    const char* label = l == SheetLanguage::english ? club.en : l == SheetLanguage::spanish ? club.es : club.zh;
    return label ? label : "";
  }
  // Numbers missing from the table, such as 10, simply add nothing to the line.
  return "";
}

float opinionOf(const Character& rater, int of) {
  // A number outside the row counts as a neutral 0, so callers may pass -1 for nobody.
  return of >= 0 && of < static_cast<int>(rater.reputation.size()) ? rater.reputation[static_cast<std::size_t>(of)]
                                                                     : 0.0f;
}

}  // namespace

// Builds the sheet about no2 as seen by this character: the distance and the "eval for you" value
// are measured against the one it is called on. A negative or unknown number gives an empty sheet.
std::string Character::information0(int no2) const {
  if (no2 < 0) return "";
  const Character* c = Main::rosterCharacter(no2);
  if (!c) return "";
  const SheetLanguage l = sheetLanguage();
  // Where a line tests only this flag, Spanish readers get the English wording.
  const bool zh = l == SheetLanguage::chinese;
  const bool es = l == SheetLanguage::spanish;
  const bool isPlayer = no2 == playerNo;
  const std::string classNo = std::to_string(getMyClassNo(no2));
  using T = CharacterType;
  std::string s = getName(no2) + (zh ? "的信息\n\n" : "'s information\n\n");

  if (c->type == static_cast<int>(T::student)) {
    const std::string shownNo = std::to_string(no2 + 1);
    s += zh ? "学籍番号#" + shownNo + " 等级:" + classNo + "组" : "#" + shownNo + " Class " + classNo;
    s += clubLabel(c->clubNo, l);
    if (main)
      for (int club = 1; club <= 9; ++club)
        if (main->leaders[static_cast<std::size_t>(club)] == no2) s += zh ? "(部长)" : "(Leader)";
    s += "\n";
  }
  switch (static_cast<T>(c->type)) {
    case T::teacher:
      s += inLanguage(l, "教师 担任:" + classNo + "组\n", "Teacher class" + classNo + "\n", "Maestro class" + classNo + "\n");
      break;
    case T::clerk: s += zh ? "事务員\n" : "Clerk\n"; break;
    case T::principal: s += zh ? "校长\n" : "Principal\n"; break;
    case T::nurse: s += zh ? "养护教谕\n" : "Nurse\n"; break;
    case T::lecturer: s += zh ? "讲师\n" : "Lecture\n"; break;
    case T::hairdresser: s += zh ? "美容师\n" : "Hairdresser\n"; break;
    // A student has had its line above, and a kind without a case gets no line at all.
    default: break;
  }

  s += inLanguage(l, "智力:", "Inteligence:", "Inteligencia:") + x1(c->inteli) + " " +
       inLanguage(l, "体力:", "Power:", "Poder:") + x1(c->power) + " " + "H.P:" + x0(c->hp) + "/" + x0(c->hpMax) + "\n";
  s += inLanguage(l, "空腹:", "Hungry:", "Hambre:") + x1(c->hungry) + " " + inLanguage(l, "设备:", "Pee:", "Pipí:") +
       x1(c->urine) + " " + "O2:" + x1(c->o2) + (es ? "\n " : "\n");
  if (zh) {
    s += std::to_string(c->money) + "日元 ";
  } else {
    s += "$";
    // The same amount is shown as whole yen or, divided by 100, as dollars: 1250 reads as 1250日元
    // or $12.5.
    s += x1(static_cast<float>(c->money) / 100.0f) + " ";
  }
  if (isPlayer && main) s += std::to_string(main->mis1.GP) + "GP ";
  s += (zh ? "感情:" : "Emotion:") + x1(c->emotion) + "\n";
  // A negative number means no lover, and the line is then left out altogether.
  if (c->lover >= 0)
    s += (zh ? "恋人:" : "Lover:") + getName(c->lover) + "(#" + std::to_string(c->lover + 1) + ")\n";

  // The four relation lines: the value is no2's own opinion of the one named.
  struct Relation {
    int who;
    bool liked;  // "none" at 10 or less; otherwise (hated) "none" at -5 or more
    const char* zh;
    const char* en;
    const char* es;
    const char* zhNone;
  };
  const Relation relations[] = {
      {c->LoveMaxNo, true, "喜欢的对象:", "The most like:", "el que mas gusta:", "喜欢的对象:没有\n"},
      {c->HateMaxNo, false, "讨厌的对象:", "The most hate:", "el mas odia:", "讨厌的对象:没有\n"},
      {c->LovedMaxNo, true, "讨人喜欢的人:", "The most being liked:", "el que más gustado:", "被喜欢的人:没有\n"},
      {c->HatedMaxNo, false, "最惹人讨厌的人:", "The most being hated:", "el que más odiado:", "被讨厌的人:没有\n"},
  };
  for (const Relation& r : relations) {
    // With nobody recorded the value becomes 0, which both tests below treat as none, so getName
    // is never asked for a negative number here.
    const float value = r.who >= 0 ? opinionOf(*c, r.who) : 0.0f;
    // The limits themselves still count as none: a liking of 10 is not shown but 11 is, and a
    // dislike of -5 is not shown but -6 is.
    const bool none = r.liked ? value <= 10 : value >= -5;
    const std::string head = l == SheetLanguage::chinese ? r.zh : l == SheetLanguage::english ? r.en : r.es;
    if (none)
      s += zh ? std::string(r.zhNone) : head + "none\n";
    else
      s += head + getName(r.who) + "(#" + std::to_string(r.who + 1) + (zh ? ")评价:" : ")Eval:") + x1(value) + "\n";
  }

  s += (zh ? "综合评价:" : "Total Eval:") + x1(c->TotalEval) + (zh ? " 平均评价" : " Avg Eval") + x1(c->AVGEval) + "\n";
  if (!isPlayer) {
    const float distance = eng::Vector3::distance(transform().position(), c->transform().position());
    // Reads the other's row at this character's number, so it tells what no2 thinks of the reader
    // and not the reverse.
    s += (zh ? "对你的评价:" : "eval for you:") + x1(opinionOf(*c, no)) + " " +
         inLanguage(l, "距離:", "Distance:", "Distancia:") + x1(distance) + "\n";
  }
  // For both rumours -1 stands for none, and the text is left out.
  if (c->goodRumorNo != -1)
    s += (zh ? "好传闻:" : "good rumor:") + getName(c->goodRumorNo) + "(" + std::to_string(c->goodRumorPower) + ") ";
  if (c->badRumorNo != -1)
    s += (zh ? "坏传闻:" : "bad rumor:") + getName(c->badRumorNo) + "(" + std::to_string(c->badRumorPower) + ")";
  // The player's own state is listed only while Main::Auto is on; for everyone else it is always
  // listed.
  if (!isPlayer || Main::Auto) s += (zh ? "\nstate:" : "state:") + Character::stName(c->state);
  if (isPlayer) {
    const int zombies = main ? main->env1.zombieKillerCount : 0;
    s += (zh ? "\n累计击退僵尸数:" : "\nzombie killer count:") + std::to_string(zombies) +
         (zh ? "\n成功数:" : "\nassassinations:") + std::to_string(Main::humanKillerCount);
  }
  return s;
}

void Character::information(int no2) {
  // Does nothing without a panel or label. For an unknown character the empty sheet is written all
  // the same, which clears the previous text.
  if (eng::SceneObject* panel = Text.get())
    if (auto* label = panel->getComponent<eng::Text>()) label->text = information0(no2);
}

std::string Character::KissAskOutInterval(int no2) const {
  const Character* c = Main::rosterCharacter(no2);
  // Neither a kiss nor a confession is on offer in these cases, and the empty result adds no text.
  if ((main && main->isZombie) || !c || c->type != static_cast<int>(CharacterType::student) || c->isDead ||
      c->freeze || c->isExit)
    return "";
  const bool english = Main::English;
  const std::string seconds = x0(c->kissTimer);
  // Looks at the other's lover entry, not at this character's own, and comes first, so a couple is
  // never shown the ask-out text.
  if (c->lover == no) {
    if (c->kissTimer <= 0) return english ? " kiss possible" : " 接吻";
    return english ? " kiss interval " + seconds + "sec" : " 接吻" + seconds + "秒";
  }
  // The same minimum of 50 that confessionAccepted demands of the one who confesses.
  if (opinionOf(*this, no2) >= 50) {
    if (c->kissTimer <= 0) {
      // Matches the odds in confessionAccepted: an opinion of 200 gives 50%, just as rolls below
      // 200 * 25 = 5000 out of 10000 succeed there. The cast drops any fraction.
      const std::string chance = std::to_string(static_cast<int>(opinionOf(*c, no) * 0.25f));
      return english ? " AskOut possible (success" + chance + "%)" : " 告白几率" + chance + "%)";
    }
    return english ? " AskOut interval " + seconds + "sec" : " 告别间隔" + seconds + "秒";
  }
  return "";
}

// Turns the other character towards this one; this one does not move.
void Character::LookAtMe(int no2) {
  Character* other = Main::rosterCharacter(no2);
  if (!other) return;
  // A seated character keeps its direction, as turning it would twist it out of its seat. Without
  // an animator it counts as standing.
  if (eng::SceneObject* animated = other->anim.get())
    if (auto* animator = animated->getComponent<eng::Animator>(); animator && animator->getBool("SitDown")) return;
  eng::Vector3 toMe = transform().position() - other->transform().position();
  // Dropping the height difference keeps the other upright when the two stand at different levels.
  toMe.y = 0;
  // Two characters on the same spot give no direction to face; the limit on the square corresponds
  // to a tenth of a millimetre.
  if (toMe.sqrMagnitude() < 1e-8f) return;
  other->transform().setForward(toMe);
}

}  // namespace game
