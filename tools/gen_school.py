#!/usr/bin/env python3
"""Builds the school world: assets/scenes/School.json and its colours,
assets/materials/world/*.json.

Rerun after editing the tables below:

    python3 tools/gen_school.py

The output is deterministic (no randomness, stable order) and meant to be
committed. Everything is made of primitive shapes; the tables at the top hold
the places, sizes and colours a person is most likely to change.

World axes: x runs west to east, z from the beach (south, negative) to the
town (north, positive), y up; yaw in degrees turns +z towards +x.

Map in short:
  school grounds  x -44..50, z -153..33 inside the stone fence (main gate on
                  the east side at z 0..33, a side gap on the west at z -56)
  main building   x -32..44, z -24..-6, two floors and a walkable roof; the
                  classrooms are on the second floor, class 1 at the east end
  gym, pool, soccer field, baseball ground behind the main building
  ring road       around the school (the bus loop); the town grid and its car
                  route north of it (z 42..162); shrine, flats and mountain east
  beach           z -176..-210, then the sea (shore at z -215, floor -3 m)
"""
import json
import math
import os

from scene_data import ROOT, component, num, save_json, scene_object
from scene_data import nums as vec

SCENE_FILE = os.path.join(ROOT, "assets", "scenes", "School.json")
MATERIAL_DIR = os.path.join(ROOT, "assets", "materials", "world")

# --------------------------------------------------------------------------
# Colours (linear RGBA). Material names are "world/" + key.
# --------------------------------------------------------------------------
PALETTE = {
    "Grass": (0.28, 0.52, 0.22, 1), "Field": (0.22, 0.58, 0.25, 1), "Dirt": (0.62, 0.48, 0.32, 1),
    "Sand": (0.93, 0.85, 0.62, 1), "SeaFloor": (0.55, 0.5, 0.38, 1), "Sea": (0.1, 0.35, 0.65, 0.7),
    "PoolWater": (0.25, 0.65, 0.9, 0.6), "PoolTile": (0.75, 0.88, 0.95, 1), "Road": (0.22, 0.22, 0.24, 1),
    "Sidewalk": (0.68, 0.66, 0.62, 1), "Rail": (0.45, 0.42, 0.4, 1),
    "Stone": (0.55, 0.53, 0.5, 1), "SchoolWall": (0.93, 0.9, 0.82, 1), "SchoolFloor": (0.72, 0.6, 0.45, 1),
    "Roof": (0.45, 0.5, 0.55, 1), "Ramp": (0.6, 0.55, 0.5, 1),
    "Railing": (0.35, 0.38, 0.42, 1), "Door": (0.55, 0.35, 0.2, 1), "Locker": (0.5, 0.6, 0.7, 1),
    "LockerDoor": (0.42, 0.52, 0.65, 1), "ShoeLocker": (0.7, 0.62, 0.48, 1), "Wood": (0.62, 0.45, 0.28, 1),
    "DarkWood": (0.38, 0.25, 0.15, 1), "Blackboard": (0.1, 0.25, 0.15, 1), "Tatami": (0.78, 0.8, 0.55, 1),
    "Tile": (0.85, 0.87, 0.88, 1), "Porcelain": (0.96, 0.96, 0.96, 1), "Metal": (0.7, 0.72, 0.75, 1),
    "Fridge": (0.85, 0.2, 0.2, 1), "Bed": (0.9, 0.9, 0.95, 1), "Sofa": (0.55, 0.3, 0.45, 1),
    "Cushion": (0.3, 0.4, 0.7, 1), "GymFloor": (0.8, 0.62, 0.38, 1), "GymWall": (0.85, 0.85, 0.8, 1),
    "Stage": (0.5, 0.25, 0.2, 1), "Court": (0.35, 0.45, 0.7, 1), "CourtLine": (0.98, 0.98, 0.98, 1),
    "Net": (0.9, 0.9, 0.9, 0.6), "Flower": (0.9, 0.35, 0.5, 1),
    "Fence": (0.5, 0.48, 0.44, 1), "House1": (0.85, 0.75, 0.6, 1), "House2": (0.7, 0.78, 0.85, 1),
    "House3": (0.88, 0.68, 0.62, 1), "HouseRoof": (0.55, 0.2, 0.18, 1), "Shop": (0.92, 0.88, 0.7, 1),
    "CafeWall": (0.95, 0.75, 0.55, 1), "MaidCafe": (0.98, 0.75, 0.85, 1), "Barber": (0.6, 0.8, 0.9, 1),
    "ShrineRed": (0.8, 0.15, 0.1, 1), "ShrineWood": (0.45, 0.3, 0.2, 1), "Snow": (0.95, 0.96, 0.98, 1),
    "Mountain": (0.4, 0.5, 0.35, 1), "Bus": (0.2, 0.55, 0.3, 1), "Tram": (0.85, 0.6, 0.15, 1),
    "Vehicle": (0.75, 0.1, 0.1, 1), "Vehicle2": (0.15, 0.25, 0.7, 1), "Tyre": (0.08, 0.08, 0.08, 1),
    "Glass": (0.6, 0.8, 0.9, 0.4), "Lamp": (1.0, 0.95, 0.7, 1), "Pole": (0.3, 0.3, 0.32, 1),
    "Shadow": (0.0, 0.0, 0.0, 0.5), "Marker": (1.0, 0.0, 1.0, 0.3), "Toy": (0.95, 0.8, 0.2, 1),
    "Food": (0.9, 0.6, 0.2, 1), "Cat": (0.9, 0.6, 0.3, 1), "Goat": (0.9, 0.9, 0.85, 1),
    "Clock": (0.95, 0.95, 0.95, 1), "Hand": (0.05, 0.05, 0.05, 1), "Fire": (1.0, 0.45, 0.1, 1),
    "Piano": (0.05, 0.05, 0.07, 1), "Computer": (0.2, 0.2, 0.22, 1), "Ball": (0.95, 0.95, 0.3, 1),
}
# Skies: the sky material's "_SkyTop" and "_SkyBottom" colours.
SKIES = {
    "SkyMorning": ((0.45, 0.6, 0.9, 1), (0.95, 0.8, 0.65, 1)),
    "SkyDay": ((0.3, 0.5, 0.95, 1), (0.8, 0.88, 0.98, 1)),
    "SkyEvening": ((0.35, 0.3, 0.55, 1), (0.98, 0.55, 0.3, 1)),
    "SkyNight": ((0.02, 0.03, 0.08, 1), (0.08, 0.1, 0.2, 1)),
    "SkyRain": ((0.35, 0.37, 0.42, 1), (0.55, 0.57, 0.6, 1)),
}

# --------------------------------------------------------------------------
# Ground, roads and the school site.
# --------------------------------------------------------------------------
GROUND = (-130.0, 170.0, -210.0, 210.0)  # x0, x1, z0, z1 at height 0
FLOOR_HEIGHT = 3.5       # top of the second-floor slab
ROOF_HEIGHT = 7.3        # top of the main building's roof
STOREY = 3.3             # wall height under a slab
WALL = 0.2               # wall thickness
DOOR = 1.4               # ordinary door width
DOOR_TOP = 2.3
WALL_CAP = 0.6          # top of a wall under a slab that is no nav obstacle

# Road centre lines: (x0, z0, x1, z1, width). Visual only; the ground walks.
ROADS = [
    (-60, 42, 61, 42, 8), (-56, -172, -56, 166, 8), (57, -172, 57, 166, 8), (-60, -168, 61, -168, 8),
    (-60, 82, 61, 82, 8), (-60, 122, 61, 122, 8), (-60, 162, 61, 162, 8),
    (20, 42, 20, 166, 8), (-12, 42, -12, 82, 8), (-12, 122, -12, 166, 8),
]

# The 16 route points of the town traffic, numbered as the route graph wants:
# four columns (x -56, -12, 20, 57) by four rows (z 162, 122, 82, 42). The
# tram runs the straight line from point 2 to point 13.
CAR_POINTS = [(-56, 162), (-12, 162), (20, 162), (57, 162), (57, 122), (20, 122), (-12, 122), (-56, 122),
              (-56, 82), (-12, 82), (20, 82), (57, 82), (57, 42), (20, 42), (-12, 42), (-56, 42)]

# The bus loop (clockwise round the school). The bus halts at entries 1 and 3.
BUS_WAY = [(55, 40), (55, 14), (55, -170), (0, -170), (-56, -170), (-56, 40), (0, 40)]

# Fence rows of the school grounds: (x or None, z or None, first, last, yaw).
FENCE_ROWS = [
    (50, None, -152, -2, 0), (None, -153.26, -42, 48, -90), (None, 33, -42, 48, -90),
    (-44, None, -152, -59, 0), (-44, None, -53, 31, 0),
]
FENCE_STEP = 3.0

# --------------------------------------------------------------------------
# Spots under "/WayPoint": name -> (x, y, z, yaw).
# --------------------------------------------------------------------------
F2 = FLOOR_HEIGHT
WAYPOINTS = {
    "Spawn": (44, 0, 27, -90), "Spawn2": (-20, 0, 28.5, 180),
    "SpawnZ": (-80, 0, -60, 90), "SpawnZ2": (90, 0, 60, -90), "SpawnZ3": (96, 0, 150, 0),
    "TopMenu": (-68.0, 0, 21.5, -100), "SpawnP": (47, 0, 8, 100), "home": (42.5, 0, 107.5, 180),
    "myDress": (20, 0, -21, 0), "dress": (24, 0, -21, 0),
    "nurse": (10, 0, -8.2, 180), "nurse2": (4, 0, -8.2, 180), "nurse3": (6.5, 0, -8.2, 180),
    "nurse4": (5.5, 0, -11.8, 0),
    "tennis": (20, 0, 16, 90), "pool": (24.5, -0.3, -80, 0), "baske": (-5, 0, 13, 90),
    "game": (6, F2, -20.6, 180), "karate": (-16, 0, -37, 0),
    "way": (26, 0, 7, 0), "way2": (20, ROOF_HEIGHT, -15, 180), "way3": (-16, 0, -97, 180),
    "way4": (-36, 0, -70, 0), "way5": (8, 0, -70, 0),
    "shop2": (34, 0, 56.5, 180), "Gym0": (-27, 0, -58, 0), "Gym1": (-22, 0, -52, 180),
    "Gym2": (-16, 0, -52, 180), "mob3": (-30, 0, 102, 0), "teachers": (19, 0, -11, 0),
    "Cafe": (4, 0, 46, 0), "Playground": (38, 0, 142, 0),
}

# Main2.wayPoints, in the table's order: (name under "/WayPoint/Main2", x, y, z, yaw).
MAIN2_WAYPOINTS = [
    ("library", -18, 0, -18.9, 180), ("boysRestroom", -6.5, 0, -15.2, 0), ("councilRoom", 19.5, F2, -20.5, 90),
    ("beach", 0, 0, -192, 180), ("garden", -33, 0, 16, 0), ("myRoom", 46.5, 0, 104.3, 0),
    ("basementRoom", 44, -3.5, 110, 0), ("badBoyHangout", -38, 0, -73, 0), ("shrineKeeper", 91, 0, 147, -90),
    ("cookingClub", 1, 0, -19.6, 180), ("soccerField", -16, 0, -125, 90), ("musicRoom", -14, F2, -20.5, 180),
    ("librarian", -5.6, 0, -19.4, -90), ("shrine", 83, 0, 146, 0), ("accessoryStore", -43, 0, 63.2, 0),
    ("badRumour", 3.0, F2, -19.1, 0), ("goodRumour", 4.6, F2, -19.1, 0), ("badGirlHangout", -50, 0, -52, 90),
    ("badGirlHangout2", -20, 0, 104, 0), ("photoBooth", 50.2, 1.0, 63.8, -90), ("pitchersMound", 29, 0.25, -131, 135),
    ("homePlate", 42, 0, -144, -45), ("teaRoom", 14.5, 0, -22, 0), ("barberWait", -24, 0.15, 52.5, -90),
    ("barberChair", -28.7, 0.15, 58.52, 0), ("hairdresser", -27.6, 0.15, 57.7, -90),
    ("clothesEntrance", -43, 0, 48.6, 0), ("clothesClerk", -43, 0, 60.2, 180),
    ("clothesCounter", -43, 0, 58.4, 0), ("busStop1", 51.5, 0, 14, 90), ("busStop2", 0, 0, -174, 0),
]

LIGHT_INTENSITY, LIGHT_RANGE = 4.0, 7.0
STREET_LIGHTS = [
    (-52, 36), (-20, 36), (12, 36), (46, 36), (61.5, 20), (61.5, -40), (61.5, -100), (61.5, -150),
    (-61.5, 2), (-61.5, -40), (-61.5, -100), (-61.5, -150), (-40, -175), (-10, -175), (20, -175), (45, -175),
    (-50, 48), (-8, 48), (26, 48), (-50, 88), (26, 88), (-50, 128), (26, 128), (62, 140), (62, 100),
]


# ==========================================================================
# Object helpers
# ==========================================================================
def mat(name):
    return "world/" + name


def node(name, pos=None, rot=None, scale=None, tag=None, layer=None, active=None, comps=None, children=None,
         template=None, ident=None):
    if scale is not None:
        scale = vec(scale) if isinstance(scale, (list, tuple)) else num(scale)
    turned = rot is not None and any(abs(c) > 1e-9 for c in rot)
    return scene_object(name, vec(pos) if pos is not None else None, vec(rot) if turned else None, scale, comps,
                        children, tag=tag, layer=layer, active=active, ident=ident, template=template)


def comp(kind, **fields):
    return component(kind, fields if fields else None)


def looks(mesh, material, enabled=True):
    renderer = {"materials": [mat(material)]}
    if not enabled:
        renderer["enabled"] = False
    return [comp("MeshFilter", mesh=mesh), comp("MeshRenderer", **renderer)]


def nav_source(kind, area=None):
    """kind: 'walk' (solid, walkable top), 'block' (obstacle) or 'plane'."""
    if kind == "block":
        return comp("NavMeshSource", shape="box", walkable=False)
    if kind == "plane":
        return comp("NavMeshSource", shape="plane", center=[0, 0.5, 0], size=[1, 0, 1], area=area or "Walkable")
    return comp("NavMeshSource", shape="box", area=area or "Walkable")


def solid(name, center, size, material, rot=None, nav="block", collider=True, mesh="Cube", layer=None,
          extra=None, children=None, tag=None, active=None):
    """A box-shaped piece of the world: its object is scaled to `size`."""
    comps = looks(mesh, material)
    if collider:
        comps.append(comp("BoxCollider"))
    if nav:
        comps.append(nav_source(nav))
    if extra:
        comps.extend(extra)
    return node(name, center, rot, size, tag=tag, layer=layer, comps=comps, children=children, active=active)


