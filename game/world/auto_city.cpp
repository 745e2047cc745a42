/*
 * Lays out a town from a fixed road grid, and separately turns the parts of a bicycle. AutoCity's
 * onStart finds the parent object, classify turns the grid into road pieces, and mapRender walks
 * the cells, sending roads to put and the remaining cells to putHouse, which fills a block through
 * place. The random draws happen in cell order inside putHouse, so adding, removing or reordering
 * a draw changes the rest of the town for a given seed. bikeTear is independent of the town and
 * works every frame.
 */
#include "game/world/auto_city.h"

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"

namespace game {

namespace {

// The town's road lattice: the outer ring of cells stays free for houses.
constexpr std::array<std::array<int, AutoCity::kColumns>, AutoCity::kRows> kRoadGrid{{
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 0},
    {0, 1, 0, 1, 0, 1, 0, 1, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 0},
    {0, 1, 0, 1, 0, 1, 0, 1, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 0},
    {0, 1, 0, 1, 0, 1, 0, 1, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 0},
    {0, 1, 0, 1, 0, 1, 0, 1, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
}};

// An inTenThousand of 7000 passes for draws 0 to 6999, or 70 % of the time.
bool chance(eng::Random& random, int inTenThousand) { return random.range(0, 9999) < inTenThousand; }

// The spots of a block where a large building may stand instead of houses.
struct BuildingSpot {
  // Block cell: i runs along z from -3 to 3, j along x from 0 to 7.
  int i, j;
  float dx, dz;       // from the block's centre
  int chance;         // in 10000
  bool needsNoType1;  // not when the last building that counts was a type 1
  bool countsAsLast;  // sets the last building type
  float yawType1;
  float yawSide;      // 3000 in 10000 of the others
  float yawOther;
};

constexpr BuildingSpot kBuildingSpots[] = {
    {3, 4, 14, 31.5f, 7000, false, true, 180, -90, 0},   {3, 6, 40, 31.5f, 7000, true, true, 180, -90, 0},
    {3, 2, -17, 31.5f, 5000, true, false, 180, -90, 0},  {3, 0, -38, 31.5f, 7000, false, true, 180, -90, 0},
    {-2, 0, -38, -21, 7000, false, true, 0, -90, 180},   {-2, 2, -17, -21, 5000, true, false, 0, 90, 180},
};

const BuildingSpot* buildingSpotAt(int i, int j) {
  for (const BuildingSpot& spot : kBuildingSpots)
    if (spot.i == i && spot.j == j) return &spot;
  return nullptr;
}

// Yaw of a house in cell (i, j) of its block; `fromHouse` says which list it came from.
float houseYaw(int i, int j, bool fromHouse) {
  // These two corners come before the general j == 0 rule because the corner models of the two
  // lists need different yaws.
  if ((i == -3 || i == 3) && j == 0) return fromHouse ? -90.0f : 0.0f;
  if (i == -3 && j == 7) return 180;
  if (i == 3 && j == 7) return 0;
  if (j == 0) return -90;
  if (j == 7) return 90;
  switch (i) {
    case 3: return 0;
    case -3: return 180;
    case -2: return 0;
    case 0: return 180;
    case 1: return 0;
    // Only i -1 and 2 get here. They are alleys in layout 1, and layout 0 leaves out j 2 and 5, so
    // the two tests below cover the houses that remain.
    default:
      if (j == 1 || j == 4) return 90;
      if (j == 3 || j == 6) return -90;
      return 0;
  }
}

}  // namespace

AutoCity::AutoCity() : map(kRoadGrid) {
  house = {"House/cornerterrace1c", "House/cornerterrace1cm", "House/terraced1a", "House/terraced1am",
           "House/terraced1c",      "House/terraced1cm",      "House/terraced3c", "House/terraced3cm",
           "House/terraced4a",      "House/terraced4am"};
  // The added slots hold empty names, which place ignores.
  house.resize(22);
  house3 = {"House3/terracedcorner3story1", "House3/modernterrace3story1cm", "House3/modernterrace3story1",
            "House3/modernterrace3story1c", "House3/modernterrace3story1m",  "House3/modernterrace3story2",
            "House3/modernterrace3story2m", "House3/modernterrace3story3",   "House3/modernterrace3story3m",
            "House3/modernterrace3story4b", "House3/modernterrace3story4c"};
  house3.resize(22);
  building = {"building/build_1", "building/build_2", "building/build_3"};
}

void AutoCity::fields(eng::FieldVisitor& v) {
  v("topx", topx);
  v("topy", topy);
  v("road30", road30);
  v("road60", road60);
  v("road90", road90);
  v("crossT", crossT);
  v("crossX", crossX);
  v("pa", pa);
  v("house", house);
  v("house3", house3);
  v("building", building);
}

void AutoCity::onStart() {
  // A parent that is already set is kept; the path is only searched without one.
  if (!pa) pa = gameObject().scene().findAnyPath("/AutoCity/Road");
  if (!pa) {
    eng::logWarning("AutoCity: no /AutoCity/Road to build under; the town stays empty");
    return;
  }
  // Has to come before mapRender: map2 starts out as none everywhere, which would be drawn as
  // houses in every cell.
  classify();
  mapRender();
}

// Packs the neighbours into four bits, left 8, right 4, up 2, down 1; left, up and down give
// 0b1011, a crossTL. The crossT names pair with the yaws in mapRender rather than with an arm:
// crossTU has arms right, up and down, crossTR left, right and up. Change both places together.
AutoCity::st AutoCity::pieceFor(bool left, bool right, bool up, bool down) {
  const int key = (left ? 8 : 0) | (right ? 4 : 0) | (up ? 2 : 0) | (down ? 1 : 0);
  switch (key) {
    case 0b1111: return st::crossX;
    case 0b0011: return st::road60V;
    case 0b1100: return st::road90H;
    case 0b0101:
    case 0b1001:
    case 0b0110:
    case 0b1010: return st::crossX;  // corners use the four-way crossing
    case 0b0111: return st::crossTU;
    case 0b1101: return st::crossTD;
    case 0b1011: return st::crossTL;
    case 0b1110: return st::crossTR;
    // A road cell with fewer than two road neighbours ends here, and mapRender then fills it with
    // houses.
    default: return st::none;
  }
}

void AutoCity::classify() {
  for (auto& row : map2) row.fill(st::none);
  // Leaving out the outer ring keeps the four neighbour lookups inside the grid.
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 7; ++c)
      if (map[r][c] == 1)
        map2[r][c] = pieceFor(map[r][c - 1] == 1, map[r][c + 1] == 1, map[r - 1][c] == 1, map[r + 1][c] == 1);
}

