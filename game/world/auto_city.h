#pragma once
// AutoCity: builds a town district when its scene starts. A fixed lattice of
// roads (11 rows x 9 columns of cells, 60 m apart in x and 45 m in z, row
// numbers growing toward -z) gets a road or crossing piece in every road cell,
// chosen from its four neighbours, and a randomly varied block of terraced
// houses and larger buildings in every other cell. Everything is a template
// instantiated under "/AutoCity/Road". Nothing runs per frame.
//
// The draws come from the game's random source: one seed always builds the
// same town; the roads never depend on it.
#include <array>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/data/fields.h"
#include "engine/scene/handle.h"

namespace game {

class AutoCity : public eng::Behaviour {
 public:
  enum class st {
    none = 0,
    road90V,
    road90H,
    road60V,
    road60H,
    road30H,
    road30V,
    crossTL,
    crossTR,
    crossTU,
    crossTD,
    crossX
  };
  static constexpr int kRows = 11;
  static constexpr int kColumns = 9;
  static constexpr int kCellWidth = 60;  // metres between columns (x)
  static constexpr int kCellDepth = 45;  // metres between rows (z)

  int topx = -230;  // x of column 0
  int topy = 250;   // z of row 0
  std::string road30 = "Road/Street1Lane30m";
  std::string road60 = "Road/Street1Lane60m";
  std::string road90 = "Road/Street1Lane90m";
  std::string crossT = "Road/CrossT";
  std::string crossX = "Road/CrossX";
  eng::ObjectRef pa;  // "/AutoCity/Road": parent of every piece
  // 1 road, 0 none; [row][column].
  std::array<std::array<int, kColumns>, kRows> map{};
  // The piece chosen per cell; only columns 0..8 are used.
  std::array<std::array<st, 11>, kRows> map2{};
  std::vector<std::string> house;     // 22 slots, 0..9 filled; 0 is the corner model
  std::vector<std::string> house3;    // 22 slots, 0..10 filled; 0 is the corner model
  std::vector<std::string> building;  // 3 large buildings, indexed by type

  AutoCity();

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;

  // The piece of a road cell with these road neighbours (none when no rule fits).
  static st pieceFor(bool left, bool right, bool up, bool down);
  // Fills map2 from map: rows 1..9, columns 1..7 of the road cells.
  void classify();
  void mapRender();
  // Instantiates template `pf` at (x, 0, y) with Euler rotation `rot0`, under pa.
  void put(int x, int y, const std::string& pf, const eng::Vector3& rot0);
  void putHouse(int x, int y);

 private:
  void place(const std::string& pf, const eng::Vector3& position, float yaw);
};

// bikeTear: spins a bicycle's wheel and pedals, a little faster every frame.
class bikeTear : public eng::Behaviour {
 public:
  eng::ObjectRef zenrin;  // the wheel, first descendant whose name holds "Cylinder098"
  eng::ObjectRef pedal;   // "PedalPivot"
  eng::ObjectRef handle;  // "HandleSet" (found, not moved)
  float angle = 0;        // degrees turned this frame

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
};

}  // namespace game