def visual(name, center, size, material, rot=None, mesh="Cube", children=None):
    return node(name, center, rot, size, comps=looks(mesh, material), children=children)


def trigger(name, center, size, rot=None, layer="Ignore Raycast", extra=None, children=None, tag=None):
    comps = [comp("BoxCollider", isTrigger=True, size=vec(size))]
    if extra:
        comps.extend(extra)
    return node(name, center, rot, tag=tag, layer=layer, comps=comps, children=children)


def spot(name, x, y, z, yaw=0, children=None):
    return node(name, (x, y, z), (0, yaw, 0), children=children)


def seat(name, pos, yaw, material="Wood", size=(0.45, 0.45, 0.45), extra=None, tag=None, children=None):
    """A seat fixture: its object stands at the sitting pose (seat centre on
    the floor, facing the way the sitter faces). The seat's look is a child
    so that the object keeps unit scale; it is a pickup trigger and no nav
    obstacle, so the pose itself lies on the walkable floor."""
    look = visual("look", (0, size[1] / 2, 0), size, material)
    kids = [look] + (children or [])
    return node(name, pos, (0, yaw, 0), tag=tag, layer=0,
                comps=[comp("BoxCollider", isTrigger=True, center=[0, 0.4, 0], size=[0.6, 0.8, 0.6])] + (extra or []),
                children=kids)


def yaw_apply(yaw, x, z):
    """World offset of a local (x, z) offset under a yaw rotation."""
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


def wall_pieces(prefix, axis, fixed, a, b, y0, height, doors, material, nav="block", thickness=WALL,
                door_top=DOOR_TOP, cap=0.0):
    """Wall boxes along one line. axis 'x': the wall runs along x at z=fixed;
    axis 'z': along z at x=fixed. doors: (centre, width) openings; each gets a
    lintel above door_top (unless the door reaches the top).

    An obstacle keeps the walkable floor clear up to the climb height above
    its top, so a wall under a slab would cut the floor above it: `cap` metres
    at the top of a wall (and every lintel) are solid but no nav obstacle."""
    out = []
    cuts = sorted((c - w / 2, c + w / 2) for c, w in doors)
    start = a
    pieces = []
    for lo, hi in cuts:
        if lo > start:
            pieces.append((start, lo, y0, y0 + height))
        if door_top < height:
            pieces.append((lo, hi, y0 + door_top, y0 + height))
        start = hi
    if start < b:
        pieces.append((start, b, y0, y0 + height))
    boxes = []
    for lo, hi, ya, yb in pieces:
        if ya > y0:  # a lintel
            boxes.append((lo, hi, ya, yb, None))
        elif cap > 0:
            boxes += [(lo, hi, ya, yb - cap, nav), (lo, hi, yb - cap, yb, None)]
        else:
            boxes.append((lo, hi, ya, yb, nav))
    for i, (lo, hi, ya, yb, kind) in enumerate(boxes):
        length = hi - lo
        if length <= 0.01:
            continue
        mid = (lo + hi) / 2
        centre = (mid, (ya + yb) / 2, fixed) if axis == "x" else (fixed, (ya + yb) / 2, mid)
        size = (length, yb - ya, thickness) if axis == "x" else (thickness, yb - ya, length)
        out.append(solid("%s%d" % (prefix, i), centre, size, material, nav=kind))
    return out


def room_walls(prefix, x0, x1, z0, z1, y0, height, doors, material, cap=0.0):
    """Four walls of a free-standing room; doors: side 'N','S','E','W' ->
    list of (centre, width)."""
    out = []
    out += wall_pieces(prefix + "N", "x", z1, x0, x1, y0, height, doors.get("N", []), material, cap=cap)
    out += wall_pieces(prefix + "S", "x", z0, x0, x1, y0, height, doors.get("S", []), material, cap=cap)
    out += wall_pieces(prefix + "W", "z", x0, z0, z1, y0, height, doors.get("W", []), material, cap=cap)
    out += wall_pieces(prefix + "E", "z", x1, z0, z1, y0, height, doors.get("E", []), material, cap=cap)
    return out


def ground_pieces(x0, x1, z0, z1, holes):
    """The rectangle minus hole rectangles, as non-overlapping rectangles
    (strips between the holes' x edges)."""
    xs = sorted({x0, x1} | {h[0] for h in holes} | {h[1] for h in holes})
    rects = []
    for xa, xb in zip(xs, xs[1:]):
        if xb <= x0 or xa >= x1:
            continue
        cuts = sorted((h[2], h[3]) for h in holes if h[0] <= xa and h[1] >= xb)
        start = z0
        for za, zb in cuts:
            if za > start:
                rects.append((xa, xb, start, za))
            start = max(start, zb)
        if start < z1:
            rects.append((xa, xb, start, z1))
    return rects


def ramp(name, x0, x1, z_low, y_low, z_high, y_high, material="Ramp", thickness=0.3):
    """A walkable ramp along z whose top surface runs from (z_low, y_low) to
    (z_high, y_high) between x0 and x1."""
    run = z_high - z_low
    rise = y_high - y_low
    length = math.hypot(run, rise)
    # Pitch about x: positive lowers the +z end.
    pitch = math.degrees(math.atan2(rise, -run)) if run < 0 else -math.degrees(math.atan2(rise, run))
    a = math.radians(pitch)
    normal = (0, math.cos(a), math.sin(a))
    top = ((x0 + x1) / 2, (y_low + y_high) / 2, (z_low + z_high) / 2)
    centre = (top[0], top[1] - normal[1] * thickness / 2, top[2] - normal[2] * thickness / 2)
    return solid(name, centre, (x1 - x0, thickness, length), material, rot=(pitch, 0, 0), nav="walk")


def light(name, pos, indoor=False):
    pole = [] if indoor else [visual("pole", (0, -2.0, 0), (0.15, 4.0, 0.15), "Pole", mesh="Cylinder")]
    lamp = visual("lamp", (0, 0, 0), (0.4, 0.25, 0.4), "Lamp", mesh="Sphere")
    return node(name, pos, tag="LIGHT", layer="Ignore Raycast",
                comps=[comp("Light", type="Point", intensity=LIGHT_INTENSITY, range=LIGHT_RANGE,
                            color=[1, 0.92, 0.75, 1], shadows="None", enabled=False)],
                children=pole + [lamp])


def shop_item(item_name, price, no, pos, material="Food", size=(0.3, 0.3, 0.3)):
    """A shop marker: the sensor reports objects named "item" with a goods record."""
    return node("item", pos, layer=0,
                comps=[comp("BoxCollider", isTrigger=True, size=[0.7, 0.8, 0.7], center=[0, 0.1, 0]),
                       comp("buy", itemName=item_name, price=price, no=no)],
                children=[visual("goods", (0, 0, 0), size, material)])


# ==========================================================================
# The main building (under /SCHOOL_ALL/MainBuilding)
# ==========================================================================
MB_X0, MB_X1, MB_Z0, MB_Z1 = -32.0, 44.0, -24.0, -6.0
NORTH_ROW = (-14.0, -6.0)   # classrooms upstairs, staff rooms downstairs
CORRIDOR = (-18.0, -14.0)
SOUTH_ROW = (-24.0, -18.0)
STAIRS_WEST = (-32.0, -24.0)
STAIRS_EAST = (36.0, 44.0)
ROOM_X0 = -24.0             # rooms run from here to STAIRS_EAST[0]
RAMP_LOW_Z, RAMP_HIGH_Z = -7.5, -14.5      # ground floor -> first floor, rising southwards
ROOF_RAMP = (42.0, 44.0, -15.0, -7.4)       # first floor -> roof, rising northwards
ROOF_HOLE_Z = -12.8

# Ground-floor rooms and the doors into the corridor (x of the door centre).
GROUND_FLOOR_NORTH = [  # (name, x0, x1, corridor doors as (x, width))
    ("Cafeteria", -24, -10, [(-17.5, 3.0)]), ("BoysToilet", -10, -4, [(-6.5, DOOR)]),
    ("GirlsToilet", -4, 2, [(-1.0, 1.2)]), ("NurseRoom", 2, 12, [(7, DOOR)]),
    ("TeacherRoom", 12, 26, [(19, DOOR)]), ("Entrance", 26, 36, [(31, 8.0)]),
]
GROUND_FLOOR_SOUTH = [
    ("Library", -24, -4, [(-14, DOOR), (-8, DOOR)]), ("CookingRoom", -4, 6, [(1, DOOR)]),
    ("TeaRoom", 6, 16, [(11, DOOR)]), ("GirlsDressing", 16, 32, [(30.7, DOOR)]),
    ("BoysDressing", 32, 36, [(34, DOOR)]),
]
FIRST_FLOOR_SOUTH = [
    ("MusicRoom", -24, -4, [(-14, DOOR)]), ("ComputerRoom", -4, 16, [(13.7, DOOR)]),
    ("CouncilRoom", 16, 36, [(20, DOOR)]),
]
CLASSROOM_WIDTH = 10.0


def classroom_centre(k):
    """Class k + 1 (k = 0..5) upstairs, class 1 at the east end by the gate."""
    return STAIRS_EAST[0] - CLASSROOM_WIDTH * (k + 0.5), F2, sum(NORTH_ROW) / 2


def main_building():
    parts = []

    def storey_wall(*args, **kwargs):
        return wall_pieces(*args, cap=WALL_CAP, **kwargs)

    y1, y2, h1, h2 = 0.0, F2, STOREY, ROOF_HEIGHT - 0.3 - F2
    # Floors: the ground floor is the ground itself (a coloured skin on it).
    parts.append(visual("GroundFloor", ((MB_X0 + MB_X1) / 2, 0.015, (MB_Z0 + MB_Z1) / 2),
                        (MB_X1 - MB_X0, 0.01, MB_Z1 - MB_Z0), "SchoolFloor"))
    slab_y = F2 - 0.1
    # The first-floor slab leaves the stairwells open north of the landings.
    for x0, x1, z0, z1 in [(ROOM_X0, STAIRS_EAST[0], MB_Z0, MB_Z1), (STAIRS_EAST[0], MB_X1, MB_Z0, RAMP_HIGH_Z),
                           (MB_X0, ROOM_X0, MB_Z0, RAMP_HIGH_Z)]:
        parts.append(solid("FLOOR02_ROOMS_A_Merged", ((x0 + x1) / 2, slab_y, (z0 + z1) / 2), (x1 - x0, 0.2, z1 - z0),
                           "SchoolFloor", nav="walk"))
    roof_y = ROOF_HEIGHT - 0.15
    for x0, x1, z0, z1 in [(MB_X0, ROOF_RAMP[0], MB_Z0, MB_Z1), (ROOF_RAMP[0], MB_X1, MB_Z0, ROOF_HOLE_Z),
                           (ROOF_RAMP[0], MB_X1, ROOF_RAMP[3], MB_Z1)]:
        parts.append(solid("Roof", ((x0 + x1) / 2, roof_y, (z0 + z1) / 2), (x1 - x0, 0.3, z1 - z0), "Roof", nav="walk"))
    # Stairs: ramps in both stairwells, one more from the east landing to the roof.
    for name, (sx0, sx1) in (("StairsEast", STAIRS_EAST), ("StairsWest", STAIRS_WEST)):
        mid = (sx0 + sx1) / 2
        parts.append(ramp(name, mid - 2, mid + 2, RAMP_LOW_Z, 0.0, RAMP_HIGH_Z, F2))
    parts.append(ramp("StairsRoof", ROOF_RAMP[0], ROOF_RAMP[1], ROOF_RAMP[2], F2, ROOF_RAMP[3], ROOF_HEIGHT))

    # Outer walls, per storey.
    for storey, y0, h in (("1F", y1, h1), ("2F", y2, h2)):
        ground = storey == "1F"
        parts += storey_wall("Wall%sN" % storey, "x", MB_Z1, MB_X0, MB_X1, y0, h,
                             [(31, 6.0)] if ground else [], "SchoolWall", door_top=2.8)
        parts += storey_wall("Wall%sS" % storey, "x", MB_Z0, MB_X0, MB_X1, y0, h, [], "SchoolWall")
        parts += storey_wall("Wall%sW" % storey, "z", MB_X0, MB_Z0, MB_Z1, y0, h,
                             [(-16, 2.4)] if ground else [], "SchoolWall")
        parts += storey_wall("Wall%sE" % storey, "z", MB_X1, MB_Z0, MB_Z1, y0, h,
                             [(-16, 2.4)] if ground else [], "SchoolWall")
        # Stairwell sides (the corridor stays open into the stairwells).
        for x in (STAIRS_WEST[1], STAIRS_EAST[0]):
            parts += storey_wall("Wall%sStair" % storey, "z", x, NORTH_ROW[0], NORTH_ROW[1], y0, h, [], "SchoolWall")
            parts += storey_wall("Wall%sStair" % storey, "z", x, SOUTH_ROW[0], SOUTH_ROW[1], y0, h, [], "SchoolWall")
    # Ground floor: corridor walls with room doors, room partitions.
    north_doors = [d for _, _, _, ds in GROUND_FLOOR_NORTH for d in ds]
    south_doors = [d for _, _, _, ds in GROUND_FLOOR_SOUTH for d in ds]
    parts += storey_wall("Wall1FCorridorN", "x", CORRIDOR[1], ROOM_X0, STAIRS_EAST[0], y1, h1, north_doors, "SchoolWall")
    parts += storey_wall("Wall1FCorridorS", "x", CORRIDOR[0], ROOM_X0, STAIRS_EAST[0], y1, h1, south_doors, "SchoolWall")
    for _, x0, _, _ in GROUND_FLOOR_NORTH[1:]:
        parts += storey_wall("Wall1FRoom", "z", x0, NORTH_ROW[0], NORTH_ROW[1], y1, h1, [], "SchoolWall")
    for _, x0, _, _ in GROUND_FLOOR_SOUTH[1:]:
        parts += storey_wall("Wall1FRoom", "z", x0, SOUTH_ROW[0], SOUTH_ROW[1], y1, h1, [], "SchoolWall")
    # First floor: six classrooms north of the corridor, three rooms south.
    class_doors = []
    for k in range(6):
        cx = classroom_centre(k)[0]
        class_doors += [(cx + 3.5, DOOR), (cx - 3.5, DOOR)]
    parts += storey_wall("Wall2FCorridorN", "x", CORRIDOR[1], ROOM_X0, STAIRS_EAST[0], y2, h2, class_doors, "SchoolWall")
    parts += storey_wall("Wall2FCorridorS", "x", CORRIDOR[0], ROOM_X0, STAIRS_EAST[0], y2, h2,
                         [d for _, _, _, ds in FIRST_FLOOR_SOUTH for d in ds], "SchoolWall")
    for k in range(1, 6):
        x = STAIRS_EAST[0] - CLASSROOM_WIDTH * k
        parts += storey_wall("Wall2FRoom", "z", x, NORTH_ROW[0], NORTH_ROW[1], y2, h2, [], "SchoolWall")
    for _, x0, _, _ in FIRST_FLOOR_SOUTH[1:]:
        parts += storey_wall("Wall2FRoom", "z", x0, SOUTH_ROW[0], SOUTH_ROW[1], y2, h2, [], "SchoolWall")
    # Railings round the stairwell openings upstairs and the roof hole; roof parapets.
    rails = [("x", RAMP_HIGH_Z, STAIRS_EAST[0], STAIRS_EAST[0] + 2, F2), ("z", STAIRS_EAST[0], RAMP_HIGH_Z, CORRIDOR[1], F2),
             ("x", RAMP_HIGH_Z, STAIRS_WEST[0], STAIRS_WEST[0] + 2, F2), ("x", RAMP_HIGH_Z, STAIRS_WEST[1] - 2, STAIRS_WEST[1], F2),
             ("z", STAIRS_WEST[1], RAMP_HIGH_Z, CORRIDOR[1], F2),
             ("z", ROOF_RAMP[0], ROOF_HOLE_Z, ROOF_RAMP[3] - 0.2, ROOF_HEIGHT), ("x", ROOF_HOLE_Z, ROOF_RAMP[0], MB_X1, ROOF_HEIGHT),
             ("x", MB_Z1 - 0.1, MB_X0, MB_X1, ROOF_HEIGHT), ("x", MB_Z0 + 0.1, MB_X0, MB_X1, ROOF_HEIGHT),
             ("z", MB_X0 + 0.1, MB_Z0, MB_Z1, ROOF_HEIGHT), ("z", MB_X1 - 0.1, MB_Z0, MB_Z1, ROOF_HEIGHT)]
    # Their drops are ledges for the nav mesh already, so railings are only solid.
    for axis, fixed, a, b, y0 in rails:
        parts += wall_pieces("Railing", axis, fixed, a, b, y0, 1.0, [], "Railing", nav=None, thickness=0.1)
    # Breakable windows on the front: two per classroom, a big one by the entrance.
    names = ["win", "win1", "win2", "win3", "win4", "win5"]
    for k in range(6):
        cx = classroom_centre(k)[0]
        for i, dx in enumerate((-2.5, 2.5)):
            parts.append(solid(names[(2 * k + i) % 6], (cx + dx, F2 + 1.7, MB_Z1 + 0.13), (2.0, 1.4, 0.05), "Glass",
                               nav=None, layer=0))
    parts.append(solid("bigWin", (19, 1.7, MB_Z1 + 0.13), (6.0, 1.6, 0.05), "Glass", nav=None, layer=0))
    # Lights: corridors and the gate side.
    for x in (-20, 0, 20, 40):
        parts.append(light("CorridorLight", (x, 3.0, -16), indoor=True))
        parts.append(light("CorridorLight", (x, F2 + 3.0, -16), indoor=True))
    return parts