void AutoCity::mapRender() {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      // Row 2, column 3 lies at x = -230 + 180 = -50 and z = 250 - 90 = 160 with the default
      // origin.
      const int x = topx + kCellWidth * c;
      const int z = topy - kCellDepth * r;
      switch (map2[r][c]) {
        case st::none: putHouse(x, z); break;
        case st::road90H: put(x, z, road90, {-90, 90, 0}); break;
        case st::road60V: put(x, z, road60, {-90, 0, 0}); break;
        case st::crossTL: put(x, z, crossT, {-90, 0, 0}); break;
        case st::crossTR: put(x, z, crossT, {-90, 90, 0}); break;
        case st::crossTU: put(x, z, crossT, {-90, 180, 0}); break;
        case st::crossTD: put(x, z, crossT, {-90, -90, 0}); break;
        case st::crossX: put(x, z, crossX, {-90, 0, 0}); break;
        default: break;  // the other pieces are never chosen
      }
    }
  }
}

void AutoCity::put(int x, int y, const std::string& pf, const eng::Vector3& rot0) {
  eng::SceneObject* parent = pa.get();
  if (!parent || pf.empty()) return;
  gameObject().scene().instantiate(pf, eng::Vector3(static_cast<float>(x), 0, static_cast<float>(y)),
                                   eng::Quaternion::euler(rot0), &parent->transform());
}

void AutoCity::place(const std::string& pf, const eng::Vector3& position, float yaw) {
  eng::SceneObject* parent = pa.get();
  if (!parent || pf.empty()) return;
  gameObject().scene().instantiate(pf, position, eng::Quaternion::euler(0, yaw, 0), &parent->transform());
}

