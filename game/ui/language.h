#pragma once
// The language of the scene texts and pictures switched by the language
// components (the game's own texts follow Main::English and Main::Spanish).
namespace game {

enum class Language : int { Chinese = 0, English = 1 };

}  // namespace game