# ==========================================================================
# School rooms: spots and seats under /School, furniture under /SCHOOL_ALL
# ==========================================================================
# Desk anchors of a classroom, in the room's frame (the blackboard is on the
# +x wall, students face +x, so their right hand is -z). Chair m of the room;
# the front row is 0, 1, 2 from left to right, so Chair (2) is front right.
CLASS_DESKS = [(2.4, 2.0), (2.4, 0.0), (2.4, -2.0), (0.2, 2.0), (0.2, 0.0), (0.2, -2.0), (-2.0, 1.0), (-2.0, -1.0)]
CLASS_TEACHER = (3.8, 0.0)


def dup_name(base, k, zero_plain=True):
    """"Chair", "Chair (1)", ...: the second and later copies carry a number."""
    return base if (k == 0 and zero_plain) else "%s (%d)" % (base, k)


class Pools:
    """Paths of the Main2 seat pools, in order."""

    def __init__(self):
        self.libChairs, self.mensToilets, self.CouncilChairs, self.SeaChairs = [], [], [], []


def school_objects(pools):
    """Returns (/School children, /SCHOOL_ALL children, /CLASSROOMS children)."""
    school, equip, classrooms = [], [], []

    # Classrooms upstairs.
    for k in range(6):
        cx, cy, cz = classroom_centre(k)
        kids = [spot("Teacher", CLASS_TEACHER[0], 0, CLASS_TEACHER[1], -90)]
        for m, (dx, dz) in enumerate(CLASS_DESKS):
            kids.append(spot(dup_name("Chair", m), dx, 0, dz, 90))
        school.append(node(dup_name("ClassRoom", k), (cx, cy, cz), children=kids))
        clock = node("clock01", (-4.85, 2.5, 0), (0, 90, 0), children=[
            visual("face", (0, 0, 0.02), (0.5, 0.5, 0.02), "Clock", mesh="Cylinder", rot=(90, 0, 0)),
            node("long", (0, 0, -0.01), children=[visual("hand", (0, 0.11, 0), (0.02, 0.22, 0.01), "Hand")]),
            node("short", (0, 0, -0.015), children=[visual("hand", (0, 0.07, 0), (0.03, 0.14, 0.01), "Hand")])])
        classrooms.append(node("CLASSROOM2", (cx, cy, cz), children=[
            visual("blackboard", (4.85, 1.6, 0), (0.05, 1.2, 4.0), "Blackboard"),
            visual("floor", (0, 0.015, 0), (9.8, 0.01, 7.8), "Wood"),
            clock, light("RoomLight", (0, 3.2, 0), indoor=True)]))

    # Teachers' room (ground floor, x 12..26): homeroom teachers face north
    # with their desks (made at start-up) 2.2 m ahead; principal and lecturer
    # sit at the ends.
    teacher_chairs = [((14 + 2 * i, 0, -12.6), 0) for i in range(6)]
    teacher_chairs += [((24.5, 0, -7.6), -90), ((13.2, 0, -7.6), 90)]
    tr = []
    for i, (p, yaw) in enumerate(teacher_chairs):
        tr.append(node(dup_name("Chair", i), p, (0, yaw, 0),
                       children=[visual("look", (0, 0.225, 0), (0.45, 0.45, 0.45), "DarkWood")]))
    school.append(node("TeacherRoom", children=tr))
    equip.append(solid("principalDesk", (23.0, 0.375, -7.6), (0.8, 0.75, 1.6), "DarkWood"))

    # Free seats: 0-9 benches in front of the building, 11-30 the cafeteria,
    # 10 and 31-36 the computer room upstairs.
    free = {}
    for i, x in enumerate([-20, -17, -14, -11, -8, 10, 13, 16, 19, 22]):
        free[i] = ((x, 0, -2.6), 0)
    n = 11
    for z, yaw in ((-8.4, 180), (-10.2, 0), (-11.2, 180), (-13.0, 0)):
        for x in (-22.2, -20.6, -19.0, -17.4, -15.8):
            free[n] = ((x, 0, z), yaw)
            n += 1
    for i, x in enumerate((3.0, 4.6, 6.2, 7.8)):
        free[31 + i] = ((x, F2, -22.5), 180)
    free[35], free[36], free[10] = ((3.0, F2, -19.5), 0), ((4.6, F2, -19.5), 0), ((6.2, F2, -19.5), 0)
    school.append(node("FreeSeat", children=[
        seat("Chair (%d)" % i, free[i][0], free[i][1], "Wood" if free[i][0][1] == 0 else "Computer")
        for i in range(37)]))
    for i in range(10):  # the benches' boards
        x, _, z = free[i][0]
        equip.append(visual("bench", (x, 0.2, z - 0.05), (1.2, 0.08, 0.4), "Wood"))

    # Toilets (ground floor): girls x -4..2, boys x -10..-4.
    toilet = [spot("Toilet01", -2.25, 0, -7.0, 180), spot("Toilet02", -0.75, 0, -7.0, 180),
              spot("Toilet03", -1.5, 0, -11.5, 0),
              node("MirrorCamera", (1.5, 1.6, -11.0), (0, -90, 0), active=False,
                   comps=[comp("Camera", enabled=True, fieldOfView=50)])]
    school.append(node("Toilet", children=toilet))
    for x in (-3.0, -1.5, 0.0):
        equip.append(solid("stallWall", (x, 1.0, -7.1), (0.08, 2.0, 2.2), "Tile"))
    for x in (-2.25, -0.75):
        equip.append(visual("bowl", (x, 0.2, -6.45), (0.4, 0.4, 0.5), "Porcelain"))
    equip.append(visual("mirror", (1.85, 1.5, -11.0), (0.05, 0.8, 1.2), "Glass"))
    mens = []
    for i, x in enumerate((-9.25, -7.75, -6.25)):
        mens.append(node("Stall (%d)" % i, children=[seat("wct", (x, 0, -6.75), 0, "Porcelain", (0.4, 0.4, 0.5))]))
        pools.mensToilets.append("/SCHOOL_ALL/BoysToilet/Stall (%d)/wct" % i)
    for x in (-8.5, -7.0, -5.5):
        equip.append(solid("stallWall", (x, 1.0, -7.1), (0.08, 2.0, 2.2), "Tile"))
    for i, z in enumerate((-10.0, -11.2, -12.4)):
        mens.append(node("Urinal (%d)" % i, children=[
            seat("toilet02", (-9.6, 0, z), 90, "Porcelain", (0.35, 0.6, 0.3))]))
        pools.mensToilets.append("/SCHOOL_ALL/BoysToilet/Urinal (%d)/toilet02" % i)
    equip.append(node("BoysToilet", children=mens + [
        trigger("MensToiletArea", (-7, 1.5, -10), (6, 3, 8))]))
    equip.append(trigger("WomensToiletArea", (-1, 1.5, -10), (6, 3, 8)))

    # Nurse's room (x 2..12): post, height rod, scales, a bed.
    equip.append(solid("nurseDesk", (10, 0.375, -7.0), (1.4, 0.75, 0.7), "Wood"))
    equip.append(solid("heightRod", (4, 1.0, -7.0), (0.1, 2.0, 0.1), "Metal"))
    equip.append(visual("scales", (6.5, 0.03, -8.2), (0.5, 0.05, 0.5), "Metal"))
    equip.append(node("NurseBed", children=[
        solid("bedFrame", (10.5, 0.3, -12.5), (2.0, 0.6, 1.0), "Bed", nav=None),
        node("bed", (10.5, 0.6, -12.5), (0, 90, 0))]))

    # Cafeteria and school shop (x -24..-10).
    school.append(spot("shop2", -12.5, 0, -9.5, 0))
    school.append(seat("shopChair", (-12.5, 0, -7.6), 180))
    equip.append(solid("shopCounter", (-12.5, 0.5, -8.6), (2.0, 1.0, 0.6), "Wood"))
    equip.append(solid("shopShelf", (-18.5, 0.45, -6.6), (7.0, 0.9, 0.6), "Wood"))
    shop_goods = [("Cola", 120, 0), ("water_bottle", 100, 1), ("Milk", 100, 7), ("Onigiri", 150, 16),
                  ("IceCream", 200, 6), ("Donuts", 150, 3), ("Waffle", 180, 8)]
    equip.append(node("SchoolShop", children=[
        shop_item(nm, price, no, (-21.5 + i, 1.05, -6.6)) for i, (nm, price, no) in enumerate(shop_goods)]))
    for z in (-9.3, -12.1):
        equip.append(solid("table", (-19, 0.375, z), (8.0, 0.75, 0.6), "Wood"))
    restaurant = []
    for name, z in (("cold", -7.5), ("cold2", -8.5), ("cold3", -9.5)):
        restaurant.append(node(name, (-23.2, 0, z), (0, 90, 0),
                               children=[solid("body", (0, 0.9, -0.35), (0.8, 1.8, 0.7), "Fridge")]))
    equip.append(node("RESTAURANT", children=restaurant))

    # Library (ground floor south, x -24..-4).
    lib = []
    equip.append(solid("bookshelf", (-14, 1.0, -23.7), (19.6, 2.0, 0.6), "DarkWood"))
    n = 0
    for cx in (-21, -15, -9):
        equip.append(solid("libraryTable", (cx, 0.375, -21.0), (4.0, 0.75, 1.0), "Wood"))
        for z, yaw in ((-19.9, 180), (-22.1, 0)):
            for dx in (-1.5, -0.5, 0.5, 1.5):
                lib.append(node("Seat (%d)" % n, children=[seat("chair01_2", (cx + dx, 0, z), yaw)]))
                pools.libChairs.append("/SCHOOL_ALL/Library/Seat (%d)/chair01_2" % n)
                n += 1
    lib.append(node("Seat (%d)" % n, children=[seat("chair01", (-6.0, 0, -22.5), 180, "Sofa", (0.7, 0.45, 0.7))]))
    pools.libChairs.append("/SCHOOL_ALL/Library/Seat (%d)/chair01" % n)
    equip.append(node("Library", children=lib + [solid("librarianDesk", (-5.6, 0.375, -20.6), (1.0, 0.75, 0.6), "DarkWood")]))

    # Cooking room and tea room.
    equip.append(solid("cookingTable", (-1.5, 0.45, -21.8), (3.0, 0.9, 1.2), "Metal"))
    equip.append(solid("cookingTable", (3.8, 0.45, -21.8), (2.4, 0.9, 1.2), "Metal"))
    equip.append(visual("tatami", (11, 0.025, -21), (9.8, 0.01, 5.8), "Tatami"))

    # Dressing rooms: girls' lockers 1..48 (x 16..32), boys' 1..7 (x 32..36).
    def locker(name, x, z, yaw):
        # The locker stands at its front face; the door swings about it.
        return node(name, (x, 0, z), (0, yaw, 0), children=[
            solid("body", (0, 0.9, -0.25), (0.5, 1.8, 0.5), "Locker"),
            node("door", children=[visual("panel", (0, 0.95, 0.01), (0.48, 1.7, 0.02), "LockerDoor")])])
    girls = [locker("locker%d" % (i + 1), 17.5 + 0.55 * i, -23.4, 0) for i in range(26)]
    girls += [locker("locker%d" % (27 + i), 17.5 + 0.55 * i, -18.6, 180) for i in range(22)]
    equip.append(node("lockers", children=girls))
    equip.append(node("Menslockers", children=[
        locker("locker%d" % (i + 1), 32.45 + 0.55 * i, -23.4, 0) for i in range(7)]))
    equip.append(trigger("DressingArea", (24, 1.5, -21), (16, 3, 6)))

    # Shoe lockers by the entrance: six classes and the staff ("(8)").
    def shoe_locker(k, x, z, yaw):
        doors = []
        for d in range(8):
            col, row = d % 4, d // 4
            doors.append(node("door%d" % (d + 1), children=[
                visual("panel", (-0.6 + 0.4 * col, 0.95 - 0.5 * row, 0.01), (0.38, 0.45, 0.02), "Door")]))
        return node("shoesLocker (%d)" % k, (x, 0, z), (0, yaw, 0),
                    children=[solid("body", (0, 0.6, -0.2), (1.6, 1.2, 0.4), "ShoeLocker")] + doors)
    shoes = [shoe_locker(k, 26.5, z, 90) for k, z in zip((0, 1, 2, 3), (-7.3, -9.3, -11.3, -13.2))]
    shoes += [shoe_locker(k, 35.5, z, -90) for k, z in zip((4, 5, 8), (-7.3, -9.3, -11.3))]
    equip.append(node("SCHOOL_EQUIP", children=shoes))

    # Upstairs south rooms: music, computers, council.
    equip.append(solid("piano", (-20, F2 + 0.5, -22.6), (1.6, 1.0, 1.2), "Piano"))
    pools_piano = node("Seat (25)", children=[seat("pianoChair", (-20, F2, -21.3), 180, "Piano")])
    equip.append(node("MusicRoom", children=[pools_piano]))
    equip.append(solid("pcDesks", (6, F2 + 0.375, -23.6), (18, 0.75, 0.8), "Computer"))
    equip.append(solid("pcDesks", (5, F2 + 0.375, -18.35), (14, 0.75, 0.5), "Computer"))
    council = []
    equip.append(solid("councilTable", (26, F2 + 0.375, -21.0), (8.0, 0.75, 1.0), "DarkWood"))
    n = 0
    for z, yaw in ((-19.9, 180), (-22.1, 0)):
        for x in (23, 25, 27, 29):
            council.append(node("Seat (%d)" % n, children=[seat("councilChair", (x, F2, z), yaw)]))
            n += 1
    council.append(node("Seat (%d)" % n, children=[seat("typingChair", (34.5, F2, -22.6), 180, "Computer")]))
    council.append(node("Seat (%d)" % (n + 1), children=[seat("chair01", (17.5, F2, -22.6), 180, "Sofa", (0.7, 0.45, 0.7))]))
    equip.append(solid("councilPc", (34.5, F2 + 0.375, -23.6), (1.2, 0.75, 0.6), "Computer"))
    equip.append(node("CouncilRoom", children=council))
    for i, c in enumerate(council):
        pools.CouncilChairs.append("/SCHOOL_ALL/CouncilRoom/Seat (%d)/%s" % (i, c["children"][0]["name"]))

    # Library entries 0-24 are the library; entry 25 is the piano seat.
    pools.libChairs.append("/SCHOOL_ALL/MusicRoom/Seat (25)/pianoChair")

    # The main clock on the front wall, over the entrance.
    equip.append(node("MainClock", (31, 5.4, MB_Z1 + 0.12), (0, 180, 0), children=[
        visual("face", (0, 0, 0.02), (1.2, 1.2, 0.04), "Clock", mesh="Cylinder", rot=(90, 0, 0)),
        node("long", (0, 0, -0.02), children=[visual("hand", (0, 0.25, 0), (0.05, 0.5, 0.02), "Hand")]),
        node("short", (0, 0, -0.03), children=[visual("hand", (0, 0.16, 0), (0.07, 0.32, 0.02), "Hand")])]))
    return school, equip, classrooms


