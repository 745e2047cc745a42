#pragma once
// The lines characters say in conversations, drawn from the word tables
// (assets/tables/character_words.json) in the current language: the English
// lists for everyone in English, the boys' or the girls' Chinese lists by sex.
#include <string>

namespace game {

class Character;

enum class TalkLines {
  thanks,   // reply to a praise (good)
  hurt,     // reply to an insult (bad)
  praise,   // good2
  insult,   // bad2
};

// A line of `list` for a speaker of `sex`, drawn evenly; "" for an empty list.
std::string drawTalkLine(const Character& speaker, TalkLines list, int sex);

}  // namespace game
