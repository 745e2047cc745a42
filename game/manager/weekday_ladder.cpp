// The school day's ladder: the lessons, breaks, lunch, cleaning, club time
// and the way home, by the clock.
#include <array>

#include "game/manager/main.h"
#include "game/manager/phase_ladder.h"

namespace game {
namespace {

using When = LadderRow::When;

// Latest first, so a step left behind (a skip button, a slot load) is caught
// by the row of its own part of the day.
constexpr std::array<LadderRow, 17> kWeekdayLadder = {{
    {When::from, 68400, 1, 10, 11, &Main::AfterSchool2},
    {When::before, 25200, 11, 11, 0, nullptr},
    {When::from, 64800, 9, 9, 10, &Main::AfterSchool},
    {When::from, 53100, 8, 8, 9, &Main::ClubTime},
    {When::from, 52200, 7, 7, 8, &Main::CleanSchool},
    {When::from, 50400, 6, 6, 7, &Main::GotoClassRoom},
    {When::from, 48600, 6, 6, kKeepStep, &Main::FreeTime},
    {When::from, 46800, 5, 5, 6, &Main::GotoClassRoom},
    {When::from, 41400, 5, 5, kKeepStep, &Main::lunchTime},
    {When::from, 39600, 4, 4, 5, &Main::GotoClassRoom},
    {When::from, 37800, 4, 4, kKeepStep, &Main::FreeTime},
    {When::from, 36000, 3, 3, 4, &Main::GotoClassRoom},
    {When::from, 34200, 3, 3, kKeepStep, &Main::FreeTime},
    {When::from, 32400, 2, 2, 3, &Main::GotoClassRoom},
    {When::from, 30600, 2, 2, kKeepStep, &Main::FreeTime},
    {When::from, 28800, 1, 1, 2, &Main::GotoClassRoom},
    {When::from, 25200, 0, 0, 1, &Main::GotoSchool},
}};

}  // namespace

void Main::weekdayLadderStep() { takeLadderRow(*this, kWeekdayLadder); }

}  // namespace game