# ==========================================================================
# School grounds: fence, gym, pool, fields and courts (under /SCHOOL_ALL)
# ==========================================================================
GYM = (-42.0, -12.0, -64.0, -30.0, 8.0)           # x0, x1, z0, z1, height
POOL_BASIN = (12.0, 37.0, -86.0, -74.0)           # x0, x1, z0, z1; deck at 0
POOL_WATER_Y, POOL_FLOOR_Y = -0.3, -1.5
SOCCER_FIELD = (-40.0, 8.0, -150.0, -100.0)
BASEBALL_FIELD = (14.0, 48.0, -150.0, -100.0)
TENNIS_COURT = (14.0, 38.0, 9.0, 23.0)
BASKET_COURT = (-16.0, 6.0, 5.0, 21.0)
GARDEN = (-42.0, -24.0, 3.0, 29.0)


def fence_segments():
    segs = []
    for x, z, first, last, yaw in FENCE_ROWS:
        count = int(round((last - first) / FENCE_STEP)) + 1
        for i in range(count):
            t = first + FENCE_STEP * i
            pos = (x, 1.0, t) if x is not None else (t, 1.0, z)
            segs.append(solid("StoneFence_Wall_LOD2", pos, (0.4, 2.0, 3.0), "Fence", rot=(0, yaw, 0)))
    return segs


def gym():
    x0, x1, z0, z1, h = GYM
    parts = [visual("gymFloor", ((x0 + x1) / 2, 0.015, (z0 + z1) / 2), (x1 - x0, 0.01, z1 - z0), "GymFloor"),
             visual("stage", (-27, 0.03, -61.5), (14, 0.01, 4.5), "Stage")]
    parts += room_walls("GymWall", x0, x1, z0, z1, 0, h,
                        {"N": [(-28.5, 3.0)], "E": [(-34.5, 3.0), (-56, 3.0)], "W": [(-56, 3.0)]}, "GymWall")
    parts.append(solid("gym", ((x0 + x1) / 2, h + 0.15, (z0 + z1) / 2), (x1 - x0, 0.3, z1 - z0), "Roof", nav=None))
    parts.append(node("vaulting horse", (-36, 0, -36), layer=0,
                      comps=[comp("BoxCollider", isTrigger=True, center=[0, 0.7, 0], size=[1.6, 1.4, 2.4])],
                      # The vault starts 1 m before the horse's origin and lands 0.4 m past it:
                      # the box stands on the near side, so the landing is clear of it.
                      children=[solid("body", (0, 0.55, -0.35), (0.9, 1.1, 0.5), "Wood")]))
    for z in (-36, -44, -52):
        parts.append(solid("glass", (x1 + 0.13, 5.5, z), (0.05, 1.5, 4.0), "Glass", nav=None, layer=0))
    parts += [light("GymLight", (-34, 6.5, -40), indoor=True), light("GymLight", (-20, 6.5, -40), indoor=True),
              light("GymLight", (-34, 6.5, -54), indoor=True), light("GymLight", (-20, 6.5, -54), indoor=True)]
    return parts


def pool():
    x0, x1, z0, z1 = POOL_BASIN
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    depth = -POOL_FLOOR_Y
    parts = [
        # The swimmers' surface: its renderer goes off at start-up; the water look is separate.
        node("poolNavMesh", (cx, POOL_WATER_Y - 0.005, cz), scale=(w, 0.01, d),
             comps=looks("Cube", "PoolWater") + [nav_source("plane", "Water")]),
        visual("water", (cx, POOL_WATER_Y - 0.02, cz), (w, 0.02, d), "PoolWater"),
        solid("poolFloor", (cx, POOL_FLOOR_Y - 0.1, cz), (w, 0.2, d), "PoolTile", nav=None),
        trigger("poolInTrigger", (cx, 0.5, cz), (w + 6, 5, d + 6)),
        trigger("waterCollider", (cx, (POOL_FLOOR_Y + 0.2) / 2, cz), (w, depth + 0.2, d)),
        trigger("swimCollider", (cx, (POOL_FLOOR_Y - 0.6) / 2, cz), (w - 2, depth - 0.6, d - 2)),
    ]
    for name, c, s in (("poolWallN", (cx, -depth / 2, z1 + 0.15), (w + 0.6, depth, 0.3)),
                       ("poolWallS", (cx, -depth / 2, z0 - 0.15), (w + 0.6, depth, 0.3)),
                       ("poolWallW", (x0 - 0.15, -depth / 2, cz), (0.3, depth, d)),
                       ("poolWallE", (x1 + 0.15, -depth / 2, cz), (0.3, depth, d))):
        parts.append(solid(name, c, s, "PoolTile", nav=None))
    for name, c, s in (("deck", (cx, 0.02, z1 + 1.5), (w + 6, 0.01, 3)), ("deck", (cx, 0.02, z0 - 1.5), (w + 6, 0.01, 3)),
                       ("deck", (x0 - 1.5, 0.02, cz), (3, 0.01, d)), ("deck", (x1 + 1.5, 0.02, cz), (3, 0.01, d))):
        parts.append(visual(name, c, s, "Tile"))
    # A low fence round the deck with a gate towards the school.
    parts += room_walls("poolFence", x0 - 4, x1 + 4, z0 - 4, z1 + 4, 0, 1.2, {"N": [(cx, 3.0)]}, "Fence")
    return parts


def fields_and_courts():
    parts = []
    x0, x1, z0, z1 = SOCCER_FIELD
    parts.append(visual("soccerField", ((x0 + x1) / 2, 0.02, (z0 + z1) / 2), (x1 - x0, 0.01, z1 - z0), "Field"))
    for gx in (x0 + 1, x1 - 1):
        for dz in (-3.6, 3.6):
            parts.append(solid("goalPost", (gx, 1.2, (z0 + z1) / 2 + dz), (0.15, 2.4, 0.15), "Metal"))
        parts.append(visual("goalBar", (gx, 2.4, (z0 + z1) / 2), (0.15, 0.15, 7.3), "Metal"))
    x0, x1, z0, z1 = TENNIS_COURT
    parts.append(visual("tennisCourt", ((x0 + x1) / 2, 0.02, (z0 + z1) / 2), (x1 - x0, 0.01, z1 - z0), "Court"))
    parts.append(solid("tennisNet", ((x0 + x1) / 2, 0.5, (z0 + z1) / 2), (0.05, 1.0, z1 - z0 - 1), "Net"))
    x0, x1, z0, z1 = BASKET_COURT
    parts.append(visual("basketCourt", ((x0 + x1) / 2, 0.02, (z0 + z1) / 2), (x1 - x0, 0.01, z1 - z0), "Court"))
    for hx, back in ((x0 + 0.5, 1), (x1 - 0.5, -1)):
        parts.append(solid("hoopPost", (hx, 1.5, (z0 + z1) / 2), (0.2, 3.0, 0.2), "Metal"))
        parts.append(visual("hoopBoard", (hx + back * 0.3, 3.2, (z0 + z1) / 2), (0.05, 1.0, 1.6), "CourtLine"))
        # The ring's goal volume hangs just below it (sizes in the ring's scaled space: 0.36 x 0.3 x 0.36 m).
        goal = trigger("goal", (0, -10, 0), (0.8, 15, 0.8), extra=[comp("Goal")])
        parts.append(visual("hoop", (hx + back * 0.8, 3.0, (z0 + z1) / 2), (0.45, 0.02, 0.45), "Fire", mesh="Cylinder",
                            children=[goal]))
    x0, x1, z0, z1 = GARDEN
    for i in range(4):
        parts.append(visual("flowerBed", ((x0 + x1) / 2, 0.1, z0 + 4 + 6 * i), (x1 - x0 - 6, 0.2, 2.0), "Flower"))
    # The pile is turned so that its z is up: the gravel's local z is the depth
    # of the hole dug in it. The sand heap is turned back to lie flat, and stays
    # outside the gravel, whose last fill clears everything under it.
    parts.append(node("sandPile", (-27, 0, 6), (-90, 0, 0), children=[
        visual("sand", (0, 0, 0.15), (2.0, 0.3, 2.0), "Dirt", rot=(90, 0, 0), mesh="Sphere"),
        node("gravel", layer=0, comps=[comp("BoxCollider", isTrigger=True, center=[0, 0, 0.5], size=[2.2, 2.2, 1.0]),
                                       comp("suna")])]))
    # School gate posts and the front path.
    for z in (-0.5, 33.5):
        parts.append(solid("gatePost", (50, 1.4, z), (0.8, 2.8, 0.8), "Stone"))
    parts.append(visual("frontPath", (44.5, 0.02, 16), (11, 0.01, 5), "Sidewalk"))
    # The incinerator behind the gym; the player works it from Main.points[22].
    inc = node("incinerator", (-30, 0, -70), comps=[comp("incinerator", doorL="/SCHOOL_ALL/incinerator/doorL",
                                                         doorR="/SCHOOL_ALL/incinerator/doorR",
                                                         p1="/SCHOOL_ALL/incinerator/p1", p2="/SCHOOL_ALL/incinerator/p2",
                                                         central="/SCHOOL_ALL/incinerator/central")],
               # The furnace is a chamber open behind its doors: walls, back and roof are solid.
               children=[solid("wallL", (-0.95, 1.0, -0.1), (0.1, 2.0, 1.8), "Metal"),
                         solid("wallR", (0.95, 1.0, -0.1), (0.1, 2.0, 1.8), "Metal"),
                         solid("back", (0, 1.0, -0.95), (1.8, 2.0, 0.1), "Metal"),
                         solid("roof", (0, 1.95, -0.1), (1.8, 0.1, 1.8), "Metal"),
                         visual("doorL", (-0.45, 0.8, 0.82), (0.85, 1.0, 0.05), "Pole"),
                         visual("doorR", (0.45, 0.8, 0.82), (0.85, 1.0, 0.05), "Pole"),
                         node("p1", (-0.3, 0.6, 0), comps=[comp("ParticleSystem", playOnAwake=False, startColor=[1, 0.5, 0.1, 1])]),
                         node("p2", (0.3, 0.6, 0), comps=[comp("ParticleSystem", playOnAwake=False, startColor=[1, 0.3, 0.05, 1])]),
                         node("central", (0, 0.5, 0))])
    parts.append(inc)
    return parts


def strike_zone(home):
    """The strike zone at the catcher ("ballTarget", 0.5-1.1 m high and 0.6 m
    wide across the pitch) behind a frame of "ballTarget2" pieces round it, so
    that a pitch off the zone meets the frame first. Yaw 45 turns local x
    along the pitch (from the mound towards the plate) and z across it."""
    across = (math.sqrt(0.5), math.sqrt(0.5))
    fx, fz = home[0] + 0.3, home[1] - 0.3
    frame = [trigger("ballTarget2", (fx, 0.25, fz), (0.2, 0.5, 1.8), rot=(0, 45, 0)),
             trigger("ballTarget2", (fx, 1.55, fz), (0.2, 0.9, 1.8), rot=(0, 45, 0))]
    for side in (-1, 1):
        frame.append(trigger("ballTarget2", (fx + side * 0.6 * across[0], 0.8, fz + side * 0.6 * across[1]),
                             (0.2, 0.6, 0.6), rot=(0, 45, 0)))
    return [trigger("ballTarget", (home[0] + 0.7, 0.8, home[1] - 0.7), (0.3, 0.6, 0.6), rot=(0, 45, 0))] + frame