// Fills one block centred on (x, y), where y is the world z. Each cell first gets a chance of a
// large building if it is a listed spot, and otherwise falls through to the alley and house rules.
void AutoCity::putHouse(int x, int y) {
  eng::Random& random = eng::gameRandom();
  const int layout = random.range(0, 1);
  int lastType = -1;
  bool buildingAtCorner = false;  // at (3, 0), which takes the house of (3, 1) too
  const float fx = static_cast<float>(x);
  const float fz = static_cast<float>(y);
  for (int i = -3; i <= 3; ++i) {
    for (int j = 0; j <= 7; ++j) {
      // Blocks on the town's edge build only on the side that faces the town.
      if (x == topx && j < 6) continue;
      // Column 0 keeps j 6 and 7, column 8 keeps j 0 and 1, row 0 keeps i -3 and -2, and row 10
      // keeps i 3. A corner block keeps only the overlap of its two rules.
      if (x == topx + 8 * kCellWidth && j > 1) continue;
      if (y == topy && i > -2) continue;
      if (y == topy - 10 * kCellDepth && i != 3) continue;

      // The second draw overrides the first, so the types come out at about 27 % for 0, 10 % for 1
      // and 63 % for 2. Both draws are made even for cells that use no type.
      int type = random.range(0, 9999) > 2999 ? 2 : 0;
      if (random.range(0, 9999) < 1000) type = 1;

      if (const BuildingSpot* spot = buildingSpotAt(i, j)) {
        // lastType survives from row to row: the spot at (3, 2) looks at (3, 0), or at (-2, 0) if
        // nothing was built there.
        if (!(spot->needsNoType1 && lastType == 1) && chance(random, spot->chance)) {
          float yaw = spot->yawType1;
          if (type != 1) yaw = chance(random, 3000) ? spot->yawSide : spot->yawOther;
          place(building[static_cast<std::size_t>(type)], {fx + spot->dx, 0, fz + spot->dz}, yaw);
          if (spot->countsAsLast) lastType = type;
          if (i == 3 && j == 0) buildingAtCorner = true;
          continue;
        }
      }

      if (layout == 0 && (j == 2 || j == 5)) continue;  // north-south alleys
      if (layout == 1 && (i == -1 || i == 2)) continue;  // east-west alleys
      // Works because j ascends, so (3, 0) is settled before (3, 1).
      if (i == 3 && j == 1 && buildingAtCorner) continue;

      const bool fromHouse = random.range(0, 9999) < 7000;
      const bool corner = (i == -3 || i == 3) && (j == 0 || j == 7);
      const std::vector<std::string>& models = fromHouse ? house : house3;
      // Corners use the corner model in slot 0; the others draw from slot 2 up to the last filled
      // slot, so slot 1 is not used.
      const int slot = corner ? 0 : random.range(2, fromHouse ? 9 : 10);
      float dx = 0;
      float dz = 0;
      if (!corner) {
        // The shift runs along the unbroken rows or columns of the layout, up to 2 m either way.
        if (layout == 1) dx = random.range(-2.0f, 2.0f);
        if (layout == 0) dz = random.range(-2.0f, 2.0f);
      }
      const float yaw = houseYaw(i, j, fromHouse);
      // The lists can be replaced through fields, so a shorter one leaves the cell empty. House
      // centres run from x - 44 at j 0 to x + 43.5 at j 7, and from z - 30 to z + 30.
      if (static_cast<std::size_t>(slot) < models.size())
        place(models[static_cast<std::size_t>(slot)],
              {fx + 12.5f * static_cast<float>(j - 4) + 6 + dx, 0, fz + 10.0f * static_cast<float>(i) + dz}, yaw);
    }
  }
}

void bikeTear::fields(eng::FieldVisitor& v) {
  v("zenrin", zenrin);
  v("pedal", pedal);
  v("handle", handle);
  v("angle", angle);
}

void bikeTear::onStart() {
  zenrin = Character::FindDeep(&gameObject(), "Cylinder098");
  pedal = Character::FindDeep(&gameObject(), "PedalPivot");
  handle = Character::FindDeep(&gameObject(), "HandleSet");
}

void bikeTear::onFrame() {
  // angle is the turn added this frame, not the part's orientation. A part that was not found is
  // skipped.
  for (eng::SceneObject* part : {zenrin.get(), pedal.get()})
    if (part) part->transform().rotate(eng::Vector3(0, 0, angle));
  // The step grows by 0.3 degrees each second, so from 0 it is 3 degrees after 10 s. Taking off
  // 360 leaves the turn unchanged.
  angle += 0.3f * eng::engineTime().deltaTime;
  if (angle >= 360) angle -= 360;
}

}  // namespace game
