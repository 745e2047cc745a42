#pragma once
// Main2: the second manager object, "/Main2". It holds the named spots of the
// map (wayPoints, by way-point number) and four seat pools, each a list of
// places with a parallel owner list of roster numbers (-1 free).
//
// Users claim a place by writing their roster number into its owner cell and
// may give it back by writing -1. Once a second of game time Main2 gives back
// every place whose holder has walked away from it: at or beyond the pool's
// release distance (library 1 m, boys' restroom 2 m, council room 1 m, beach
// 1.5 m). A holder that no longer exists (destroyed, or a roster number past
// the end of the roster) frees its place at that check too. Places and
// owners come with the scene and are never resized; where an owner list is
// shorter than its places, only the places it covers are checked.
#include <vector>

#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
}

namespace game {

class Main;

class Main2 : public eng::Behaviour {
 public:
  static constexpr float kCheckEverySeconds = 1;
  static constexpr float kLibraryReleaseMetres = 1;
  static constexpr float kRestroomReleaseMetres = 2;
  static constexpr float kCouncilReleaseMetres = 1;
  static constexpr float kBeachReleaseMetres = 1.5f;

  eng::Ref<Main> main;  // "/Main", found at the first step
  std::vector<eng::ObjectRef> wayPoints;
  std::vector<eng::ObjectRef> libChairs;
  std::vector<int> libChairsOwn;
  std::vector<eng::ObjectRef> mensToilets;
  std::vector<int> mensToiletsOwn;
  std::vector<eng::ObjectRef> CouncilChairs;
  std::vector<int> CouncilChairsOwn;
  std::vector<eng::ObjectRef> SeaChairs;
  std::vector<int> SeaChairsOwn;
  float timer = kCheckEverySeconds;  // seconds to the next release check

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;

  // Gives back the places of one pool whose holders are gone or at least
  // `releaseMetres` away.
  static void releaseAbandoned(const std::vector<eng::ObjectRef>& places, std::vector<int>& owners,
                               float releaseMetres);
};

void registerMain2(eng::ComponentRegistry& registry);

}  // namespace game