def baseball_stadium():
    """/baseball_stadium01: home plate in the south-east corner, the batter
    facing yaw -45 towards the mound."""
    home, mound = (42.0, -144.0), (29.0, -131.0)
    x0, x1, z0, z1 = BASEBALL_FIELD
    kids = [
        visual("outfield", ((x0 + x1) / 2, 0.02, (z0 + z1) / 2), (x1 - x0, 0.01, z1 - z0), "Field"),
        visual("diamond", ((home[0] + mound[0]) / 2, 0.035, (home[1] + mound[1]) / 2), (19, 0.01, 19), "Dirt",
               rot=(0, 45, 0)),
        node("baseball", (mound[0], 1.2, mound[1]), comps=looks("Sphere", "CourtLine") + [
            comp("baseBall"), comp("Rigidbody", isKinematic=True, useGravity=False),
            comp("SphereCollider", isTrigger=True, radius=0.5)], scale=0.08),
        node("bat0", (home[0] + 2.5, 0.05, home[1] - 1.5), layer=0,
             comps=[comp("BoxCollider", isTrigger=True, center=[0, 1.0, 0.55], size=[0.15, 0.15, 0.9])],
             children=[visual("look", (0, 0.05, 0.45), (0.07, 0.45, 0.07), "Wood", mesh="Capsule", rot=(90, 0, 0))]),
        trigger("inBatterBox", (home[0], 1.0, home[1]), (3.0, 2.0, 3.0)),
        solid("pitching_mound", (mound[0], 0.125, mound[1]), (3.0, 0.25, 3.0), "Dirt", nav="walk"),
        trigger("infield", ((home[0] + mound[0]) / 2, 0.05, (home[1] + mound[1]) / 2), (19, 0.1, 19), rot=(0, 45, 0)),
        trigger("Ground", ((x0 + x1) / 2, 0.15, (z0 + z1) / 2), (x1 - x0, 0.3, z1 - z0)),
        solid("Ami", (27, 3.0, -113), (0.2, 6.0, 36.8), "Net", rot=(0, 45, 0)),
        solid("Ami2", (home[0] + 2.5, 2.5, home[1] - 2.5), (0.2, 5.0, 8.0), "Net", rot=(0, 45, 0)),
        trigger("Ami3", (46, 1.5, -125), (4, 3, 38)),
        trigger("Ami3", (30, 1.5, -148), (30, 3, 4)),
    ] + strike_zone(home) + [
        visual("homePlate", (home[0], 0.05, home[1]), (0.45, 0.02, 0.45), "CourtLine", rot=(0, 45, 0)),
    ]
    return node("baseball_stadium01", children=kids)


# ==========================================================================
# Town
# ==========================================================================
# Town houses tagged "House": (centre x, centre z, yaw of the front door, colour).
# House k (scene order) is the home of student 8 + k.
HOUSE_SIZE, HOUSE_HEIGHT = 8.0, 4.5
TOWN_HOUSES = (
    [(x, 92, 180, "House1") for x in (-45, -33, -21, -9, 3)] +
    [(x, 112, 0, "House2") for x in (-45, -33, -21, -9, 3)] +
    [(x, 132, 180, "House3") for x in (-44, -32, -22)] + [(x, 152, 0, "House1") for x in (-44, -32, -22)] +
    [(x, 132, 180, "House2") for x in (-2, 10)] + [(x, 152, 0, "House3") for x in (-2, 10)] +
    [(69, z, -90, "House1") for z in (92, 104, 132, 144)]
)
HOMES = {  # the homes of roster numbers 0, 1 and 3 and the player's (x0, x1, z0, z1, door side)
    "Home0": (27, 39, 89, 101, "S"), "Home1": (39, 51, 89, 101, "S"), "Home3": (27, 39, 103, 115, "N"),
    "PlayerHome": (39, 51, 103, 115, "N"),
}
BASEMENT = (40.0, 51.0, 104.0, 114.0, -3.5)     # under the player's home
BASEMENT_STAIRS = (48.0, 51.0, 105.0, 112.0)     # x0, x1, top z, bottom z
ONE_ROOMS = [("OneRoomM4", 64), ("OneRoomM5", 70), ("OneRoomM6", 76), ("OneRoomM7", 82)]  # name, west wall x
ONE_ROOM_Z = (60.0, 70.0)
MOUNTAIN = (90.0, 150.0, -40.0, -90.0, 25.0, -115.0)   # x0, x1, foot z, brow z, height, back z


def shell(prefix, x0, x1, z0, z1, height, doors, material, roof_material="HouseRoof", floor=None):
    """A hollow building: four walls with doors, a flat "Roof" and an optional raised floor."""
    parts = room_walls(prefix, x0, x1, z0, z1, 0, height, doors, material)
    parts.append(solid("Roof", ((x0 + x1) / 2, height + 0.15, (z0 + z1) / 2), (x1 - x0 + 0.4, 0.3, z1 - z0 + 0.4),
                       roof_material, nav=None))
    if floor:
        parts.append(solid("floor", ((x0 + x1) / 2, floor / 2, (z0 + z1) / 2), (x1 - x0, floor, z1 - z0), "Wood", nav="walk"))
    return parts


def town_house(k, cx, cz, yaw, colour):
    h = HOUSE_SIZE / 2
    kids = shell("wall", -h, h, -h, h, HOUSE_HEIGHT, {"N": [(0, 1.6)]}, colour)
    kids.append(visual("ridge", (0, HOUSE_HEIGHT + 1.0, 0), (HOUSE_SIZE * 0.75, 1.4, HOUSE_SIZE * 0.75), "HouseRoof",
                       rot=(0, 0, 0)))
    # The doorway: tagged "House", 2.8 m above the sill, facing out; its volume covers the inside.
    kids.append(node("doorway", (0, 2.8, h), tag="House", layer="Ignore Raycast",
                     comps=looks("Cube", "Marker", enabled=False) + [
                         comp("BoxCollider", isTrigger=True, center=[0, -1.4, -h + 0.3], size=[HOUSE_SIZE - 0.8, 2.6, HOUSE_SIZE - 1.2]),
                         comp("house")]))
    kids.append(trigger("0door", (0, 1.1, h), (1.6, 2.2, 0.8), layer=0))
    return node("House (%d)" % k, (cx, 0, cz), (0, yaw, 0), children=kids)


def homes():
    """Homes of roster numbers 0, 1, 3 and the player, with the spots of
    Main.points; the player's has the basement."""
    out = []
    for name, (x0, x1, z0, z1, side) in HOMES.items():
        door_x = (x0 + x1) / 2
        kids = shell("wall", x0, x1, z0, z1, 4.0, {side: [(door_x, 1.6)]}, "House2" if "Player" in name else "House3")
        kids.append(visual("floorSkin", ((x0 + x1) / 2, 0.015, (z0 + z1) / 2), (x1 - x0, 0.01, z1 - z0), "Wood"))
        out.append((name, kids, (x0, x1, z0, z1, side)))

    def bed(kids, name, x, z, yaw=0):
        kids.append(solid(name + "Frame", (x, 0.25, z), (1.0, 0.5, 2.0) if yaw in (0, 180) else (2.0, 0.5, 1.0),
                          "Bed", nav=None))
        kids.append(node(name, (x, 0.5, z), (0, yaw, 0), children=[trigger("0bed", (0, 0.2, 0), (1.0, 0.6, 2.0), layer=0)]))

    def sofa(kids, name, x, z, yaw):
        kids.append(node(name, (x, 0.0, z), (0, yaw, 0), layer=0,
                         comps=[comp("BoxCollider", isTrigger=True, center=[0, 0.4, 0], size=[1.8, 0.8, 0.9])],
                         children=[visual("look", (0, 0.2, -0.1), (1.8, 0.4, 0.8), "Sofa"),
                                   trigger("0sofa", (0, 0.4, 0), (1.6, 0.6, 0.7), layer=0)]))

    result = []
    for name, kids, (x0, x1, z0, z1, side) in out:
        inner_z = z0 + 1.2 if side == "S" else z1 - 1.2
        if name == "Home0":
            kids.append(spot("home (0)", 33, 0, inner_z, 0))
            bed(kids, "bed (0)", 29, 99.5)
            sofa(kids, "sofa (0)", 36, 98, 180)
        elif name == "Home1":
            kids.append(spot("home (1)", 45, 0, inner_z, 0))
            sofa(kids, "sofa (1)", 48, 98, 180)
            bed(kids, "bed (1)", 41, 99.5)
            kids.append(node("bath (1)", (49, 0, 92.5), (0, -90, 0), children=[
                visual("tub", (0, 0.3, 0), (1.6, 0.6, 0.9), "Porcelain")]))
        elif name == "Home3":
            kids.append(spot("home (3)", 33, 0, inner_z, 180))
            bed(kids, "bed (3)", 29, 104.5)
            sofa(kids, "sofa (3)", 36, 106, 0)
        else:  # the player's home
            bed(kids, "bed", 40.5, 104.6)
            sofa(kids, "sofa", 41.5, 110.5, 90)
            kids.append(seat("pcChair", (44.0, 0, 104.4), 180, "Computer"))
            kids.append(solid("pcDesk", (44.0, 0.375, 103.5), (1.2, 0.75, 0.6), "Computer"))
            kids.append(node("bath", (43.5, 0, 113.6), (0, 0, 0), children=[
                visual("tub", (0, 0.3, 0), (1.6, 0.6, 0.9), "Porcelain")]))
            kids.append(seat("toilet", (40.2, 0, 114.2), 180, "Porcelain", (0.4, 0.4, 0.5)))
            kids.append(seat("dresserChair", (46.5, 0, 113.4), 0))
            kids.append(solid("kitchen", (50.3, 0.45, 113.5), (1.2, 0.9, 2.4), "Metal"))
            kids.append(node("stove", (49.4, 0, 113.5), (0, 90, 0)))
            kids.append(node("gas", (50.3, 1.0, 113.5), comps=[comp("ParticleSystem", playOnAwake=False,
                                                                      startColor=[0.3, 0.5, 1, 1], emissionRate=20)]))
            # Stairs down to the basement, fenced off on the room side.
            sx0, sx1, top, bottom = BASEMENT_STAIRS
            kids.append(ramp("basementStairs", sx0, sx1, bottom, BASEMENT[4], top, 0.0))
            kids += wall_pieces("stairRail", "z", sx0, top + 0.2, bottom, 0, 1.0, [], "Railing", thickness=0.1)
            kids += wall_pieces("stairRail", "x", bottom, sx0, sx1, 0, 1.0, [], "Railing", thickness=0.1)
            kids.append(trigger("basement", ((sx0 + sx1) / 2, 1.0, top - 0.3), (sx1 - sx0, 2.0, 1.0), layer=0))
            bx0, bx1, bz0, bz1, by = BASEMENT
            kids += room_walls("basementWall", bx0, bx1, bz0, bz1, by, -by - 0.5, {}, "Stone", cap=WALL_CAP)
            # The basement walls stop under the house walls; the stairs come down at the east end.
            kids.append(solid("basementFloor", ((bx0 + bx1) / 2, by - 0.1, (bz0 + bz1) / 2), (bx1 - bx0, 0.2, bz1 - bz0),
                              "Stone", nav="walk"))
            kids.append(trigger("BasementArea", ((bx0 + bx1) / 2, by + 1.5, (bz0 + bz1) / 2), (bx1 - bx0, 3.0, bz1 - bz0)))
            kids.append(trigger("basement2", (42, by + 1.0, 113), (1.5, 2.0, 1.5), layer=0))
            kids.append(light("BasementLight", (45, -1.0, 109), indoor=True))
        result.append(node(name, children=kids))
    return result


def one_rooms():
    rooms = []
    z0, z1 = ONE_ROOM_Z
    for name, x0 in ONE_ROOMS:
        x1 = x0 + 6
        path = "/OneRooms/" + name
        kids = shell("wall", x0, x1, z0, z1, 3.5, {"N": [(x0 + 3, 1.4)]}, "House1")
        kids += [spot("home", x0 + 3, 0, z1 - 1.2, 180),
                 solid("bedFrame", (x0 + 1.2, 0.25, z0 + 1.6), (1.0, 0.5, 2.0), "Bed", nav=None),
                 node("bed", (x0 + 1.2, 0.5, z0 + 1.6), (0, 0, 0)),
                 seat("chair", (x0 + 4.5, 0, z0 + 2.5), 180),
                 seat("toilet", (x0 + 5.2, 0, z1 - 1.0), 90, "Porcelain", (0.4, 0.4, 0.5))]
        rooms.append(node(name, comps=[comp("OneRoom", home=path + "/home", chair=path + "/chair", bed=path + "/bed",
                                            toilet=path + "/toilet")], children=kids))
    return rooms


def shops(pools_cafe):
    """The shops north of the school: clothes, barber, accessories, two
    cafés, the evening store and the arcade. Returns (town children, gated
    shop markers)."""
    town, gated = [], []
    # Clothes store.
    cs = shell("wall", -50, -36, 49, 61, 4, {"S": [(-43, 1.6)]}, "Shop")
    cs.append(solid("counter", (-43, 0.5, 59.2), (4.0, 1.0, 0.6), "Wood"))
    cs += wall_pieces("fittingWall", "z", -46.5, 55, 61, 0, 2.4, [(57, 1.2)], "Shop")
    cs.append(trigger("wait3", (-48, 1.0, 57), (1.5, 2.0, 1.5), layer=0))
    cs += [shop_item("ClothTicket", 500, 1, (-38.2, 1.0, 52)), shop_item("ClothTicket", 800, 2, (-38.2, 1.0, 53.2)),
           shop_item("ClothTicket", 1200, 3, (-38.2, 1.0, 54.4)), shop_item("ClothUndoTicket", 300, 0, (-38.2, 1.0, 55.6))]
    cs.append(solid("shelf", (-37.0, 0.45, 54), (0.6, 0.9, 5.0), "Wood"))
    cs.append(trigger("tail", (-37.2, 1.0, 59.2), (0.8, 1.4, 0.8), layer=0, children=[
        visual("look", (0, 0, 0), (0.15, 0.4, 0.15), "Cat", mesh="Capsule")]))
    town.append(node("ClothesStore", children=cs))
    # Barber: a raised floor (the chair stands at y 0.15).
    bb = shell("wall", -34, -22, 49, 61, 4, {"S": [(-25, DOOR)]}, "Barber", floor=0.15)
    bb.append(seat("BarberChair", (-28.7, 0.15, 58.52), 0, "Cushion", (0.6, 0.5, 0.6)))
    bb.append(visual("mirror", (-28.7, 1.5, 60.85), (1.4, 1.0, 0.05), "Glass"))
    bb.append(visual("waitingBench", (-23.2, 0.35, 52.5), (0.5, 0.4, 2.0), "Wood"))
    bb += [shop_item("HairTicket", 500, 0, (-32.5, 1.05, 51.0)), shop_item("HairUndoTicket", 300, 0, (-32.5, 1.05, 52.2))]
    bb.append(solid("shelf", (-33.4, 0.5, 51.6), (0.6, 0.75, 2.6), "Wood", nav="block"))
    town.append(node("BarberShop", children=bb))
    # Accessory store (door to the east, onto the little square).
    ac = shell("wall", -50, -36, 63, 75, 4, {"E": [(69, 1.6)]}, "Shop")
    ac.append(solid("shelf", (-48.6, 0.45, 69), (0.6, 0.9, 10), "Wood"))
    hats = [("ArmyHat", 1000, 141), ("CapHat", 800, 142), ("CowboyHat", 1200, 143), ("EarFlapsHat", 900, 144),
            ("WinterHat", 900, 145), ("PoliceCap", 1500, 146), ("Neko01", 2000, 111), ("Neko02", 2000, 112)]
    ac += [shop_item(nm, price, no, (-47.9, 1.0, 65 + i * 1.1), "Toy") for i, (nm, price, no) in enumerate(hats)]
    town.append(node("AccessoryStore", children=ac))
    town.append(visual("square", (-26, 0.02, 69.5), (15, 0.01, 12), "Sidewalk"))
    # Fast-food café (type 1 seats, menu tagged "CafeFood3", parts tagged "CafeFood2").
    ff = shell("wall", -6, 14, 49, 61, 4, {"S": [(4, 2.0)]}, "CafeWall")
    ff.append(solid("counter", (2, 0.5, 58.7), (12, 1.0, 0.6), "Wood"))
    for i, nm in enumerate(["burger", "cheese_burger", "double_burger", "double_cheese_burger", "fish_burger"]):
        ff.append(node(nm, (-3.5 + i, 1.08, 58.4), tag="CafeFood3", layer=0,
                       comps=looks("Cylinder", "Food") + [comp("BoxCollider", isTrigger=True)], scale=(0.3, 0.08, 0.3)))
    parts = ["bun", "bun2", "chopped_steak", "cheese", "fish", "onion", "pickle", "tomatoe", "drink", "french_fries"]
    for i, nm in enumerate(parts):
        ff.append(node(nm, (2.0 + 0.45 * i, 1.08, 58.4), tag="CafeFood2", layer=0,
                       comps=looks("Cube", "Food") + [comp("BoxCollider", isTrigger=True)], scale=(0.25, 0.1, 0.25)))
    for i, x in enumerate((-3, 1, 5, 9)):
        ff.append(solid("table", (x, 0.375, 54), (0.8, 0.75, 0.8), "Wood"))
        for z, yaw in ((52.8, 0), (55.2, 180)):
            ff.append(node("Table (%d)" % len(pools_cafe), children=[
                seat("Chair", (x, 0, z), yaw, "Cushion", extra=[comp("chair", type=1)], tag="CafeChair")]))
            pools_cafe.append(1)
    ff.append(trigger("trashbox2", (12.5, 0.5, 50.5), (0.8, 1.0, 0.8), layer=0,
                      children=[visual("bin", (0, 0, 0), (0.5, 1.0, 0.5), "Metal", mesh="Cylinder")]))
    town.append(node("FastFood", children=ff))
    # Maid café (type 0 seats, menu tagged "CafeFood").
    mc = shell("wall", -6, 14, 63, 75, 4, {"N": [(4, 2.0)]}, "MaidCafe")
    mc.append(solid("counter", (0, 0.5, 64.9), (8, 1.0, 0.6), "Wood"))
    for i, nm in enumerate(["Cake", "Donuts", "IceCream", "Waffle", "Cola", "HamEgg"]):
        mc.append(node(nm, (-3 + i * 1.1, 1.08, 65.2), tag="CafeFood", layer=0,
                       comps=looks("Cube", "Food") + [comp("BoxCollider", isTrigger=True)], scale=(0.25, 0.15, 0.25)))
    for x in (-3, 1, 5, 9):
        mc.append(solid("table", (x, 0.375, 70), (0.8, 0.75, 0.8), "Wood"))
        for z, yaw in ((68.8, 0), (71.2, 180)):
            mc.append(node("Table (%d)" % len(pools_cafe), children=[
                seat("Chair", (x, 0, z), yaw, "Cushion", extra=[comp("chair", type=0)], tag="CafeChair")]))
            pools_cafe.append(0)
    town.append(node("MaidCafe", children=mc))
    # Evening store.
    es = shell("wall", 28, 40, 49, 61, 4, {"S": [(34, 1.8)]}, "Shop")
    es.append(solid("counter", (34, 0.5, 58.3), (4, 1.0, 0.6), "Wood"))
    es.append(solid("shelf", (29.0, 0.45, 55), (0.6, 0.9, 8), "Wood"))
    goods = [("Beer", 300, 55), ("Cola", 120, 0), ("Onigiri", 150, 16), ("Watermelon", 500, 20), ("feed", 100, 155),
             ("water_bottle", 100, 1)]
    es += [shop_item(nm, price, no, (29.7, 1.0, 52 + i * 1.2)) for i, (nm, price, no) in enumerate(goods)]
    town.append(node("EveningStore", children=es))
    gated += [shop_item("FireWorks", 300, 0, (39.3, 1.0, 52), "Fire"), shop_item("FireWorks2", 500, 0, (39.3, 1.0, 53.2), "Fire"),
              shop_item("FireWorks3", 800, 0, (39.3, 1.0, 54.4), "Fire"), shop_item("FireWorks4", 1200, 0, (39.3, 1.0, 55.6), "Fire"),
              shop_item("medicine", 800, 5, (39.3, 1.0, 56.8), "Glass"), shop_item("medicine", 500, 7, (39.3, 1.0, 58.0), "Glass"),
              shop_item("bullets", 1000, 0, (35.5, 1.05, 58.3), "Metal")]
    town.append(solid("shelf", (39.4, 0.45, 55), (0.6, 0.9, 8), "Wood"))
    # Arcade: three claw cranes and the photo booth.
    ar = shell("wall", 42, 51, 62, 76, 4, {"W": [(69, 1.8)]}, "Shop")
    craws = []
    for i, x in enumerate((44.0, 46.5, 49.0)):
        name = "toycraw" if i == 0 else "toycraw%d" % (i + 1)
        base = "/Town/Arcade/Crane (%d)/cabinet/inside/carriage" % i
        grip = node("grip", (0, -0.3, 0), layer="Ignore Raycast",
                    comps=[comp("BoxCollider", isTrigger=True, size=[0.25, 0.25, 0.25]),
                           comp("Rigidbody", isKinematic=True, useGravity=False), comp("HingeJoint"),
                           comp("CrawTrigger", craw=base, RightCraw=base + "/RightCraw", LeftCraw=base + "/LeftCraw")])
        carriage = node("carriage", (0.4, 1.4, 0.4), children=[
            visual("body", (0, 0.05, 0), (0.2, 0.1, 0.2), "Metal"),
            node("RightCraw", (0.06, -0.1, 0), children=[visual("finger", (0.03, -0.1, 0), (0.02, 0.2, 0.05), "Metal")]),
            node("LeftCraw", (-0.06, -0.1, 0), children=[visual("finger", (-0.03, -0.1, 0), (0.02, 0.2, 0.05), "Metal")]),
            grip])
        prizes = []
        for j, prize in enumerate(("TeddyBear", "Cat", "Bear", "Bunny")):
            prizes.append(node(prize, (-0.3 + 0.2 * j, 0.95, -0.2 + 0.15 * (j % 2)), tag="Toy",
                               comps=looks("Sphere", "Toy") + [comp("SphereCollider", radius=0.5), comp("Rigidbody", mass=0.2)],
                               scale=0.14))
        cabinet = node("cabinet", (x, 0, 75.0), (0, 180, 0), children=[
            solid("box", (0, 0.4, 0), (1.6, 0.8, 1.2), "Vehicle2"),
            visual("glass", (0, 1.35, 0), (1.6, 1.1, 1.2), "Glass"),
            node("inside", (0, 0, 0), children=[carriage] + prizes)])
        console = trigger(name, (x, 1.0, 73.9), (1.4, 2.0, 0.8), layer=0)
        ar.append(node("Crane (%d)" % i, children=[cabinet, console]))
        craws.append(base + "/grip")
    ar += wall_pieces("boothWall", "z", 48.0, 62.2, 66.0, 0, 2.4, [(64.6, 1.2)], "Glass")
    ar += wall_pieces("boothWall", "x", 66.0, 48.0, 51.0, 0, 2.4, [], "Glass")
    ar.append(trigger("precra", (47.6, 1.0, 64.6), (0.8, 2.0, 1.2), layer=0))
    ar.append(trigger("inPrikura", (49.5, 1.2, 64.1), (2.8, 2.4, 3.6)))
    town.append(node("Arcade", children=ar))
    return town, gated, craws


def shrine():
    kids = [visual("approach", (83, 0.02, 140), (3, 0.01, 20), "Stone"),
            solid("hall", (83, 2.5, 154), (10, 5, 8), "ShrineWood"),
            visual("hallRoof", (83, 5.6, 154), (12, 1.2, 10), "ShrineRed"),
            solid("offeringBox", (83, 0.4, 149.3), (1.6, 0.8, 0.8), "ShrineWood"),
            solid("toriiPost", (80.5, 2.0, 136), (0.5, 4.0, 0.5), "ShrineRed", mesh="Cylinder"),
            solid("toriiPost", (85.5, 2.0, 136), (0.5, 4.0, 0.5), "ShrineRed", mesh="Cylinder"),
            visual("toriiBeam", (83, 4.0, 136), (7.0, 0.4, 0.5), "ShrineRed"),
            light("ShrineLight", (79, 3.5, 146)), light("ShrineLight", (87, 3.5, 146))]
    return node("Shrine", children=kids)


def park(main_points):
    """The little park by the homes: the food stall of Main.points 0 and 1,
    the carousel, the swings and the shared spots."""
    kids = [visual("lawn", (38.5, 0.02, 142), (24, 0.01, 27), "Field"),
            solid("stallCounter", (30, 0.5, 139.1), (3.0, 1.0, 0.6), "Wood"),
            visual("stallRoof", (30, 2.6, 139.8), (3.4, 0.1, 2.2), "ShrineRed")]
    main_points[0] = "/Town/Park/shop"
    kids.append(seat("shop", (30, 0, 140.1), 180))
    main_points[1] = "/Town/Park/counter"
    kids.append(spot("counter", 30, 0, 138.2, 0))
    main_points[17] = "/Town/Park/bench"
    kids.append(seat("bench", (36, 0, 131), 180, "Wood", (1.4, 0.45, 0.5)))
    main_points[20] = "/Town/Park/meetingPoint"
    kids.append(spot("meetingPoint", 40, 0, 136, 0))
    main_points[21] = "/Town/Park/fountain"
    kids.append(spot("fountain", 46, 0, 150, 180))
    # Carousel: its local z axis is the turning axis (pointing up).
    kids.append(node("krutil", (44, 0.05, 142), (-90, 0, 0), children=[
        visual("platform", (0, 0, 0.05), (4.0, 0.05, 4.0), "Toy", mesh="Cylinder", rot=(90, 0, 0)),
        visual("pole", (0, 0, 1.2), (0.15, 1.2, 0.15), "Metal", mesh="Cylinder", rot=(90, 0, 0)),
        visual("horse", (1.3, 0, 0.6), (0.3, 0.6, 0.8), "Flower")]))
    # Swings: each seat swings about its local x under the bar.
    for name, trig, x in (("swingSeat", "swing", 33.0), ("swingSeat2", "swing2", 35.0)):
        kids.append(node(name, (x, 2.6, 150), children=[
            visual("rope", (0, -1.0, 0), (0.05, 2.0, 0.05), "Metal"),
            visual("seatBoard", (0, -2.05, 0), (0.6, 0.06, 0.35), "Wood"),
            trigger(trig, (0, -2.0, 0), (0.7, 0.8, 0.6), layer=0)]))
    kids.append(visual("swingBar", (34, 2.6, 150), (3.2, 0.12, 0.12), "Metal"))
    for x in (32.3, 35.7):
        kids.append(solid("swingPost", (x, 1.3, 150), (0.12, 2.6, 0.12), "Metal"))
    return node("Park", children=kids)


def mountain():
    x0, x1, foot, brow, height, back = MOUNTAIN
    slope = ramp("slope", x0, x1, foot, 0.0, brow, height, material="Snow", thickness=12.0)
    kids = [slope, solid("summit", ((x0 + x1) / 2, height / 2, (brow + back) / 2), (x1 - x0, height, brow - back),
                         "Mountain", nav="walk"),
            spot("liftStart", 100, 0, foot + 4, 180), spot("liftGoal", 100, height, brow - 5, 180)]
    for i in range(6):  # lift towers
        t = i / 5.0
        z = foot + 4 + (brow - 5 - foot - 4) * t
        y = max(0.0, (foot - z) / (foot - brow) * height) if z < foot else 0.0
        kids.append(visual("liftTower", (97, y + 3, z), (0.3, 6, 0.3), "Pole"))
    kids.append(node("Ski", (110, height + 0.1, brow - 3), (0, 180, 0),
                     comps=looks("Cube", "Vehicle2") + [comp("BoxCollider"), comp("Rigidbody", mass=5.0)],
                     scale=(0.3, 0.05, 1.6),
                     children=[node("SkiTrail", (0, 0, -0.5), comps=[comp("TrailRenderer", time=1.5, startWidth=0.3,
                                                                         endWidth=0.0, emitting=False)])]))
    return node("Mountain", children=kids)


def goat_pen():
    kids = room_walls("penFence", -100, -80, 60, 80, 0, 1.2, {"N": [(-90, 2.0)]}, "Fence")
    return node("GoatPen", children=kids)


def goat():
    # A root object: contacts name it by its topmost ancestor.
    return node("goat", (-90, 0, 70), layer=0,
                     comps=[comp("Goat"), comp("Animator", controller="goat"),
                            comp("BoxCollider", center=[0, 0.55, 0], size=[0.5, 0.9, 1.1]),
                            comp("Rigidbody", isKinematic=True)],
                     children=[visual("body", (0, 0.6, 0), (0.45, 0.5, 1.0), "Goat"),
                               visual("head", (0, 0.9, 0.55), (0.25, 0.3, 0.35), "Goat"),
                               trigger("esa", (0, 0.6, 0.8), (1.5, 1.2, 1.5), extra=[comp("esa")])])


def beach(pools):
    kids = [visual("sand", (20, 0.02, -193), (300, 0.01, 34), "Sand"),
            visual("promenade", (0, 0.02, -174), (121, 0.01, 4), "Sidewalk"),
            solid("beachHut", (30, 1.5, -184.5), (6, 3, 3), "Wood"),
            node("cold", (30, 0, -186.4), (0, 180, 0), children=[solid("body", (0, 0.9, -0.35), (0.8, 1.8, 0.7), "Fridge")])]
    n = 0
    for x in (-25, -15, -5, 5, 15, 25):
        kids.append(node("Place (%d)" % n, children=[seat("loungeChair", (x, 0, -199), 180, "Cushion", (0.7, 0.35, 1.9))]))
        pools.SeaChairs.append("/Beach/Place (%d)/loungeChair" % n)
        kids.append(visual("parasol", (x + 1.2, 2.2, -199), (2.4, 0.1, 2.4), "Flower", mesh="Cylinder"))
        kids.append(solid("parasolPole", (x + 1.2, 1.1, -199), (0.08, 2.2, 0.08), "Pole", nav=None))
        n += 1
    for x in (-20, -6, 8, 22):
        kids.append(node("Place (%d)" % n, children=[seat("arbor_bench", (x, 0, -190), 180, "Wood", (1.6, 0.45, 0.5))]))
        pools.SeaChairs.append("/Beach/Place (%d)/arbor_bench" % n)
        n += 1
    for x in (-34, 40):
        kids.append(node("Place (%d)" % n, children=[seat("Bench", (x, 0, -190), 180, "Wood", (1.6, 0.45, 0.5))]))
        pools.SeaChairs.append("/Beach/Place (%d)/Bench" % n)
        n += 1
    kids += [light("BeachLight", (-30, 4, -180)), light("BeachLight", (0, 4, -180)), light("BeachLight", (30, 4, -180))]
    # The sea: sand runs under the water to -3 m, the surface at -0.5 m.
    kids.append(ramp("seaSlope", GROUND[0], 80, GROUND[2] - 0.1, 0.0, -240, -3.0, material="SeaFloor", thickness=0.3))
    kids[-1]["components"][3] = nav_source("walk", "Water")
    kids.append(solid("seaFloor", (-70, -3.5, -365), (300, 1.0, 250), "SeaFloor", nav=None))
    kids.append(visual("seaSurface", (-70, -0.52, -351), (300, 0.02, 278), "Sea"))
    return node("Beach", children=kids)


# ==========================================================================
# Vehicles, traffic and transport
# ==========================================================================
# Riding markers: their local values are set by the game when the player
# mounts; these are only where they rest.
MARKERS = ["RightGrip", "LeftGrip", "gravity", "BikeLookAt", "RightFoot", "LeftFoot"]


def wheel(name, pos, radius, width, spins_about_z):
    """A wheel that the game turns about its local z (bicycle, scooter) or
    local x (the others); the tyre's round face is set to match."""
    rot = (0, 90, 0) if spins_about_z else (0, 0, 0)
    tyre_rot = (90, 0, 0) if spins_about_z else (0, 0, 90)
    return node(name, pos, rot, children=[visual("tyre", (0, 0, 0), (radius * 2, width / 2, radius * 2), "Tyre",
                                                 mesh="Cylinder", rot=tyre_rot)])


def vehicle(name, pos, yaw, body, parts, controller, colour="Vehicle"):
    kids = [visual("body", (0, body[1] / 2 + 0.3, 0), body, colour)]
    kids += [node(m) for m in MARKERS]
    kids += parts
    return node(name, pos, (0, yaw, 0), layer=0,
                comps=[comp("CharacterController", center=[0, controller[1] / 2, 0], radius=controller[0],
                            height=controller[1], slopeLimit=45, stepOffset=0.3),
                       comp("Rigidbody", isKinematic=True, useGravity=False)],
                children=kids)


def vehicles():
    four = lambda front, back: [wheel(front[0], (-0.8, 0.4, 1.3), 0.4, 0.3, False),
                                wheel(front[1], (0.8, 0.4, 1.3), 0.4, 0.3, False),
                                wheel(back[0], (-0.8, 0.4, -1.3), 0.4, 0.3, False),
                                wheel(back[1], (0.8, 0.4, -1.3), 0.4, 0.3, False)]
    return node("Mobiles", children=[
        vehicle("自行车2", (66, 0, 4), 0, (0.1, 0.5, 1.3),
                [node("PedalPivot", (0, 0.35, 0), (0, 90, 0)), node("HandleSet", (0, 1.0, 0.55)),
                 wheel("Cylinder098", (0, 0.35, 0.6), 0.35, 0.05, True), wheel("Cylinder105", (0, 0.35, -0.6), 0.35, 0.05, True)],
                (0.4, 1.2), "Vehicle2"),
        vehicle("小型摩托车", (70, 0, 4), 0, (0.5, 0.6, 1.5),
                [wheel("TireFront", (0, 0.3, 0.65), 0.3, 0.15, True), wheel("TireBack", (0, 0.3, -0.65), 0.3, 0.15, True)],
                (0.5, 1.2)),
        vehicle("游艇", (20, -0.514, -225), 0, (2.4, 1.2, 6.0), [], (1.2, 2.0), "CourtLine"),
        vehicle("吉普车", (74, 0, 4), 0, (1.8, 1.2, 3.6),
                four(("wheel_F_L_LOD2", "wheel_F_R_LOD2"), ("wheel_B_L_LOD2", "wheel_B_R_LOD2")), (1.0, 1.8), "Mountain"),
        vehicle("飞机", (92, 0, 22), 0, (2.2, 2.0, 6.0),
                [node("Special_Forces_Helicopter_mainrotor8", (0, 2.7, 0), (-90, 0, 0), children=[
                    visual("blade", (0, 0, 0), (9.0, 0.3, 0.05), "Pole"), visual("blade", (0, 0, 0), (0.3, 9.0, 0.05), "Pole")]),
                 node("Special_Forces_Helicopter_backrotor8", (0.35, 1.8, -5.2), children=[
                     visual("blade", (0, 0, 0), (0.05, 1.6, 0.2), "Pole")]),
                 visual("tailBoom", (0, 1.6, -3.8), (0.4, 0.4, 3.0), "Vehicle2"),
                 node("gunFire", (0, 0.6, 3.2)),
                 trigger("rotor", (0, 2.7, 0), (9.0, 0.4, 9.0), layer=0, extra=[comp("attack")])],
                (1.4, 2.6), "Mountain"),
        vehicle("汽车", (78, 0, 4), 0, (1.8, 1.0, 4.0),
                four(("Wheel_L", "Wheel_R"), ("Wheel_Back_L", "Wheel_Back_R")), (1.0, 1.6), "Vehicle2"),
        vehicle("摩托车", (66, 0, 14), 0, (0.5, 0.7, 1.8),
                [wheel("FrontWheel", (0, 0.35, 0.8), 0.35, 0.15, False), wheel("BackWheel", (0, 0.35, -0.8), 0.35, 0.15, False)],
                (0.5, 1.2)),
        vehicle("敞篷车", (72, 0, 14), 0, (1.8, 0.8, 4.2),
                four(("Wheel_L", "Wheel_R"), ("Wheel_Back_L", "Wheel_Back_R")), (1.0, 1.4), "Flower"),
    ])


def roads():
    kids = []
    for i, (x0, z0, x1, z1, w) in enumerate(ROADS):
        length = math.hypot(x1 - x0, z1 - z0)
        along_z = abs(z1 - z0) > abs(x1 - x0)
        size = (w, 0.01, length) if along_z else (length, 0.01, w)
        kids.append(visual("road", ((x0 + x1) / 2, 0.02 + 0.002 * i, (z0 + z1) / 2), size, "Road"))
    for x in (19.3, 20.7):  # tram rails
        kids.append(visual("rail", (x, 0.06, 104), (0.1, 0.02, 124), "Rail"))
    for i, (x, z) in enumerate(STREET_LIGHTS):
        kids.append(light("StreetLight (%d)" % i, (x, 4.0, z)))
    # Bus shelters at the two stops.
    for x, z, yaw in ((51.5, 14, 90), (0, -174, 0)):
        kids.append(node("busShelter", (x, 0, z), (0, yaw, 0), children=[
            visual("roof", (0, 2.5, -1.0), (3.0, 0.1, 1.4), "Glass"),
            solid("post", (-1.4, 1.25, -1.6), (0.1, 2.5, 0.1), "Pole"),
            solid("post", (1.4, 1.25, -1.6), (0.1, 2.5, 0.1), "Pole")]))
    return node("Roads", children=kids)


# The solid floor of the bus and the tram, under the vehicle's own name: the
# player's ground ray boards the vehicle when it meets it (a rider stands
# inside the vehicle's trigger, which the ray cannot see). Its top lies below
# where riders stand (0.28) and within a controller's step; it stays below a
# car's solid box (0.35 above the car's origin), so a car crossing the
# vehicle is never thrown by it.
VEHICLE_FLOOR_TOP = 0.26
VEHICLE_FLOOR_THICKNESS = 0.2


def vehicle_floor(name, size):
    width, length = size
    centre = VEHICLE_FLOOR_TOP - VEHICLE_FLOOR_THICKNESS / 2
    return node(name, layer=0, comps=[comp("BoxCollider", center=[0, centre, 0],
                                           size=[width, VEHICLE_FLOOR_THICKNESS, length])])


def bus():
    way = ["/BusRoute/way (%d)" % i for i in range(len(BUS_WAY))]
    x, z = BUS_WAY[0]
    heading = math.degrees(math.atan2(BUS_WAY[1][0] - x, BUS_WAY[1][1] - z))
    return node("bus", (x, 0, z), (0, heading, 0), layer=0,
                comps=[comp("bus", way=way), comp("BoxCollider", isTrigger=True, center=[0, 1.4, 0.5], size=[2.8, 2.8, 12.0])],
                children=[node("seat", (0, 0.28, 0)),
                          visual("floor", (0, 0.18, 0), (2.6, 0.2, 11), "Bus"),
                          vehicle_floor("bus", (2.6, 11.0)),
                          visual("side", (-1.3, 1.5, 0), (0.08, 2.4, 11), "Bus"),
                          visual("side", (1.3, 1.5, 0), (0.08, 2.4, 11), "Bus"),
                          visual("front", (0, 1.5, 5.5), (2.6, 2.4, 0.08), "Glass"),
                          visual("back", (0, 1.5, -5.5), (2.6, 2.4, 0.08), "Bus"),
                          solid("Roof", (0, 2.8, 0), (2.7, 0.15, 11.2), "CourtLine", nav=None),
                          wheel("wheel", (-1.2, 0.45, 3.5), 0.45, 0.3, False), wheel("wheel", (1.2, 0.45, 3.5), 0.45, 0.3, False),
                          wheel("wheel", (-1.2, 0.45, -3.5), 0.45, 0.3, False), wheel("wheel", (1.2, 0.45, -3.5), 0.45, 0.3, False)])


def tram():
    return node("Tram", (20, 0, 100), layer=0,
                comps=[comp("tram"), comp("BoxCollider", isTrigger=True, center=[0, 1.4, 0], size=[2.6, 2.8, 12.5])],
                children=[vehicle_floor("Tram", (2.4, 12.0)),
                          visual("body", (0, 1.6, 0), (2.4, 2.6, 12), "Tram"),
                          visual("windows", (0, 2.1, 0), (2.45, 0.8, 11), "Glass")])


# ==========================================================================
# Managers, camera, sun and the scene-set data
# ==========================================================================
TITLE_CAMERA = ((-71.74, 1.41, 22.85), (7.82, -250, 0))
# Main.gameItems: item template paths by index (13-38 are the house loot).
GAME_ITEMS = (["Hairband", "bag", "bag2", "Bat", "bag3", "acustic_guitar", "trumpet", "Broom", "deckbrush", "Racket",
               "Neko03", "sball", "Soldier_helmet"] +
              ["foods/Cola", "foods/water_bottle", "foods/Cake", "foods/Donuts", "foods/Hambuger", "foods/HamEgg",
               "foods/IceCream", "foods/Milk", "foods/Waffle", "foods/conserv", "foods/fish", "foods/Pumpkin", "medicine",
               "Knife", "Axe", "Shovel", "Lighter", "Spraycan", "TeddyBear", "foods/choco", "Cards", "notepc", "Flail",
               "katana", "Sword", "FireWorks"] +
              ["Coin", "Dollar_bag", "Gold_bar"])
# Main's look arrays come from the look tables when they are there (the names
# of the body materials and meshes); only the fields Main declares are copied.
LOOK_FIELDS = ["hairMaterials", "NakahairMaterials"] + ["hair%02d" % i for i in range(1, 12)] + [
    "maleHairFace", "maleHair02", "maleHair03", "costuneMaterials", "faceMaterials", "naokoMaterials", "maleCos",
    "maleMesh", "humanoidMeshes", "humanoidMeshes2", "badGirlMesh", "badGirlMesh2", "LODMESH", "LODMESH_L", "LODFaceMat", "armBands", "black", "iced", "petrify"]
# Main.points by index; None is an empty entry.
MAIN_POINTS = {
    2: "/Town/Homes/PlayerHome/sofa", 3: "/Town/Homes/PlayerHome/bed", 4: "/Town/Homes/PlayerHome/pcChair",
    5: "/Town/Homes/PlayerHome/bath", 6: "/Town/Homes/Home0/bed (0)", 7: "/Town/Homes/Home0/sofa (0)",
    8: "/Town/Homes/Home1/bath (1)", 9: "/Town/Homes/Home0/home (0)", 10: None, 11: "/Town/Homes/Home1/home (1)",
    12: "/Town/Homes/Home1/sofa (1)", 13: "/Town/Homes/Home1/bed (1)", 14: "/Town/Homes/Home3/bed (3)",
    15: "/Town/Homes/Home3/sofa (3)", 16: "/Town/Homes/Home3/home (3)", 18: "/SCHOOL_ALL/NurseBed/bed",
    19: "/Town/Homes/PlayerHome/toilet", 22: "/SCHOOL_ALL/incinerator/controlSpot", 23: "/Town/guardPost",
    24: "/Town/Homes/PlayerHome/dresserChair", 25: "/Town/Homes/PlayerHome/stove",
}
AUDIO_CLIPS = ["se"] + ["se%d" % i for i in range(1, 43)]
# Main.snowMaterials: what the snow settles on (ground, roads, roofs).
SNOW_MATERIALS = ["Grass", "Field", "Dirt", "Mountain", "Road", "Sidewalk", "Roof", "HouseRoof"]


def read_json(relative):
    path = os.path.join(ROOT, "assets", relative)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def canvas_paths():
    """The lock icons (in lock-slot order, from the canvas's own list) and the
    touch controls of the canvas template; empty when the canvas is missing."""
    canvas = read_json("templates/ui/Canvas.json")
    if canvas is None:
        return [], {}
    icons = read_json("templates/ui/lock_icons.json") or {}

    def walk(o, prefix, out):
        for c in o.get("children", []):
            p = prefix + "/" + c["name"]
            out.append(p)
            walk(c, p, out)
        return out

    everything = set(walk(canvas, "/Canvas", []))
    locks = [p for p in icons.get("LockItems", []) if p in everything]
    controls = {}
    for field, path in (("_joystickL", "/Canvas/Game/JoystickL"), ("_joystickR", "/Canvas/Game/JoystickR"),
                        ("_joypadA", "/Canvas/Game/Joypad/PadA"), ("_joypadB", "/Canvas/Game/Joypad/PadB"),
                        ("_joypadY", "/Canvas/Game/Joypad/PadY"), ("_joypadL", "/Canvas/Game/Joypad/PadL"),
                        ("_joypadR", "/Canvas/Game/Joypad/PadR")):
        if path in everything:
            controls[field] = path
    return locks, controls


def look_fields():
    looks_table = read_json("tables/looks.json") or {}
    return {k: looks_table[k] for k in LOOK_FIELDS if k in looks_table}


def missing_templates(names):
    """Template paths that have no file (reported, not fatal: the look and
    item templates are authored separately)."""
    return [n for n in names if not os.path.exists(os.path.join(ROOT, "assets", "templates", n + ".json"))]


def managers(pools, houses, craws):
    locks, controls = canvas_paths()
    points = [MAIN_POINTS.get(i, "") or "" for i in range(26)]
    for i, p in enumerate(park_points):
        if p:
            points[i] = p
    main_fields = dict(
        rainSkyBox=mat("SkyRain"), skyboxMorning=mat("SkyMorning"), skyboxDay=mat("SkyDay"),
        skyboxEvening=mat("SkyEvening"), skyboxNight=mat("SkyNight"),
        ClockLong="/SCHOOL_ALL/MainClock/long", ClockShort="/SCHOOL_ALL/MainClock/short",
        myHome=houses, points=points, krutil="/Town/Park/krutil", swing="/Town/Park/swingSeat",
        swing2="/Town/Park/swingSeat2", bat0="/baseball_stadium01/bat0", liftStart="/Mountain/liftStart",
        liftGoal="/Mountain/liftGoal", incinerator="/SCHOOL_ALL/incinerator", craw=craws,
        gas="/Town/Homes/PlayerHome/gas", gameItems=GAME_ITEMS, LockItems=locks, LockSprite="LockSprite",
        snowMaterials=[mat(m) for m in SNOW_MATERIALS],
        # the held syringe's barrel: empty, then filled
        syringeMat=["props/glass", "props/venom"])
    for clip in AUDIO_CLIPS:
        main_fields[clip] = clip
    main_fields.update(controls)
    main_fields.update(look_fields())
    main = node("Main", comps=[comp("Main", **main_fields), comp("trump", suteba="/Suteba", yama="/Yama")])
    way_spots = [spot(n, x, y, z, yaw) for n, x, y, z, yaw in MAIN2_WAYPOINTS]
    main2 = node("Main2", comps=[comp("Main2",
                                      wayPoints=["/Main2/wayPoints/" + w[0] for w in MAIN2_WAYPOINTS],
                                      libChairs=pools.libChairs, libChairsOwn=[-1] * len(pools.libChairs),
                                      mensToilets=pools.mensToilets, mensToiletsOwn=[-1] * len(pools.mensToilets),
                                      CouncilChairs=pools.CouncilChairs, CouncilChairsOwn=[-1] * len(pools.CouncilChairs),
                                      SeaChairs=pools.SeaChairs, SeaChairsOwn=[-1] * len(pools.SeaChairs), timer=1.0)],
                 children=[node("wayPoints", children=way_spots)])
    pos, rot = TITLE_CAMERA
    camera = node("Main Camera", pos, rot, tag="MainCamera",
                  comps=[comp("Camera", fieldOfView=60, nearClipPlane=0.3, farClipPlane=1200),
                         comp("AudioListener"), comp("AudioSource", playOnAwake=False, volume=1.0),
                         comp("AudioSource", playOnAwake=False, loop=True, volume=1.0), comp("TPSCamera")],
                  children=[node("Camera", (0.3, 0, 0), active=False, comps=[comp("Camera", fieldOfView=60)])])
    sun = node("Directional light", (0, 60, 0), (50, -30, 0),
               comps=[comp("Light", type="Directional", intensity=1.0, color=[1, 0.96, 0.88, 1], shadows="Soft")])
    settings = node("RenderSettings", comps=[comp("RenderSettings", skyMaterial=mat("SkyMorning"),
                                                  ambientLight=[0.42, 0.42, 0.48, 1], sun="/Directional light")])
    # Hands the body meshes their data again when the app is paused or resumed.
    bug_fix = node("bugFix", comps=[comp("bugFix")])
    # Escape opens the menu scene.
    scene_exit = node("SceneExit", comps=[comp("SceneExit")])
    # The pool of one-shot channels the fireworks' sounds play through.
    sound_controller = node("SoundController", comps=[comp("SoundController")])
    return [main, main2, camera, node("Target", pos, rot), node("GunTarget", (0, 1, 0)), sun, settings, bug_fix,
            scene_exit, sound_controller,
            node("shadow", (-68, 0.05, 21.5), layer="Ignore Raycast",
                 comps=looks("Cylinder", "Shadow"), scale=(0.7, 0.005, 0.7))]


park_points = [""] * 26


def way_point_root():
    return node("WayPoint", children=[spot(n, x, y, z, yaw) for n, (x, y, z, yaw) in WAYPOINTS.items()])


def traffic():
    route = node("CarRoute", children=[spot("pt (%d)" % i, x, 0, z) for i, (x, z) in enumerate(CAR_POINTS)])
    car_ai = node("CarAI", comps=[comp("CarAI", pt=["/CarRoute/pt (%d)" % i for i in range(len(CAR_POINTS))])])
    bus_route = node("BusRoute", children=[spot("way (%d)" % i, x, 0, z) for i, (x, z) in enumerate(BUS_WAY)])
    return [route, car_ai, bus_route, bus(), tram()]


def loose_items():
    def ball(name, pos, diameter, material="Ball", mass=0.45):
        return node(name, pos, layer=0, comps=looks("Sphere", material) + [
            comp("SphereCollider", radius=0.5, material={"bounciness": 0.6}), comp("Rigidbody", mass=mass)], scale=diameter)

    def placed(name, pos, yaw=0):
        return node(name, pos, (0, yaw, 0), template=name)

    items = node("Items", children=[
        placed("Bat", (45.5, 0.05, -141)), placed("Broom", (27.5, F2 + 0.05, -6.8)), placed("deckbrush", (8, 0.05, -69)),
        placed("Racket", (22, 0.05, 8.0)), placed("Racket", (30, 0.05, 8.0)), placed("Shovel", (-25, 0.05, 9)),
        placed("WaterCan", (-25, 0.05, 11)), placed("cart", (-15.0, 0.05, -7.3), 90), placed("Knife", (2.5, 0.92, -21.8)),
        placed("medicine", (9.6, 0.8, -7.0)),
        # Two mines, unarmed, lie in the basement under the player's home (their cases rest on the floor).
        placed("Mine", (42.0, BASEMENT[4] + 0.11, 106.0)), placed("BigMine", (43.5, BASEMENT[4] + 0.13, 106.0)),
    ])
    def kicked(o):
        o["components"].append(comp("ball"))
        return o

    def thrown(o):
        o["components"].append(comp("ball2"))
        return o

    return [items,
            kicked(ball("ball", (24, 0.2, 16), 0.22)),
            ball("ball2", (9.5, 0.5, -80), 1.0, "Flower", 1.0),
            kicked(ball("ball3", (-5, 0.2, 11), 0.22)),
            thrown(ball("bball", (-4, 0.2, 13), 0.24, "Fire", 0.6)),
            node("item", children=[thrown(ball("sball", (-10, 0.1, -110), 0.1, "CourtLine", 0.15))])]


# The armed patrol figure stands east of the road from the player's home to
# the school gate (the road along x 57), level with the arcade block.
PATROL_SPOT = (64.0, 0, 50.0)


def cat():
    return node("cat", (45, 0, 117.5), (0, 180, 0), layer=0,
                comps=[comp("cat"), comp("NavMeshAgent", radius=0.2, height=0.4), comp("Animator", controller="cat"),
                       comp("AudioSource", playOnAwake=False)],
                children=[node("cu_cat_mesh", (0, 0.15, 0), (90, 0, 0), scale=(0.25, 0.22, 0.25),
                               comps=[comp("SkinnedMeshRenderer", mesh="Capsule", materials=[mat("Cat")])])])


def ground():
    x0, x1, z0, z1 = GROUND
    holes = [POOL_BASIN, (BASEMENT_STAIRS[0], BASEMENT_STAIRS[1], BASEMENT_STAIRS[2], BASEMENT_STAIRS[3])]
    pieces = []
    for xa, xb, za, zb in ground_pieces(x0, x1, z0, z1, holes):
        pieces.append(node("ground", ((xa + xb) / 2, -0.25, (za + zb) / 2), scale=(xb - xa, 0.5, zb - za),
                           comps=looks("Cube", "Grass") + [comp("BoxCollider"), nav_source("plane")]))
    return node("Ground", children=pieces)


def build_scene():
    pools = Pools()
    school, equip, classrooms = school_objects(pools)
    school_all = [node("MainBuilding", children=main_building())] + equip
    school_all.append(node("Fence2", children=fence_segments()))
    school_all.append(node("Gym", children=gym()))
    school_all.append(node("pool", children=pool()))
    school_all += fields_and_courts()
    # The incinerator's control spot (Main.points[22]) sits 1.4 m in front of it.
    for o in school_all:
        if o["name"] == "incinerator":
            o["children"].append(node("controlSpot", (0, 0, 1.4)))
    cafe_types = []
    town_shops, gated, craws = shops(cafe_types)
    houses = [town_house(k, x, z, yaw, colour) for k, (x, z, yaw, colour) in enumerate(TOWN_HOUSES)]
    house_paths = ["/Town/Houses/House (%d)/doorway" % k for k in range(len(houses))]
    town = [node("Houses", children=houses), node("Homes", children=homes()), park(park_points), shrine(),
            spot("guardPost", -12, 0, 102, 0)] + town_shops
    seaside = beach(pools)  # before the managers: it fills the beach pool
    objects = managers(pools, house_paths, craws)
    objects += [node("Canvas", template="ui/Canvas"), way_point_root(),
                node("School", children=school), node("SCHOOL_ALL", children=school_all),
                node("CLASSROOMS", children=classrooms), node("Fence2"), baseball_stadium(),
                node("Town", children=town), node("OneRooms", children=one_rooms()), vehicles()]
    objects += traffic()
    objects += [cat(), node("ShopItems", children=gated)] + loose_items()
    objects.append(node("PatrolFigure", PATROL_SPOT, (0, -90, 0), template="Tavinel/PatrolFigure"))
    objects += [seaside, mountain(), goat_pen(), goat(), roads(), ground(),
                node("AutoCity", children=[node("Road")]),
                node("Yama", (-19, 0.8, -9.3)), node("Suteba", (-18, 0.8, -9.3))]
    return {"name": "School", "objects": objects}


# ==========================================================================
# Checks and output
# ==========================================================================
def check_references(scene):
    """Every object path named in a component field must lead to exactly one
    object (the canvas is another file and is skipped)."""
    roots = scene["objects"]

    def matches(objs, name):
        return [o for o in objs if o.get("name") == name]

    def resolve(path):
        parts = path.strip("/").split("/")
        level = roots
        found = None
        for part in parts:
            hits = matches(level, part)
            if len(hits) != 1:
                return len(hits)
            found = hits[0]
            level = found.get("children", [])
        return 1 if found is not None else 0

    problems = []

    def visit(value, where):
        if isinstance(value, str) and value.startswith("/") and not value.startswith("/Canvas"):
            n = resolve(value)
            if n != 1:
                problems.append("%s: %s (%s)" % (where, value, "missing" if n == 0 else "ambiguous"))
        elif isinstance(value, list):
            for v in value:
                visit(v, where)
        elif isinstance(value, dict):
            for v in value.values():
                visit(v, where)

    def walk(objs, prefix):
        for o in objs:
            path = prefix + "/" + o["name"]
            for c in o.get("components", []):
                visit(c.get("fields", {}), path + " " + c["type"])
            walk(o.get("children", []), path)

    walk(roots, "")
    return problems


def write_materials():
    """Writes the palette; the folder belongs to this tool, so colours taken
    out of the palette lose their files too."""
    os.makedirs(MATERIAL_DIR, exist_ok=True)
    keep = {name + ".json" for name in list(PALETTE) + list(SKIES)}
    for old in sorted(os.listdir(MATERIAL_DIR)):
        if old.endswith(".json") and old not in keep:
            os.remove(os.path.join(MATERIAL_DIR, old))
    for name, colour in PALETTE.items():
        save_json(os.path.join(MATERIAL_DIR, name + ".json"), {"color": vec(colour)})
    for name, (top, bottom) in SKIES.items():
        save_json(os.path.join(MATERIAL_DIR, name + ".json"),
                  {"color": vec(top), "colors": [{"name": "_SkyTop", "value": vec(top)},
                                                 {"name": "_SkyBottom", "value": vec(bottom)}]})


def count_objects(objs):
    return sum(1 + count_objects(o.get("children", [])) for o in objs)


def main():
    scene = build_scene()
    problems = check_references(scene)
    if problems:
        raise SystemExit("unresolved references:\n  " + "\n  ".join(problems))
    absent = missing_templates(GAME_ITEMS + ["Bat", "Broom", "deckbrush", "Racket", "Shovel", "WaterCan", "cart", "Knife",
                                             "medicine", "tail", "Mine", "BigMine"])
    if absent:
        print("note: no template yet for " + ", ".join(absent))
    write_materials()
    save_json(SCENE_FILE, scene)
    print("wrote %s (%d objects) and %d materials" % (os.path.relpath(SCENE_FILE, ROOT), count_objects(scene["objects"]),
                                                      len(PALETTE) + len(SKIES)))


if __name__ == "__main__":
    main()
