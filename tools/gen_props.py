#!/usr/bin/env python3
"""Builds the game's looks, carried items, foods, effects, projectiles, cards,
cars, house interiors and town pieces from primitive shapes.

Rerun from anywhere (standard library only, no randomness, stable order, so
every run writes the same bytes):

    python3 tools/gen_props.py

It writes under assets/ (the folders it owns, listed in OWNED_FOLDERS, are
emptied first; plain-name templates are overwritten):
  templates/<resource path>.json   one object per template: hairs/, hats/,
        foods/, foods2/, fastFood/, FireWorks/, trump2/, Road/, House/,
        House3/, building/ and the plain names (items, accessories, effects)
  materials/props/<colour>.json    the paints of the props
  materials/looks/*.json           hair, face, costume, ice, stone, arm bands
  materials/trump2/*.json          the 52 card faces
  meshes/hairs/*.json              hair and glasses shapes: the game recolours
        one renderer per hair part, so each part is one merged mesh
  meshes/props/<template>/*.json   parts that a non-uniformly scaled carrier
        would shear, baked into the carrier's frame
  meshes/looks/*.json              the body meshes the costume code swaps in
  tables/looks.json                the manager's material and mesh arrays by name

Frames. An attach table puts an item's root at a fixed offset under a bone;
those offsets were tuned to other models. So every worn or carried item is
drawn here in the frame of the bone that carries it:
  hand   the fist at the origin; long things point along +z and are turned
         to hang along the fingers (so that they point ahead when the arm is
         raised to aim or swing), other things stand upright in the fist
  head   the head's centre at the origin (a ball of HEAD_RADIUS), face to +z
  neck   the middle of the neck at the origin
  torso  the spine bone at the origin, the back towards -z
and every part is then moved by the inverse of the item's main table row, so
that the game, applying that row, puts the item back where it was drawn. The
main row is the hand row for hand items, the torso row for stowed-only items
and the ordinary students' (second) column of the head table for head wear.
Other rows of the same item (a hand item stowed on the torso, the columns
for the guard's and the maid's bodies) keep their tuned offsets and so land
near their bone, not on it.
"""
import json
import math
import os
import shutil

import scene_data
from scene_data import ASSETS, component, cross, scene_object
from scene_data import quat_euler as qeuler, quat_inverse as qconj, quat_mul as qmul, rotate as qrot

# Our bodies (tools/gen_bodies.py): every bone rests unrotated (x right, y
# up, z forward) with the limbs hanging down; the head bone sits on top of the
# neck with the head's ball centred above it; the hand bone is the wrist and
# the palm hangs below it.
HEAD_RADIUS = 0.105
HEAD_CENTRE = (0.0, 0.1, 0.005)   # in the head bone's frame
GRIP = (0.0, -0.07, 0.0)          # the closed fist, in the hand bone's frame
NECK_CENTRE = (0.0, 0.03, 0.0)

# Names the game finds inside a body by containment (bones, worn things,
# grips, muzzles). No part of a prop may contain one, or a look-up on the
# wearer would stop at the prop.
LOOKUP_NAMES = [
    "Head", "Neck", "Spine", "Hips", "RightHand", "LeftHand", "LeftArm", "RightArm", "UpLeg", "Foot",
    "Hair", "megane", "eyebrow", "ribbon", "Neko", "Headphone", "healthMask", "scarf", "Hat", "Cap",
    "helmet", "Helmet", "crown", "hairpin", "FoxEar", "Hairband", "HairBand", "gunFire", "Grip", "Root_M",
    "joint_", "Torso", "Knee", "Elbow", "Shoulder", "Wrist", "Ankle", "Hip_", "PelvisRoot", "Merged",
    "Naoko_Maid", "U_Char", "Cylinder098", "PedalPivot", "HandleSet", "writing_implements01_pen",
    "chalk01_white", "Mask", "mask",
]


# ---------------------------------------------------------------- vectors and rotations
# Quaternions (x, y, z, w) in the engine's convention (tools/scene_data.py).

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def hadamard(a, b):
    return (a[0] * b[0], a[1] * b[1], a[2] * b[2])


def divide(a, b):
    return (a[0] / b[0], a[1] / b[1], a[2] / b[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def length(a):
    return math.sqrt(dot(a, a))


def normalized(a):
    n = length(a)
    return mul(a, 1.0 / n) if n > 1e-12 else (0.0, 0.0, 0.0)


def vec3(v):
    if isinstance(v, (int, float)):
        return (float(v), float(v), float(v))
    return (float(v[0]), float(v[1]), float(v[2]))


IDENTITY = (0.0, 0.0, 0.0, 1.0)
X, Y, Z = (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)


def qfromto(a, b):
    a, b = normalized(a), normalized(b)
    d = dot(a, b)
    if d < -0.999999:
        axis = cross(X, a) if abs(a[0]) < 0.9 else cross(Y, a)
        axis = normalized(axis)
        return (axis[0], axis[1], axis[2], 0.0)
    c = cross(a, b)
    q = (c[0], c[1], c[2], 1.0 + d)
    n = math.sqrt(sum(x * x for x in q))
    return tuple(x / n for x in q)


def qbasis(y_axis, x_towards):
    """The rotation taking +y to y_axis and +x as near as possible to x_towards."""
    yv = normalized(y_axis)
    xv = normalized(sub(x_towards, mul(yv, dot(x_towards, yv))))
    zv = cross(xv, yv)
    m = ((xv[0], yv[0], zv[0]), (xv[1], yv[1], zv[1]), (xv[2], yv[2], zv[2]))
    trace = m[0][0] + m[1][1] + m[2][2]
    if trace > 0:
        s = math.sqrt(trace + 1.0) * 2
        return ((m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25 * s)
    if m[0][0] > m[1][1] and m[0][0] > m[2][2]:
        s = math.sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2
        return (0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s)
    if m[1][1] > m[2][2]:
        s = math.sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2
        return ((m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s)
    s = math.sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2
    return ((m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s, (m[1][0] - m[0][1]) / s)


def to_euler(q):
    """The engine's Euler decomposition, or None near the poles."""
    n = math.sqrt(sum(x * x for x in q))
    qx, qy, qz, qw = (x / n for x in q)
    m12 = 2.0 * (qy * qz - qx * qw)
    m02 = 2.0 * (qx * qz + qy * qw)
    m22 = 1.0 - 2.0 * (qx * qx + qy * qy)
    m10 = 2.0 * (qx * qy + qz * qw)
    m11 = 1.0 - 2.0 * (qx * qx + qz * qz)
    cos_x = math.hypot(m02, m22)
    if cos_x < 1e-4:
        return None
    e = (math.degrees(math.atan2(-m12, cos_x)), math.degrees(math.atan2(m02, m22)),
         math.degrees(math.atan2(m10, m11)))
    back = qeuler(e)
    if abs(sum(a * b for a, b in zip(back, (qx, qy, qz, qw)))) < 1 - 1e-9:
        return None
    return e


def rotation_matrix(q):
    return [qrot(q, X), qrot(q, Y), qrot(q, Z)]  # columns


def axis_aligned(q):
    return all(min(abs(c), abs(abs(c) - 1)) < 1e-4 for col in rotation_matrix(q) for c in col)


# ---------------------------------------------------------------- numbers and files

WHOLE_BELOW = 1e9  # larger whole values stay floats


def num(x, places=4):
    return scene_data.num(x, places, WHOLE_BELOW)


def nums(v, places=4):
    return scene_data.nums(v, places, WHOLE_BELOW)


def dump(value, level=0):
    """JSON with short number lists kept on one line."""
    pad = " " * level
    inner = " " * (level + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [inner + json.dumps(k, ensure_ascii=False) + ": " + dump(v, level + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(not isinstance(v, (list, dict)) for v in value):
            texts = [json.dumps(v, ensure_ascii=False) for v in value]
            if len(texts) <= 24:
                return "[" + ", ".join(texts) + "]"
            rows = [inner + ", ".join(texts[i:i + 24]) for i in range(0, len(texts), 24)]
            return "[\n" + ",\n".join(rows) + "\n" + pad + "]"
        if all(isinstance(v, list) and all(not isinstance(x, (list, dict)) for x in v) for v in value):
            rows = [inner + "[" + ", ".join(json.dumps(x) for x in v) + "]" for v in value]
            return "[\n" + ",\n".join(rows) + "\n" + pad + "]"
        return "[\n" + ",\n".join(inner + dump(v, level + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


WRITTEN = []


def write_json(relative, value):
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(value) + "\n")
    WRITTEN.append(relative)


# ---------------------------------------------------------------- paints

PAINTS = {
    "red": (0.85, 0.1, 0.1, 1), "darkred": (0.5, 0.05, 0.05, 1), "wine": (0.45, 0.08, 0.18, 1),
    "blood": (0.45, 0.02, 0.02, 1), "orange": (0.95, 0.5, 0.1, 1), "yellow": (0.95, 0.85, 0.1, 1),
    "gold": (0.9, 0.72, 0.2, 1), "brass": (0.8, 0.62, 0.25, 1), "copper": (0.72, 0.42, 0.25, 1),
    "brown": (0.45, 0.28, 0.14, 1), "darkbrown": (0.28, 0.17, 0.08, 1), "wood": (0.62, 0.42, 0.22, 1),
    "lightwood": (0.82, 0.66, 0.45, 1), "straw": (0.9, 0.8, 0.5, 1), "beige": (0.88, 0.8, 0.65, 1),
    "cream": (0.98, 0.94, 0.82, 1), "white": (0.96, 0.96, 0.96, 1), "lightgrey": (0.78, 0.78, 0.8, 1),
    "grey": (0.5, 0.5, 0.52, 1), "darkgrey": (0.22, 0.22, 0.24, 1), "black": (0.05, 0.05, 0.06, 1),
    "steel": (0.68, 0.7, 0.74, 1), "silver": (0.84, 0.85, 0.88, 1), "olive": (0.36, 0.4, 0.2, 1),
    "green": (0.2, 0.65, 0.25, 1), "darkgreen": (0.1, 0.35, 0.12, 1), "lime": (0.6, 0.9, 0.2, 1),
    "teal": (0.1, 0.55, 0.55, 1), "cyan": (0.3, 0.85, 0.95, 1), "skyblue": (0.55, 0.78, 0.95, 1),
    "blue": (0.15, 0.35, 0.85, 1), "navy": (0.1, 0.14, 0.35, 1), "purple": (0.5, 0.2, 0.65, 1),
    "violet": (0.65, 0.45, 0.9, 1), "pink": (0.96, 0.6, 0.72, 1), "hotpink": (0.95, 0.25, 0.55, 1),
    "skin": (0.96, 0.8, 0.69, 1), "zombie": (0.55, 0.65, 0.5, 1), "glass": (0.7, 0.85, 1.0, 0.35),
    "darkglass": (0.08, 0.08, 0.1, 0.8), "ice": (0.75, 0.9, 1.0, 0.6), "asphalt": (0.17, 0.17, 0.19, 1),
    "sidewalk": (0.62, 0.6, 0.57, 1), "roadline": (0.95, 0.95, 0.9, 1), "brick": (0.6, 0.28, 0.2, 1),
    "roof": (0.35, 0.18, 0.15, 1), "slate": (0.28, 0.3, 0.36, 1), "plaster": (0.9, 0.86, 0.76, 1),
    "plaster2": (0.8, 0.85, 0.88, 1), "plaster3": (0.93, 0.82, 0.7, 1), "concrete": (0.7, 0.7, 0.68, 1),
    "window": (0.45, 0.62, 0.8, 1), "carpet": (0.55, 0.3, 0.3, 1), "carpet2": (0.3, 0.4, 0.55, 1),
    "bread": (0.85, 0.6, 0.3, 1), "patty": (0.35, 0.2, 0.1, 1), "lettuce": (0.45, 0.8, 0.3, 1),
    "cheese": (1.0, 0.8, 0.2, 1), "choco": (0.35, 0.2, 0.12, 1), "rice": (0.97, 0.97, 0.93, 1),
    "nori": (0.08, 0.15, 0.08, 1), "melon": (0.65, 0.85, 0.45, 1), "urine": (0.95, 0.9, 0.3, 0.7),
    "fire": (1.0, 0.55, 0.1, 1), "smoke": (0.4, 0.4, 0.42, 0.7), "spark": (1.0, 0.95, 0.6, 1),
    "venom": (0.55, 0.9, 0.3, 0.8), "magic": (0.75, 0.4, 1.0, 0.85), "heart": (1.0, 0.4, 0.6, 1),
    "rain": (0.7, 0.78, 0.9, 0.55), "snow": (0.97, 0.97, 1.0, 0.9), "lightning": (0.9, 0.92, 1.0, 1),
}
USED_PAINTS = set()


def paint(name):
    if name not in PAINTS:
        raise KeyError("no paint " + name)
    USED_PAINTS.add(name)
    return "props/" + name


# ---------------------------------------------------------------- parts

class Part:
    """A primitive in the frame the item is drawn in (module docstring)."""

    def __init__(self, kind, name, pos, q, size, color, thick=0.0, arc=360.0):
        self.kind, self.name, self.pos, self.q = kind, name, vec3(pos), q
        self.size, self.color, self.thick, self.arc = vec3(size), color, thick, arc


def orient(axis, rot):
    q = qfromto(Y, axis) if axis != Y else IDENTITY
    return qmul(qeuler(rot), q) if rot else q


def box(name, size, pos, color, rot=None):
    return Part("Cube", name, pos, qeuler(rot) if rot else IDENTITY, size, color)


def ball(name, size, pos, color, rot=None):
    return Part("Sphere", name, pos, qeuler(rot) if rot else IDENTITY, size, color)


def cyl(name, d, length_, pos, color, axis=Y, rot=None):
    dx, dz = (d, d) if isinstance(d, (int, float)) else d
    return Part("Cylinder", name, pos, orient(axis, rot), (dx, length_ / 2, dz), color)


def caps(name, d, length_, pos, color, axis=Y, rot=None):
    dx, dz = (d, d) if isinstance(d, (int, float)) else d
    return Part("Capsule", name, pos, orient(axis, rot), (dx, length_ / 2, dz), color)


def ring(name, d, thick, pos, color, axis=Y, rot=None, arc=360.0, towards=X):
    """A torus of outer diameter d and tube diameter thick around `axis`; an
    arc of `arc` degrees centred on the `towards` side."""
    q = qbasis(axis, towards)
    if rot:
        q = qmul(qeuler(rot), q)
    return Part("Torus", name, pos, q, (d, d, d), color, thick=thick / d, arc=arc)


def cone(name, d, height, pos, color, axis=Y, rot=None):
    dx, dz = (d, d) if isinstance(d, (int, float)) else d
    return Part("Cone", name, pos, orient(axis, rot), (dx, height, dz), color)


class Point:
    """A named empty (muzzle, grip, basket centre) in the drawing frame; its
    forward axis is +z turned by rot."""

    def __init__(self, name, pos, rot=None):
        self.name, self.pos, self.q = name, vec3(pos), qeuler(rot) if rot else IDENTITY


class Attach:
    """The main table row of an item: where the game puts its root."""

    def __init__(self, pos=(0, 0, 0), rot=(0, 0, 0), scale=1.0):
        self.p, self.q, self.s = vec3(pos), qeuler(rot), vec3(scale)

    def point(self, v):
        return divide(qrot(qconj(self.q), sub(v, self.p)), self.s)

    def uniform(self):
        return abs(self.s[0] - self.s[1]) < 1e-9 and abs(self.s[1] - self.s[2]) < 1e-9


NO_ATTACH = Attach()


class Frame:
    """Where an item is drawn in its bone's frame: the drawing's origin and
    its turn."""

    def __init__(self, origin=(0, 0, 0), rot=None):
        self.o, self.q = vec3(origin), qeuler(rot) if rot else IDENTITY

    def pos(self, v):
        return add(self.o, qrot(self.q, v))

    def rot(self, q):
        return qmul(self.q, q)


BONE = Frame()
HEAD_FRAME = Frame(HEAD_CENTRE)
NECK_FRAME = Frame(NECK_CENTRE)
HAND_UPRIGHT = Frame(GRIP)
HAND_HANGING = Frame(GRIP, (75, 0, 0))   # slightly ahead of the fingers
HAND_AIMING = Frame(GRIP, (90, 0, 0))    # barrel along the fingers, top to the back of the hand
HAND_RAISED = Frame(GRIP, (-90, 0, 0))   # pole up through the fist


# ---------------------------------------------------------------- unit primitive meshes
# Same sizes as the engine's built-ins; triangles wound so that
# cross(b - a, c - a) points out of the solid.

def orient_triangles(verts, tris, outward):
    out = []
    for i in range(0, len(tris), 3):
        a, b, c = tris[i:i + 3]
        n = cross(sub(verts[b], verts[a]), sub(verts[c], verts[a]))
        centre = mul(add(add(verts[a], verts[b]), verts[c]), 1.0 / 3)
        if length(n) < 1e-12:
            continue
        out += [a, b, c] if dot(n, outward(centre)) >= 0 else [a, c, b]
    return out


def unit_box():
    verts, tris = [], []
    for axis in range(3):
        for sign in (-1, 1):
            u, v = [(1, 2), (0, 2), (0, 1)][axis]
            base = len(verts)
            for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis] = 0.5 * sign
                p[u], p[v] = 0.5 * a, 0.5 * b
                verts.append(tuple(p))
            tris += [base, base + 1, base + 2, base, base + 2, base + 3]
    return verts, orient_triangles(verts, tris, lambda c: c)


def lat_long(rings, segments, point):
    verts, tris = [], []
    for i in range(rings + 1):
        for j in range(segments + 1):
            verts.append(point(i / rings, j / segments))
    for i in range(rings):
        for j in range(segments):
            a = i * (segments + 1) + j
            b, c, d = a + 1, a + segments + 1, a + segments + 2
            tris += [a, c, b, b, c, d]
    return verts, tris


def unit_sphere(rings=8, segments=12):
    def point(t, s):
        th, ph = math.pi * t, 2 * math.pi * s
        return (0.5 * math.sin(th) * math.cos(ph), 0.5 * math.cos(th), 0.5 * math.sin(th) * math.sin(ph))
    verts, tris = lat_long(rings, segments, point)
    return verts, orient_triangles(verts, tris, lambda c: c)


def unit_capsule(rings=8, segments=12):
    # Two half spheres 1 apart joined at the equator by the side wall.
    half = rings // 2
    rows = [(math.pi * i / rings, 0.5) for i in range(half + 1)] + \
           [(math.pi * i / rings, -0.5) for i in range(half, rings + 1)]
    verts, tris = [], []
    for th, shift in rows:
        for j in range(segments + 1):
            ph = 2 * math.pi * j / segments
            verts.append((0.5 * math.sin(th) * math.cos(ph), 0.5 * math.cos(th) + shift,
                          0.5 * math.sin(th) * math.sin(ph)))
    for i in range(len(rows) - 1):
        for j in range(segments):
            a = i * (segments + 1) + j
            b, c, d = a + 1, a + segments + 1, a + segments + 2
            tris += [a, c, b, b, c, d]
    return verts, orient_triangles(verts, tris, lambda c: (c[0], c[1] - max(-0.5, min(0.5, c[1])), c[2]))


def disc_and_side(radius_at, y0, y1, segments, caps_):
    verts, tris = [], []
    for j in range(segments + 1):
        ph = 2 * math.pi * j / segments
        for y in (y0, y1):
            r = radius_at(y)
            verts.append((r * math.cos(ph), y, r * math.sin(ph)))
    for j in range(segments):
        a = 2 * j
        tris += [a, a + 1, a + 2, a + 1, a + 3, a + 2]
    for y in caps_:
        centre = len(verts)
        verts.append((0.0, y, 0.0))
        r = radius_at(y)
        for j in range(segments):
            ph0, ph1 = 2 * math.pi * j / segments, 2 * math.pi * (j + 1) / segments
            base = len(verts)
            verts += [(r * math.cos(ph0), y, r * math.sin(ph0)), (r * math.cos(ph1), y, r * math.sin(ph1))]
            tris += [centre, base, base + 1]
    return verts, tris


def unit_cylinder(segments=14):
    verts, tris = disc_and_side(lambda y: 0.5, -1.0, 1.0, segments, (-1.0, 1.0))
    def outward(c):
        return (0.0, c[1], 0.0) if abs(abs(c[1]) - 1.0) < 1e-6 else (c[0], 0.0, c[2])
    return verts, orient_triangles(verts, tris, outward)


def unit_cone(segments=14):
    verts, tris = disc_and_side(lambda y: 0.5 * (0.5 - y), -0.5, 0.5, segments, (-0.5,))
    def outward(c):
        return (0.0, -1.0, 0.0) if abs(c[1] + 0.5) < 1e-6 else (c[0], 0.25, c[2])
    return verts, orient_triangles(verts, tris, outward)


def unit_torus(thick, arc, rings=18, segments=8):
    minor = 0.5 * thick
    major = 0.5 - minor
    span = math.radians(arc)
    closed = arc >= 360.0

    def point(t, s):
        a = -span / 2 + span * t
        b = 2 * math.pi * s
        r = major + minor * math.cos(b)
        return (r * math.cos(a), minor * math.sin(b), r * math.sin(a))
    verts, tris = lat_long(rings, segments, point)

    def outward(c):
        a = math.atan2(c[2], c[0])
        return sub(c, (major * math.cos(a), 0.0, major * math.sin(a)))
    tris = orient_triangles(verts, tris, outward)
    if not closed:  # close the two ends
        for t in (0.0, 1.0):
            a = -span / 2 + span * t
            centre = len(verts)
            verts.append((major * math.cos(a), 0.0, major * math.sin(a)))
            end = [point(t, j / segments) for j in range(segments + 1)]
            base = len(verts)
            verts += end
            tangent = (-math.sin(a), 0.0, math.cos(a))
            direction = mul(tangent, 1.0 if t == 1.0 else -1.0)
            cap = []
            for j in range(segments):
                cap += [centre, base + j, base + j + 1]
            tris += orient_triangles(verts, cap, lambda c, d=direction: d)
    return verts, tris


def unit_mesh(part):
    if part.kind == "Cube":
        return unit_box()
    if part.kind == "Sphere":
        return unit_sphere()
    if part.kind == "Capsule":
        return unit_capsule()
    if part.kind == "Cylinder":
        return unit_cylinder()
    if part.kind == "Cone":
        return unit_cone()
    if part.kind == "Torus":
        return unit_torus(part.thick, part.arc)
    raise ValueError(part.kind)


UNIT_EXTENT = {"Cube": (0.5, 0.5, 0.5), "Sphere": (0.5, 0.5, 0.5), "Capsule": (0.5, 1.0, 0.5),
               "Cylinder": (0.5, 1.0, 0.5), "Cone": (0.5, 0.5, 0.5), "Torus": (0.5, 0.5, 0.5)}


def part_corners(part):
    ex = UNIT_EXTENT[part.kind]
    for sx in (-1, 1):
        for sy in (-1, 1):
            for sz in (-1, 1):
                u = (sx * ex[0], sy * ex[1], sz * ex[2])
                yield add(part.pos, qrot(part.q, hadamard(part.size, u)))


class MeshBuilder:
    def __init__(self):
        self.vertices, self.triangles, self.weights = [], [], False

    def add(self, part, transform):
        verts, tris = unit_mesh(part)
        base = len(self.vertices)
        flip = (part.size[0] * part.size[1] * part.size[2] < 0) != transform[1]
        for v in verts:
            self.vertices.append(transform[0](add(part.pos, qrot(part.q, hadamard(part.size, v)))))
        for i in range(0, len(tris), 3):
            a, b, c = tris[i:i + 3]
            self.triangles += [base + a, base + c, base + b] if flip else [base + a, base + b, base + c]

    def data(self):
        out = {"vertices": [nums(v) for v in self.vertices], "triangles": self.triangles}
        if self.weights:
            out["boneWeights"] = [{"bones": [0, 0, 0, 0], "weights": [1, 0, 0, 0]} for _ in self.vertices]
        return out


def write_mesh(name, builder):
    write_json("meshes/" + name + ".json", builder.data())


# ---------------------------------------------------------------- objects and components

def tidy(value):
    if isinstance(value, float):
        return num(value)
    if isinstance(value, (list, tuple)):
        return [tidy(v) for v in value]
    if isinstance(value, dict):
        return {k: tidy(v) for k, v in value.items()}
    return value


def comp(type_, **fields):
    return component(type_, tidy(fields) if fields else None)


def obj(name, pos=None, q=None, scale=None, comps=None, children=None, layer=None, tag=None, active=None):
    position = nums(pos) if pos is not None and any(abs(c) > 5e-5 for c in pos) else None
    rotation = None
    if q is not None and abs(q[3]) < 1 - 1e-10:
        e = to_euler(q)
        rotation = nums(e, 3) if e is not None else {"quat": nums(q, 6)}
    size = None
    if scale is not None and any(abs(c - 1) > 5e-5 for c in vec3(scale)):
        s = vec3(scale)
        size = num(s[0]) if s[0] == s[1] == s[2] else nums(s)
    return scene_object(name, position, rotation, size, comps, children, tag=tag, layer=layer, active=active)


def mesh_comps(mesh, materials):
    return [comp("MeshFilter", mesh=mesh), comp("MeshRenderer", materials=list(materials))]


def rigidbody(mass=1.0, kinematic=False, gravity=True, **extra):
    fields = {"mass": mass}
    if kinematic:
        fields["isKinematic"] = True
    if not gravity:
        fields["useGravity"] = False
    fields.update(extra)
    return comp("Rigidbody", **fields)


def box_collider(center, size, trigger=False):
    f = {"center": nums(center), "size": nums(size)}
    if trigger:
        f["isTrigger"] = True
    return comp("BoxCollider", **f)


def sphere_collider(center, radius, trigger=False):
    f = {"center": nums(center), "radius": num(radius)}
    if trigger:
        f["isTrigger"] = True
    return comp("SphereCollider", **f)


def capsule_collider(center, radius, height, direction, trigger=False):
    f = {"center": nums(center), "radius": num(radius), "height": num(height), "direction": direction}
    if trigger:
        f["isTrigger"] = True
    return comp("CapsuleCollider", **f)


def particles(color, duration=5.0, loop=True, lifetime=1.0, speed=1.0, size=0.2, rate=10.0, gravity=0.0,
              cone_=25.0, box_=(0, 0, 0), max_=200, play=True, world=False, seed=1):
    return comp("ParticleSystem", materials=[paint(color)], duration=duration, loop=loop, playOnAwake=play,
                startLifetime=lifetime, startSpeed=speed, startSize=size, startColor=nums(PAINTS[color]),
                emissionRate=rate, gravityModifier=gravity, maxParticles=max_, worldSpace=world,
                coneAngle=cone_, emitBoxSize=nums(box_), randomSeed=seed)


def check_name(name):
    for key in LOOKUP_NAMES:
        if key in name:
            raise ValueError("part name %r contains the look-up name %r" % (name, key))


class Item:
    """Turns parts drawn in a bone's frame into a template whose root the
    main table row `attach` puts back on that bone."""

    def __init__(self, path, name, attach=NO_ATTACH, frame=BONE):
        self.path, self.name, self.attach, self.frame = path, name, attach, frame
        self.children, self.baked, self.points = [], {}, []
        self.corners = []

    def to_item(self, v):
        return self.attach.point(self.frame.pos(v))

    def part_transform(self):
        return (self.to_item, (self.attach.s[0] * self.attach.s[1] * self.attach.s[2]) < 0)

    def add(self, *parts):
        for part in parts:
            check_name(part.name)
            a = self.attach
            self.corners += [self.to_item(c) for c in part_corners(part)]
            local_q = qmul(qconj(a.q), self.frame.rot(part.q))
            builtin = part.kind in ("Cube", "Sphere", "Capsule", "Cylinder")
            if builtin and (a.uniform() or axis_aligned(local_q)):
                cols = rotation_matrix(local_q)
                size = []
                for i in range(3):
                    j = max(range(3), key=lambda k: abs(cols[i][k]))
                    size.append(part.size[i] / a.s[j])
                self.children.append(obj(part.name, self.to_item(part.pos), local_q, size,
                                         mesh_comps(part.kind, [paint(part.color)])))
            else:
                self.baked.setdefault(part.color, MeshBuilder()).add(part, self.part_transform())
        return self

    def point(self, name, pos, rot=None, comps=None, children=None):
        p = Point(name, pos, rot)
        q = qmul(qconj(self.attach.q), self.frame.rot(p.q))
        self.points.append(obj(name, self.to_item(p.pos), q, None, comps, children))
        return self

    def bounds(self):
        lo = tuple(min(c[i] for c in self.corners) for i in range(3))
        hi = tuple(max(c[i] for c in self.corners) for i in range(3))
        return mul(add(lo, hi), 0.5), sub(hi, lo)

    def auto_box(self, trigger=False, pad=0.0):
        c, s = self.bounds()
        return box_collider(c, tuple(max(x + pad, 0.01) for x in s), trigger)

    def build(self, comps=(), extra_children=(), **kw):
        children = list(self.children)
        for color in sorted(self.baked):
            mesh = "props/" + self.path + "/" + color
            write_mesh(mesh, self.baked[color])
            children.append(obj("shape_" + color, comps=mesh_comps(mesh, [paint(color)])))
        children += self.points + list(extra_children)
        return obj(self.name, comps=list(comps), children=children, **kw)


TEMPLATES = {}


def template(path, node):
    if path in TEMPLATES:
        raise ValueError("template written twice: " + path)
    TEMPLATES[path] = node
    write_json("templates/" + path + ".json", node)


def leaf(path):
    return path.rsplit("/", 1)[-1]


# ---------------------------------------------------------------- attach tables (main rows)
# (bone, position, rotation[, scale]). The hand rows are the game's own table,
# assets/tables/hand_attach.json (column 0: the ordinary bodies).

HAND_BONES = {"rightHand": "hand", "leftHand": "lefthand", "head": "head", "torso": "torso"}


def hand_row(row):
    out = (HAND_BONES[row["bone"]], tuple(row["position"]), tuple(row["rotation"]))
    return out + (row["scale"][0],) if row.get("scale") else out


def read_table(name):
    with open(os.path.join(ASSETS, "tables", name), encoding="utf-8") as f:
        return json.load(f)


def read_hand_table():
    table = read_table("hand_attach.json")
    column = table["columns"][0]
    rows = {name: hand_row(row) for row in column["rows"] for name in row["names"]}
    return rows, hand_row(column["default"]), table["tray"], table["cart"]


# The tray's and the cart's grips rest where the game points the hands.
HAND, HAND_DEFAULT, TRAY_HOLD, CART_HOLD = read_hand_table()

# Stowed-only items (no hand row) by their torso stow row, column 0
# (assets/tables/torso_stow.json).
TORSO = {name: hand_row(row) for row in read_table("torso_stow.json")["columns"][0]["rows"]
         for name in row["names"] if name not in HAND}

# Head wear by the head accessory table (assets/tables/head_accessory.json):
# the second column (ordinary students), female, height 1; the ribbon row
# by its own pose (the long hair styles).
HEAD = {name: (tuple(row["position"]), tuple(row["rotation"]), tuple(row["scale"]) if row.get("scale") else None)
        for row in read_table("head_accessory.json")["columns"][1]["rows"] for name in row["names"]}


def head_attach(name):
    pos, rot, scale = HEAD[name]
    return Attach(pos, rot, scale if scale is not None else 1.0)


def row_attach(row):
    return Attach(row[1], row[2], row[3] if len(row) > 3 else 1.0)


def hand_attach(name):
    return row_attach(HAND.get(name, HAND_DEFAULT))



# ---------------------------------------------------------------- looks: materials

HAIR_COLOURS = [  # hair colour numbers 0..12
    (0.08, 0.07, 0.07), (0.25, 0.15, 0.08), (0.45, 0.28, 0.14), (0.66, 0.46, 0.26), (0.93, 0.8, 0.45),
    (0.7, 0.15, 0.1), (0.9, 0.5, 0.15), (0.95, 0.55, 0.7), (0.5, 0.25, 0.65), (0.2, 0.35, 0.8),
    (0.2, 0.6, 0.3), (0.75, 0.75, 0.8), (0.96, 0.96, 0.96)]
MALE_HAIR_COLOURS = [(0.08, 0.07, 0.07), (0.25, 0.15, 0.08), (0.45, 0.28, 0.14), (0.9, 0.78, 0.45),
                     (0.6, 0.6, 0.62)]
EYE_COLOURS = [  # eye colour numbers 0..12
    (0.4, 0.25, 0.12), (0.22, 0.13, 0.07), (0.05, 0.05, 0.05), (0.2, 0.4, 0.85), (0.2, 0.6, 0.3),
    (0.5, 0.52, 0.55), (0.8, 0.1, 0.1), (0.5, 0.2, 0.65), (0.85, 0.65, 0.15), (0.95, 0.5, 0.7),
    (0.2, 0.8, 0.85), (0.6, 0.35, 0.85), (0.55, 0.75, 0.95)]
SKIN = (0.98, 0.83, 0.72)
# Female costumes by costume number; most are uniforms, sports and swim wear,
# the coloured costumes 14..24 are the unlockable colours.
COSTUME_COLOURS = [
    (0.12, 0.16, 0.38), (0.2, 0.22, 0.32), (0.35, 0.35, 0.4), (0.1, 0.25, 0.6), (0.85, 0.2, 0.25),
    (0.9, 0.9, 0.92), (0.95, 0.6, 0.2), (0.25, 0.45, 0.25), (0.7, 0.2, 0.3), (0.55, 0.5, 0.42),
    (0.3, 0.3, 0.5), (0.15, 0.3, 0.55), (0.98, 0.85, 0.9), (0.6, 0.2, 0.2), (0.1, 0.12, 0.3),
    (0.05, 0.05, 0.06), (0.35, 0.1, 0.25), (0.45, 0.45, 0.5), (0.6, 0.5, 0.8), (0.97, 0.6, 0.75),
    (0.9, 0.75, 0.3), (0.3, 0.6, 0.6), (0.75, 0.35, 0.15), (0.4, 0.55, 0.2), (0.55, 0.78, 0.95),
    (0.2, 0.18, 0.35), (0.75, 0.7, 0.6), (0.15, 0.2, 0.45), (0.95, 0.65, 0.25), (0.3, 0.2, 0.4),
    (0.18, 0.3, 0.2), (0.45, 0.25, 0.2), (0.15, 0.5, 0.85), (0.2, 0.65, 0.85), (0.9, 0.3, 0.4),
    (0.3, 0.3, 0.35), (0.5, 0.15, 0.15), (0.15, 0.25, 0.2), (0.25, 0.2, 0.15), (0.6, 0.6, 0.65),
    (0.3, 0.15, 0.35), (0.12, 0.12, 0.14), (0.4, 0.3, 0.55), (0.85, 0.8, 0.7), (0.6, 0.3, 0.5),
    (0.95, 0.95, 0.95), (0.2, 0.35, 0.3), (0.7, 0.55, 0.35), (0.25, 0.3, 0.6), (0.5, 0.4, 0.3),
    (0.35, 0.5, 0.7), (0.7, 0.25, 0.45), (0.2, 0.2, 0.25), (0.9, 0.45, 0.55)]
MALE_COSTUME_COLOURS = [
    (0.07, 0.07, 0.1), (0.15, 0.35, 0.8), (0.4, 0.4, 0.42), (0.8, 0.2, 0.2), (0.5, 0.45, 0.3),
    (0.12, 0.16, 0.35), (0.92, 0.92, 0.95), (0.2, 0.22, 0.3), (0.3, 0.25, 0.2), (0.18, 0.3, 0.5),
    (0.25, 0.35, 0.25), (0.45, 0.3, 0.25), (0.3, 0.1, 0.35)]
MAID_COLOURS = [(0.08, 0.08, 0.1), (0.95, 0.6, 0.75), (0.3, 0.45, 0.8), (0.45, 0.1, 0.2)]
ARM_BAND_COLOURS = [(0.9, 0.15, 0.15), (0.95, 0.85, 0.15), (0.15, 0.4, 0.9), (0.2, 0.7, 0.3)]

# Styles whose template keeps its own colour whatever the hair colour.
OWN_HAIR_COLOURS = {
    19: (0.7, 0.38, 0.15), 22: (0.97, 0.6, 0.75), 23: (0.05, 0.05, 0.07), 24: (0.45, 0.55, 0.4),
    25: (0.55, 0.55, 0.58), 30: (0.8, 0.45, 0.2), 39: (0.15, 0.35, 0.25), 40: (0.12, 0.15, 0.35),
    41: (0.72, 0.55, 0.35), 42: (0.1, 0.1, 0.2), 43: (0.4, 0.24, 0.12), 44: (0.95, 0.85, 0.5),
    45: (0.95, 0.45, 0.65), 46: (0.2, 0.12, 0.08)}


def rgba(c, a=1.0):
    return nums(tuple(c) + ((a,) if len(c) == 3 else ()), 3)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def material(name, color, **extra):
    value = {"color": rgba(color)}
    value.update(extra)
    write_json("materials/" + name + ".json", value)
    return name


LOOKS = {}


def build_look_materials():
    LOOKS["hairMaterials"] = [material("looks/hair_%02d" % i, c) for i, c in enumerate(HAIR_COLOURS)]
    # Inner hair: a darker shade of the same colour.
    LOOKS["NakahairMaterials"] = [material("looks/hairInner_%02d" % i, mix(c, (0, 0, 0), 0.3))
                                  for i, c in enumerate(HAIR_COLOURS)]
    # The colour sets of particular styles: the same colours, each set tinted
    # its own way.
    tints = [(1, 0.9, 0.8), (0.9, 0.9, 1), (1, 1, 1), (0.8, 0.7, 0.6), (1, 0.85, 0.9), (0.85, 1, 0.9),
             (1, 0.95, 0.7), (0.9, 0.8, 1), (0.7, 0.85, 1), (1, 0.8, 0.7), (0.95, 0.95, 0.95)]
    for k in range(1, 12):
        tint = tints[k - 1]
        LOOKS["hair%02d" % k] = [material("looks/hair%02d_%02d" % (k, i), mix(c, tint, 0.18))
                                 for i, c in enumerate(HAIR_COLOURS)]
    LOOKS["maleHairFace"] = [material("looks/maleHairFace_%d" % i, c) for i, c in enumerate(MALE_HAIR_COLOURS)]
    LOOKS["maleHair02"] = [material("looks/maleHair02_%d" % i, mix(c, (1, 1, 1), 0.06))
                           for i, c in enumerate(MALE_HAIR_COLOURS)]
    LOOKS["maleHair03"] = [material("looks/maleHair03_%d" % i, mix(c, (0, 0, 0), 0.12))
                           for i, c in enumerate(MALE_HAIR_COLOURS)]
    LOOKS["costuneMaterials"] = [material("looks/costume_%02d" % i, c) for i, c in enumerate(COSTUME_COLOURS)]
    # The face carries the skin; its eye colour is a named colour of the material.
    LOOKS["faceMaterials"] = [material("looks/face_%02d" % i, SKIN, colors=[{"name": "_EyeColor", "value": rgba(c)}])
                              for i, c in enumerate(EYE_COLOURS)]
    LOOKS["maleCos"] = [material("looks/maleCos_%02d" % i, c) for i, c in enumerate(MALE_COSTUME_COLOURS)]
    LOOKS["naokoMaterials"] = [material("looks/maid_%d" % i, c) for i, c in enumerate(MAID_COLOURS)]
    LOOKS["iced"] = material("looks/iced", (0.7, 0.88, 1.0, 0.85))
    LOOKS["petrify"] = material("looks/petrify", (0.52, 0.52, 0.5))
    LOOKS["black"] = material("looks/black", (0.03, 0.03, 0.03))
    LOOKS["armBands"] = [material("looks/armBand_%d" % i, c) for i, c in enumerate(ARM_BAND_COLOURS)]
    LOOKS["LODFaceMat"] = material("looks/LODFace", SKIN)
    for style, c in OWN_HAIR_COLOURS.items():
        material("looks/hairStyle_%02d" % style, c)


# ---------------------------------------------------------------- looks: body meshes
# The costume code swaps these into a body's skinned renderer. Every vertex
# hangs on the renderer's first bone, so a swapped body keeps following its
# skeleton; the shapes only tell the costumes' cuts apart.

def body_mesh(name, skirt, sleeves, legs, long_skirt=False, male=False):
    b = MeshBuilder()
    b.weights = True
    same = (lambda v: v, False)
    b.add(box("torso", (0.3 if male else 0.27, 0.42, 0.18), (0, 1.2, 0), "white"), same)
    if sleeves:
        for side in (-1, 1):
            b.add(cyl("sleeve", 0.08, sleeves, (side * 0.2, 1.38 - sleeves / 2, 0), "white"), same)
    if skirt:
        height = 0.55 if long_skirt else skirt
        b.add(cone("skirt", 0.5 if long_skirt else 0.42, height, (0, 0.98 - height / 2 + 0.05, 0), "white"), same)
    for side in (-1, 1):
        b.add(cyl("leg", 0.11, legs, (side * 0.08, 0.9 - legs / 2, 0), "white"), same)
    write_mesh(name, b)
    return name


def build_body_meshes():
    # 14 female cuts: uniforms, swim wear, sportswear, long skirt, dresses.
    cuts = [(0.3, 0.45, 0.2), (0.32, 0.5, 0.2), (0.3, 0.2, 0.2), (0, 0, 0.1), (0.28, 0.45, 0.2),
            (0.25, 0.2, 0.2), (0, 0.2, 0.75), (0.35, 0.5, 0.2), (0.4, 0.5, 0.2), (0.3, 0, 0.2),
            (0.55, 0.5, 0.15), (0.3, 0.45, 0.25), (0, 0, 0.12), (0.2, 0.15, 0.3)]
    for key, prefix in (("humanoidMeshes", "looks/female0_"), ("humanoidMeshes2", "looks/female1_")):
        LOOKS[key] = [body_mesh("%s%02d" % (prefix, i), s, sl, lg, long_skirt=(i == 10))
                      for i, (s, sl, lg) in enumerate(cuts)]
    male_cuts = [(0.5, 0.75), (0, 0.2), (0.5, 0.75), (0.2, 0.45), (0.45, 0.75), (0.5, 0.75), (0.2, 0.75),
                 (0.5, 0.7)]
    LOOKS["maleMesh"] = [body_mesh("looks/male_%d" % i, 0, sl, lg, male=True) for i, (sl, lg) in enumerate(male_cuts)]
    LOOKS["badGirlMesh"] = body_mesh("looks/badGirl", 0.5, 0.45, 0.2, long_skirt=True)
    LOOKS["badGirlMesh2"] = body_mesh("looks/badGirl2", 0.5, 0.5, 0.2, long_skirt=True)
    LOOKS["LODMESH"] = body_mesh("looks/lod_short", 0.3, 0.45, 0.2)
    LOOKS["LODMESH_L"] = body_mesh("looks/lod_long", 0.32, 0.5, 0.2)


# ---------------------------------------------------------------- looks: hair
R = HEAD_RADIUS


def hair_parts(feature, c):
    """Shapes of one hair feature in the head's frame (face towards +z)."""
    if feature == "cap":
        return [ball("cap", (0.256, 0.24, 0.26), (0, 0.03, -0.035), c)]
    if feature == "short":
        return [ball("cap", (0.25, 0.23, 0.252), (0, 0.035, -0.03), c)]
    if feature == "bob":
        return [ball("cap", (0.256, 0.24, 0.26), (0, 0.03, -0.035), c),
                ball("bob", (0.272, 0.22, 0.25), (0, -0.01, -0.03), c)]
    if feature == "bangs":
        return [box("fringe", (0.17, 0.045, 0.035), (0, 0.078, 0.086), c, rot=(-30, 0, 0))]
    if feature == "long":
        return [box("back", (0.21, 0.27, 0.06), (0, -0.1, -0.085), c)]
    if feature == "long_wavy":
        return [ball("wave", (0.1, 0.12, 0.07), (x, y, -0.09), c) for x in (-0.06, 0.06) for y in (-0.05, -0.15)]
    if feature == "verylong":
        return [box("back", (0.22, 0.52, 0.055), (0, -0.22, -0.09), c)]
    if feature == "sidelocks":
        return [box("lock", (0.025, 0.15, 0.04), (side * 0.105, -0.04, 0.05), c) for side in (-1, 1)]
    if feature == "ponytail":
        return [ball("tie", 0.05, (0, 0.02, -0.125), c), caps("tail", 0.06, 0.24, (0, -0.09, -0.15), c, rot=(18, 0, 0))]
    if feature == "ponytail_high":
        return [ball("tie", 0.05, (0, 0.08, -0.115), c), caps("tail", 0.06, 0.3, (0, -0.04, -0.16), c, rot=(15, 0, 0))]
    if feature == "longponytail":
        return [ball("tie", 0.05, (0, 0.04, -0.12), c), caps("tail", 0.065, 0.45, (0, -0.17, -0.16), c, rot=(10, 0, 0))]
    if feature == "sidetail":
        return [caps("tail", 0.06, 0.26, (0.13, -0.07, -0.05), c, rot=(0, 0, 12))]
    if feature in ("twintails", "twintails_short", "tail_left", "tail_right"):
        sides = {"tail_left": (-1,), "tail_right": (1,)}.get(feature, (-1, 1))
        span = 0.2 if feature == "twintails_short" else (0.45 if feature.startswith("tail_") else 0.3)
        return [caps("tail", 0.058, span, (s * 0.135, 0.04 - span / 2, -0.05), c, rot=(0, 0, -s * 10))
                for s in sides]
    if feature == "bun":
        return [ball("bun", 0.095, (0, 0.1, -0.095), c)]
    if feature == "twinbuns":
        return [ball("bun", 0.075, (s * 0.085, 0.1, -0.05), c) for s in (-1, 1)]
    if feature == "braid":
        return [caps("braid", 0.042, 0.32, (0, -0.2, -0.115), c)]
    if feature == "ahoge":
        return [cone("tuft", 0.03, 0.07, (0.01, 0.145, 0.02), c, rot=(-20, 0, 10))]
    if feature == "spikes":
        return [cone("spike", 0.05, 0.07, (x, 0.125, z), c, rot=(z * 250, 0, -x * 250))
                for x in (-0.05, 0, 0.05) for z in (-0.04, 0.03)]
    if feature == "parted":
        return [box("fringe", (0.09, 0.04, 0.03), (0.04, 0.08, 0.088), c, rot=(-30, 0, -15))]
    raise ValueError(feature)


# Female styles 1..46: root shapes, then the shapes of the child "Hair" and of
# "Hair2" (styles with a child), by the hair binding rules.
FEMALE_HAIR = {
    1: ("cap bangs",), 2: ("bob",), 3: ("bob bangs",), 4: ("cap ponytail",), 5: ("cap sidetail",),
    6: ("cap long",), 7: ("cap bangs long",), 8: ("cap bangs twinbuns",), 9: ("cap bangs bun",),
    10: ("bob sidelocks",), 11: ("cap long sidelocks",), 12: ("cap bangs braid",), 13: ("cap twintails_short",),
    14: ("bob ahoge",), 15: ("cap bangs ponytail_high",), 16: ("cap verylong",), 17: ("cap bangs sidelocks",),
    18: ("cap bangs", "long"), 19: ("", "cap bangs bun"), 20: ("", "cap long_wavy"), 21: ("", "cap bangs long"),
    22: ("", "cap bangs verylong"), 23: ("", "cap bangs braid"), 24: ("", "bob"), 25: ("", "cap long"),
    26: ("", "cap twintails"), 27: ("", "cap ponytail"), 28: ("", "cap bangs sidetail"),
    29: ("cap bangs", "longponytail"), 30: ("", "cap ponytail"), 31: ("cap bangs", "tail_left", "tail_right"),
    32: ("cap bangs", "twinbuns"), 33: ("cap bangs", "verylong"), 34: ("", "bob bangs"),
    35: ("", "cap long sidelocks"), 36: ("", "cap bangs bun"), 37: ("", "cap bangs verylong"),
    38: ("", "cap ponytail_high sidelocks"), 39: ("", "cap bangs braid"), 40: ("", "short"),
    41: ("", "bob ahoge"), 42: ("", "cap twintails"), 43: ("", "cap long bangs"),
    44: ("", "cap ponytail sidelocks"), 45: ("", "cap twintails_short bangs"), 46: ("", "cap bangs long"),
}

# The hair root's place under the head (ordinary bodies): position, rotation.
FEMALE_HAIR_PLACE = {}
for styles, place in [
        ((1, 18), ((0, -1.44, 0.0189), (0, 0, 0))),
        ((2, 3, 4, 5, 6, 14, 29, 31, 32, 33), ((0, -1.19, -0.22), (0, -90, 0))),
        ((7, 8, 9, 10, 11, 12, 13), ((0, -1.44, 0.02), (0, 0, 0))),
        ((15,), ((0, -0.4684, 0.035), (-90, 0, 0))), ((16,), ((0, -0.505, 0.0308), (-90, 0, 0))),
        ((17, 21), ((0, -1.42, 0.023), (0, 0, 0))), ((19,), ((0, -0.416, 0.0302), (0, 0, 0))),
        ((20,), ((0, -0.4666, 0.032), (0, 0, 0))), ((22, 27), ((0, -1.35, 0.047), (0, 0, 0))),
        ((23,), ((0, -1.5, 0.047), (0, 0, 0))), ((24, 25), ((0, -1.5734, 0.0467), (0, 0, 0))),
        ((26,), ((0, -1.35, 0.057), (0, 0, 0))), ((28,), ((0, -1.35, 0.035), (0, 0, 0))),
        ((30,), ((0, -1.439, 0.0353), (0, 0, 0))), ((34,), ((0, -1.06, 0.06), (0, 0, 0))),
        ((35,), ((0, -1.36, 0.054), (0, 0, 0))), ((36, 37, 39, 40, 42), ((0, -1.35, 0.054), (0, 0, 0))),
        ((38,), ((0, -1.34, 0.032), (0, 0, 0))), ((41,), ((0, -1.495, 0.032), (0, 0, 0))),
        ((43,), ((0, -1.35, 0.053), (0, 0, 0))), ((44,), ((0, -1.35, 0.04), (0, 0, 0))),
        ((45,), ((1.46, -0.417, 0), (0, 180, -90))), ((46,), ((0, -1.24, 0), (0, 0, 0)))]:
    for s in styles:
        FEMALE_HAIR_PLACE[s] = place


def hair_shapes(features, c):
    parts = []
    for f in features.split():
        parts += hair_parts(f, c)
    return parts


def hair_mesh(name, parts, transform):
    b = MeshBuilder()
    for p in parts:
        b.add(p, transform)
    write_mesh(name, b)
    return name


def hair_template(path, attach, root_parts, root_materials, children):
    """children: (name, parts, materials); every part is drawn on the head
    ball. A child's own frame is the head ball's, so mirroring a child by its
    scale mirrors the hair across the face's middle."""
    name = leaf(path)
    comps = []
    to_root = (lambda v: attach.point(HEAD_FRAME.pos(v)), False)
    if root_parts:
        mesh = hair_mesh(path, root_parts, to_root)
        comps = mesh_comps(mesh, root_materials)
    kids = []
    for child_name, parts, mats in children:
        mesh = hair_mesh(path + "_" + child_name, parts, (lambda v: v, False))
        kids.append(obj(child_name, attach.point(HEAD_FRAME.o), qmul(qconj(attach.q), HEAD_FRAME.q),
                        divide((1, 1, 1), attach.s),
                        [comp("SkinnedMeshRenderer", mesh=mesh, materials=list(mats))]))
    template(path, obj(name, comps=comps, children=kids))


def female_hair_materials(style):
    hair0, inner0 = LOOKS["hairMaterials"][0], LOOKS["NakahairMaterials"][0]
    if style in OWN_HAIR_COLOURS:
        return ["looks/hairStyle_%02d" % style]
    by_set = {15: "hair02", 16: "hair01", 17: "hair07", 20: "hair02", 21: "hair07", 26: "hair03", 27: "hair05",
              28: "hair06", 34: "hair08", 35: "hair09", 36: "hair10", 37: "hair10", 38: "hair11"}
    if style in by_set:
        return [LOOKS[by_set[style]][0]]
    if 7 <= style <= 13:
        return [inner0, hair0]
    return [hair0]


def build_female_hair():
    for style in range(1, 47):
        spec = FEMALE_HAIR[style]
        pos, rot = FEMALE_HAIR_PLACE[style]
        attach = Attach(pos, rot)
        mats = female_hair_materials(style)
        root_parts = hair_shapes(spec[0], "black") if spec[0] else []
        children = [(child, hair_shapes(spec[i + 1], "black"), mats[:1])
                    for i, child in enumerate(("Hair", "Hair2")[:len(spec) - 1])]
        hair_template("hairs/Hair00%d" % style, attach, root_parts, mats if root_parts else [], children)


MALE_HAIR = [  # template, place under the head, shapes, colour set
    ("hairs/m01_hair", (0, -1.535, 0.02), "short bangs", "maleHairFace"),
    ("hairs/m02_hair", (0, -1.618, 0.0394), "short parted", "maleHair02"),
    ("hairs/m03_hair", (0, -1.618, 0.0394), "short spikes", "maleHair02"),
    ("hairs/m04_hair", (0, -1.805, 0.043), "bob bangs", "maleHair03"),
]


def build_male_hair():
    for path, pos, shapes, colours in MALE_HAIR:
        hair_template(path, Attach(pos), hair_shapes(shapes, "black"), [LOOKS[colours][0]], [])


# ---------------------------------------------------------------- looks: glasses

GLASSES = [  # template, rim colour, lens paint, round lenses
    ("hairs/megane", "black", "glass", True), ("hairs/megane2", "brown", "glass", False),
    ("hairs/megane3", "red", "glass", True), ("hairs/megane4", "silver", "glass", False),
    ("hairs/megane5", "black", "darkglass", False)]
GLASSES_PLACE = {  # ordinary female bodies
    "hairs/megane5": Attach((-0.0019, -0.0117, 0.0092), (0, 0, 0), (1.1, 1, 1.15))}


def build_glasses():
    for path, rim, lens, rounded in GLASSES:
        attach = GLASSES_PLACE.get(path, Attach((0, -1.19, 0.0254), (0, 0, 0), (0.34, 0.35, 0.39)))
        front = R + 0.012
        frame = [box("bridge", (0.025, 0.006, 0.006), (0, 0.018, front), rim),
                 box("bar", (0.2, 0.006, 0.006), (0, 0.035, front), rim)]
        for side in (-1, 1):
            frame.append(box("temple", (0.006, 0.006, 0.13), (side * 0.1, 0.03, front - 0.065), rim))
            if rounded:
                frame.append(ring("rim", 0.05, 0.006, (side * 0.045, 0.012, front), rim, axis=Z))
            else:
                frame.append(box("rim", (0.06, 0.006, 0.006), (side * 0.045, -0.012, front), rim))
        if rounded:
            lenses = [cyl("lens", 0.046, 0.004, (side * 0.045, 0.012, front), lens, axis=Z) for side in (-1, 1)]
        else:
            lenses = [box("lens", (0.056, 0.036, 0.004), (side * 0.045, 0.0, front), lens) for side in (-1, 1)]
        to_root = (lambda v, a=attach: a.point(HEAD_FRAME.pos(v)), False)
        mesh = hair_mesh(path, frame, to_root)
        lens_mesh = hair_mesh(path + "_lens", lenses, to_root)
        template(path, obj(leaf(path), comps=mesh_comps(mesh, [paint(rim)]),
                           children=[obj("lens", comps=mesh_comps(lens_mesh, [paint(lens)]))]))


# ---------------------------------------------------------------- head wear
# Drawn on a head ball of radius R centred at the origin, face towards +z.

def cat_ears(outer, inner):
    parts = []
    for s in (-1, 1):
        parts += [cone("ear", 0.06, 0.07, (s * 0.06, 0.115, 0), outer, rot=(0, 0, -s * 20)),
                  cone("inner", 0.035, 0.045, (s * 0.06, 0.112, 0.008), inner, rot=(0, 0, -s * 20))]
    return parts


def band_over_head(color, thick=0.014, tilt=-15):
    """From ear to ear over the crown, leaning back by `tilt` degrees."""
    return [ring("band", 2 * R + 0.02, thick, (0, 0, 0), color, axis=Z, towards=Y, arc=190, rot=(tilt, 0, 0))]


def bow_knot(color, size, pos):
    w = size
    return [box("loop", (w, w * 0.6, w * 0.25), add(pos, (-w * 0.5, 0, 0)), color, rot=(0, 0, 20)),
            box("loop", (w, w * 0.6, w * 0.25), add(pos, (w * 0.5, 0, 0)), color, rot=(0, 0, -20)),
            ball("knot", w * 0.4, pos, color)]


HAT_SHAPES = {
    "ArmyHat": lambda: [cyl("top", 0.235, 0.07, (0, 0.1, 0), "olive"),
                        box("visor", (0.2, 0.01, 0.08), (0, 0.07, 0.13), "olive", rot=(10, 0, 0)),
                        box("star", (0.03, 0.03, 0.01), (0, 0.11, 0.12), "gold")],
    "CapHat": lambda: [ball("dome", (0.235, 0.16, 0.24), (0, 0.07, 0), "red"),
                       box("visor", (0.17, 0.012, 0.11), (0, 0.075, 0.15), "red", rot=(8, 0, 0))],
    "CowboyHat": lambda: [cyl("top", 0.2, 0.11, (0, 0.14, 0), "brown"),
                          cyl("brim", 0.42, 0.012, (0, 0.09, 0), "brown"),
                          cyl("band", 0.205, 0.025, (0, 0.105, 0), "darkbrown")],
    "EarFlapsHat": lambda: [ball("dome", (0.25, 0.18, 0.25), (0, 0.065, 0), "grey"),
                            box("flap", (0.03, 0.1, 0.07), (-0.12, -0.02, 0), "lightgrey"),
                            box("flap", (0.03, 0.1, 0.07), (0.12, -0.02, 0), "lightgrey")],
    "WinterHat": lambda: [ball("knit", (0.245, 0.2, 0.245), (0, 0.065, 0), "blue"),
                          ring("rim", 0.25, 0.03, (0, 0.035, 0), "white"),
                          ball("pompom", 0.06, (0, 0.17, 0), "white")],
    "PoliceCap": lambda: [cyl("top", 0.27, 0.05, (0, 0.14, 0.01), "navy"),
                          cyl("band", 0.235, 0.04, (0, 0.1, 0), "black"),
                          box("visor", (0.17, 0.01, 0.08), (0, 0.08, 0.13), "black", rot=(12, 0, 0)),
                          box("badge", (0.03, 0.03, 0.01), (0, 0.12, 0.125), "gold")],
    "XmasHat": lambda: [cone("body", 0.235, 0.26, (0, 0.2, -0.03), "red", rot=(-20, 0, 0)),
                        ring("rim", 0.25, 0.035, (0, 0.075, 0), "white"),
                        ball("pompom", 0.055, (0, 0.32, -0.09), "white")],
    "Hat": lambda: [cyl("top", 0.18, 0.17, (0, 0.17, 0), "black"), cyl("brim", 0.3, 0.01, (0, 0.09, 0), "black"),
                    cyl("band", 0.185, 0.03, (0, 0.11, 0), "red")],
    "Hat2": lambda: [cyl("top", 0.2, 0.1, (0, 0.13, 0), "grey"), cyl("brim", 0.32, 0.01, (0, 0.085, 0), "grey"),
                     cyl("band", 0.205, 0.025, (0, 0.1, 0), "black")],
    "Hat3": lambda: [ball("beret", (0.27, 0.07, 0.27), (0.02, 0.1, 0), "wine", rot=(0, 0, -10)),
                     ball("stalk", 0.02, (0.02, 0.14, 0), "wine")],
    "Tsuyu_hat": lambda: [cone("brim", 0.34, 0.08, (0, 0.1, 0), "yellow"),
                          cyl("top", 0.2, 0.06, (0, 0.12, 0), "yellow")],
    "crown": lambda: [cyl("circlet", 0.15, 0.05, (0, 0.125, 0), "gold")] +
                     [cone("point", 0.035, 0.05, (0.065 * math.cos(a), 0.17, 0.065 * math.sin(a)), "gold")
                      for a in (math.radians(72 * k + 90) for k in range(5))] +
                     [ball("gem", 0.03, (0, 0.13, 0.075), "red")],
    "hairpin": lambda: [box("clip", (0.045, 0.012, 0.015), (-0.09, 0.07, 0.05), "pink", rot=(0, 30, 30)),
                        ball("flower", 0.028, (-0.095, 0.075, 0.06), "hotpink")],
    "SunHat": lambda: [cyl("brim", 0.45, 0.01, (0, 0.08, 0), "straw"), cyl("top", 0.2, 0.07, (0, 0.11, 0), "straw"),
                       cyl("band", 0.205, 0.025, (0, 0.095, 0), "skyblue")],
    "Rin_hat": lambda: [ball("top", (0.26, 0.09, 0.26), (0, 0.105, -0.01), "white"),
                        cyl("band", 0.235, 0.025, (0, 0.075, 0), "black")],
    "witchCap": lambda: [cone("body", 0.22, 0.3, (0, 0.23, -0.02), "black", rot=(-12, 0, 0)),
                         cyl("brim", 0.4, 0.01, (0, 0.085, 0), "black"),
                         cyl("band", 0.225, 0.03, (0, 0.1, 0), "purple")],
}

HATS = ["ArmyHat", "CapHat", "CowboyHat", "EarFlapsHat", "WinterHat", "PoliceCap", "XmasHat", "Hat", "Hat2", "Hat3",
        "Tsuyu_hat", "crown", "hairpin", "SunHat", "Rin_hat"]

RIBBON_COLOURS = {"ribbon": "red", "ribbon 1": "pink", "ribbon 2": "blue", "ribbon 3": "yellow",
                  "ribbon 4": "white", "ribbon 5": "black", "ribbon 6": "green"}
HEADPHONE_COLOURS = {"Headphone": "black", "Headphone2": "white", "Headphone3": "red", "Headphone4": "blue",
                     "Headphone5": "pink", "Headphone6": "green"}
MASK_COLOURS = {"healthMask": "white", "healthMask2": "black", "healthMask3": "pink"}
NEKO_COLOURS = {"Neko01": ("black", "pink"), "Neko02": ("white", "pink"), "Neko03": ("brown", "beige")}


def headphones(color):
    return band_over_head(color, thick=0.02, tilt=0) + \
        [cyl("cup", 0.075, 0.035, (s * 0.118, 0, 0), color, axis=X) for s in (-1, 1)] + \
        [cyl("pad", 0.06, 0.01, (s * 0.098, 0, 0), "darkgrey", axis=X) for s in (-1, 1)]


def health_mask(color):
    return [ball("cover", (0.13, 0.08, 0.05), (0, -0.045, 0.1), color)] + \
        [box("string", (0.004, 0.004, 0.1), (s * 0.075, -0.03, 0.05), color, rot=(0, s * 25, 0)) for s in (-1, 1)]


def fox_mask(stripe):
    return [ball("face", (0.17, 0.2, 0.07), (0, 0.0, 0.115), "white"),
            cone("snout", 0.06, 0.07, (0, -0.03, 0.16), "white", axis=Z)] + \
        [box("stripe", (0.012, 0.06, 0.01), (s * 0.035, 0.04, 0.148), stripe, rot=(0, 0, s * 20)) for s in (-1, 1)] + \
        [box("eye", (0.03, 0.01, 0.01), (s * 0.04, 0.01, 0.15), "black") for s in (-1, 1)] + cat_ears("white", stripe)


ACCESSORIES = {  # plain-name templates worn through the head table
    "nurseHat": lambda: [box("cap", (0.13, 0.05, 0.025), (0, 0.115, 0.05), "white", rot=(-40, 0, 0)),
                         box("cross", (0.03, 0.008, 0.005), (0, 0.118, 0.066), "red", rot=(-40, 0, 0)),
                         box("cross", (0.008, 0.03, 0.005), (0, 0.118, 0.066), "red", rot=(-40, 0, 0))],
    "bigRibbon": lambda: bow_knot("red", 0.1, (0, 0.06, -0.125)),
    "scarf": lambda: [ring("wrap", 0.15, 0.05, (0, 0, 0), "wine"),
                      box("end", (0.05, 0.16, 0.015), (0.035, -0.08, 0.075), "wine", rot=(0, 0, -8))],
    "HairBand2": lambda: band_over_head("hotpink", tilt=-25) + [ball("flower", 0.03, (0.06, 0.1, 0.04), "yellow")],
    "FoxEar": lambda: [cone("ear", 0.06, 0.1, (s * 0.06, 0.13, 0), "orange", rot=(0, 0, -s * 15)) for s in (-1, 1)] +
                      [cone("tip", 0.03, 0.04, (s * 0.074, 0.185, 0.002), "white", rot=(0, 0, -s * 15))
                       for s in (-1, 1)],
    "Hairband": lambda: band_over_head("red", thick=0.016, tilt=-20),
    "Soldier_helmet": lambda: [ball("shell", (0.27, 0.21, 0.28), (0, 0.05, -0.005), "olive"),
                               ring("lip", 0.275, 0.02, (0, 0.0, -0.005), "olive")],
}


def build_head_wear():
    for name in HATS + ["witchCap"]:
        item = Item("hats/" + name, name, head_attach(name), HEAD_FRAME).add(*HAT_SHAPES[name]())
        template("hats/" + name, item.build([rigidbody(0.2, kinematic=True), item.auto_box(trigger=True)]))
    shapes = dict(ACCESSORIES)
    for name, c in RIBBON_COLOURS.items():
        shapes[name] = lambda c=c: bow_knot(c, 0.05, (0, 0.06, -0.115))
    for name, c in HEADPHONE_COLOURS.items():
        shapes[name] = lambda c=c: headphones(c)
    for name, c in MASK_COLOURS.items():
        shapes[name] = lambda c=c: health_mask(c)
    for name, (outer, inner) in NEKO_COLOURS.items():
        shapes[name] = lambda o=outer, i=inner: cat_ears(o, i)
    for name in sorted(shapes):
        row = name if name in HEAD else ("ribbon" if "ribbon" in name else "Headphone")
        item = Item(name, name, head_attach(row), NECK_FRAME if name == "scarf" else HEAD_FRAME).add(*shapes[name]())
        template(name, item.build([rigidbody(0.2, kinematic=True), item.auto_box(trigger=True)]))
    # The maids' set-up asks for "hairband"; the copy keeps the object name "Hairband", which the attach table knows.
    template("hairband", TEMPLATES["Hairband"])


# ---------------------------------------------------------------- carried items
# Hand items: the fist closes round the origin, the item points along +z.

def blade(length_, width, color="steel", guard="gold", handle="darkbrown", grip=0.12):
    return [cyl("handle", 0.032, grip, (0, 0, 0), handle, axis=Z),
            box("guard", (width * 2.2, 0.02, 0.02), (0, 0, grip / 2 + 0.01), guard),
            box("blade", (width, 0.008, length_), (0, 0, grip / 2 + 0.02 + length_ / 2), color)]


def gun(barrel, body_len, color="darkgrey", stock=None, mag=True, body_h=0.06):
    parts = [box("grip", (0.03, 0.1, 0.035), (0, -0.01, 0), color, rot=(-12, 0, 0)),
             box("body", (0.04, body_h, body_len), (0, 0.06, body_len / 2 - 0.05), color),
             cyl("barrel", 0.022, barrel, (0, 0.065, body_len - 0.05 + barrel / 2), color, axis=Z)]
    if stock:
        parts.append(box("stock", (0.04, 0.07, stock), (0, 0.045, -0.05 - stock / 2), "wood"))
    if mag:
        parts.append(box("magazine", (0.025, 0.11, 0.035), (0, 0.0, body_len * 0.35), "black", rot=(8, 0, 0)))
    muzzle = (0, 0.065, body_len - 0.05 + barrel)
    return parts, muzzle


HAND_ITEMS = {}   # name -> (parts, named points)


def hand_item(name, parts, points=()):
    HAND_ITEMS[name] = (parts, list(points))


def define_hand_items():
    for name, barrel, body, color, stock, body_h in [
            ("Pistol", 0.06, 0.14, "darkgrey", None, 0.05), ("Revolver", 0.1, 0.1, "silver", None, 0.05),
            ("UZI", 0.05, 0.22, "black", None, 0.07), ("Shotgun", 0.45, 0.25, "darkgrey", 0.25, 0.06),
            ("Mk98", 0.55, 0.35, "olive", 0.3, 0.06), ("Ak-47", 0.3, 0.35, "black", 0.28, 0.07),
            ("M4_Rifle", 0.3, 0.38, "black", 0.26, 0.07)]:
        parts, muzzle = gun(barrel, body, color, stock, mag=(name != "Revolver"), body_h=body_h)
        if name == "Revolver":
            parts.append(cyl("drum", 0.05, 0.05, (0, 0.06, 0.03), "steel", axis=Z))
        if name == "Mk98":
            parts.append(cyl("scope", 0.035, 0.2, (0, 0.11, 0.12), "black", axis=Z))
        if name == "Ak-47":
            parts.append(box("fore", (0.045, 0.05, 0.15), (0, 0.05, 0.3), "wood"))
        hand_item(name, parts, [("gunFire", muzzle)])
    hand_item("flamegun", [box("grip", (0.03, 0.1, 0.035), (0, -0.01, 0), "red", rot=(-12, 0, 0)),
                           cyl("tank", 0.07, 0.2, (0, 0.07, 0.05), "red", axis=Z),
                           cyl("nozzle", 0.03, 0.15, (0, 0.07, 0.22), "orange", axis=Z)],
              [("gunFire", (0, 0.07, 0.3))])
    hand_item("RocketLauncher", [box("grip", (0.03, 0.1, 0.035), (0, -0.01, 0), "olive"),
                                 cyl("tube", 0.12, 1.0, (0, 0.1, 0.1), "olive", axis=Z),
                                 cyl("mouth", 0.14, 0.06, (0, 0.1, 0.6), "darkgrey", axis=Z),
                                 box("sight", (0.02, 0.05, 0.05), (0.07, 0.15, 0.2), "black")],
              [("gunFire", (0, 0.1, 0.65))])
    hand_item("Sword", blade(0.75, 0.045))
    hand_item("katana", blade(0.8, 0.03, guard="black", handle="black", grip=0.25))
    hand_item("Claymore", blade(1.1, 0.07, guard="steel", grip=0.25))
    hand_item("Knife", blade(0.15, 0.025, guard="darkgrey", handle="brown", grip=0.1))
    hand_item("tacticKnife", blade(0.18, 0.03, color="darkgrey", guard="black", handle="black", grip=0.11))
    hand_item("Axe", [cyl("handle", 0.035, 0.65, (0, 0, 0.25), "wood", axis=Z),
                      box("head", (0.012, 0.16, 0.1), (0, 0.06, 0.53), "steel")])
    hand_item("Bat", [caps("bat", (0.05, 0.05), 0.75, (0, 0, 0.3), "lightwood", axis=Z),
                      caps("barrel", 0.07, 0.35, (0, 0, 0.5), "lightwood", axis=Z)])
    hand_item("Bat2", [caps("bat", (0.05, 0.05), 0.75, (0, 0, 0.3), "silver", axis=Z),
                       caps("barrel", 0.07, 0.35, (0, 0, 0.5), "silver", axis=Z),
                       cyl("tape", 0.045, 0.15, (0, 0, 0), "black", axis=Z)])
    hand_item("Halberd", [cyl("pole", 0.035, 1.9, (0, 0, 0.5), "wood", axis=Z),
                          box("axe", (0.01, 0.2, 0.16), (0, 0.08, 1.35), "steel"),
                          cone("spike", 0.04, 0.2, (0, 0, 1.5), "steel", axis=Z)])
    hand_item("Flail", [cyl("handle", 0.035, 0.4, (0, 0, 0.12), "wood", axis=Z),
                        cyl("chain", 0.012, 0.2, (0, 0, 0.42), "darkgrey", axis=Z),
                        ball("ball", 0.1, (0, 0, 0.56), "darkgrey")])
    hand_item("Shovel", [cyl("handle", 0.035, 0.95, (0, 0, 0.08), "wood", axis=Z),
                         box("blade", (0.2, 0.02, 0.25), (0, 0, 0.67), "steel")])
    hand_item("TeddyBear", [ball("body", (0.2, 0.25, 0.18), (0, -0.05, 0.12), "brown"),
                            ball("face", 0.16, (0, 0.13, 0.12), "brown"),
                            ball("ear", 0.06, (0.06, 0.21, 0.12), "brown"), ball("ear", 0.06, (-0.06, 0.21, 0.12), "brown"),
                            ball("muzzle", 0.06, (0, 0.11, 0.19), "beige")])
    hand_item("chair", [box("seat", (0.4, 0.04, 0.4), (0, -0.35, 0.25), "lightwood"),
                        box("back", (0.4, 0.35, 0.03), (0, -0.15, 0.05), "lightwood")] +
              [cyl("leg", 0.03, 0.42, (x, -0.58, z), "steel") for x in (-0.18, 0.18) for z in (0.08, 0.42)])
    hand_item("notepc", [box("lid", (0.33, 0.23, 0.02), (0, -0.1, 0.05), "silver"),
                         box("base", (0.33, 0.23, 0.015), (0, -0.1, 0.03), "darkgrey")])
    hand_item("trashbox", [cyl("bin", 0.3, 0.45, (0, -0.25, 0.15), "grey"),
                           cyl("lid", 0.32, 0.03, (0, 0, 0.15), "darkgrey")])
    hand_item("Broom", [cyl("pole", 0.03, 1.1, (0, 0, 0.0), "lightwood", axis=Z),
                        cone("bristles", 0.18, 0.25, (0, 0, 0.62), "straw", axis=(0, 0, -1))])
    hand_item("deckbrush", [cyl("pole", 0.03, 1.1, (0, 0, 0.0), "blue", axis=Z),
                            box("head", (0.25, 0.06, 0.06), (0, 0, 0.58), "blue"),
                            box("bristles", (0.24, 0.05, 0.04), (0, -0.05, 0.58), "yellow")])
    hand_item("WaterCan", [cyl("can", 0.14, 0.18, (0, 0.02, 0.1), "green"),
                           cyl("spout", 0.02, 0.2, (0, 0.04, 0.25), "green", axis=Z, rot=(-30, 0, 0)),
                           box("handle", (0.02, 0.1, 0.02), (0, 0.09, 0.0), "green")])
    hand_item("Racket", [cyl("handle", 0.03, 0.2, (0, 0, 0.05), "black", axis=Z),
                         ring("frame", 0.27, 0.015, (0, 0, 0.3), "blue", axis=X),
                         cyl("strings", (0.24, 0.24), 0.004, (0, 0, 0.3), "white", axis=X)],
              [("gunFire", (0, 0, 0.45))])
    # Held in the left fist with the stave along the hand's z: upright when
    # the arm is raised to shoot, the string towards the archer.
    hand_item("bow", [box("grip", (0.035, 0.035, 0.12), (0, 0, 0), "darkbrown"),
                      box("limb", (0.025, 0.03, 0.42), (0, -0.04, 0.26), "wood", rot=(-12, 0, 0)),
                      box("limb", (0.025, 0.03, 0.42), (0, -0.04, -0.26), "wood", rot=(12, 0, 0)),
                      cyl("string", 0.004, 0.9, (0, 0.1, 0), "white", axis=Z)],
              [("gunFire", (0, -0.1, 0), (90, 0, 0))])
    hand_item("Wand", [cyl("stick", 0.015, 0.35, (0, 0, 0.1), "darkbrown", axis=Z),
                       ball("gem", 0.04, (0, 0, 0.3), "violet")],
              [("gunFire", (0, 0, 0.35))])
    hand_item("trumpet", [cyl("tube", 0.02, 0.35, (0, 0.04, 0.1), "brass", axis=Z),
                          cone("bell", 0.1, 0.1, (0, 0.04, 0.3), "brass", axis=(0, 0, -1)),
                          box("valves", (0.02, 0.06, 0.06), (0, 0.0, 0.05), "brass")])
    hand_item("Lighter", [box("case", (0.025, 0.06, 0.012), (0, 0.01, 0.02), "red"),
                          box("cap", (0.026, 0.015, 0.013), (0, 0.045, 0.02), "silver")])
    hand_item("syringe", [cyl("barrel", 0.02, 0.1, (0, 0, 0.04), "glass", axis=Z),
                          cyl("plunger", 0.012, 0.05, (0, 0, -0.03), "white", axis=Z),
                          cyl("needle", 0.003, 0.05, (0, 0, 0.115), "silver", axis=Z)])
    # Carried on the head (its table row is the head's).
    hand_item("Rock", [ball("rock", (0.35, 0.26, 0.32), (0, R + 0.12, 0), "grey", rot=(10, 30, 0)),
                       ball("lump", 0.18, (0.1, R + 0.2, 0.05), "grey")])
    hand_item("Anbumask", fox_mask("red"))
    hand_item("Anbumask2", fox_mask("blue"))
    hand_item("ThrowingKnife", blade(0.12, 0.022, guard="black", handle="black", grip=0.08),
              [("gunFire", (0, 0, 0.25))])
    hand_item("Spraycan", [cyl("can", 0.055, 0.18, (0, 0.02, 0.0), "orange"),
                           cyl("nozzle", 0.015, 0.02, (0, 0.12, 0.0), "white")])
    hand_item("Pumpkin", [ball("pumpkin", (0.26, 0.2, 0.26), (0, 0.0, 0.1), "orange"),
                          cyl("stem", 0.025, 0.05, (0, 0.11, 0.1), "darkgreen")])
    hand_item("lowball", [ball("ball", 0.22, (0, 0, 0.08), "darkgrey")])
    hand_item("vball", [ball("ball", 0.21, (0, 0, 0.08), "white"), ring("panel", 0.212, 0.02, (0, 0, 0.08), "blue", axis=X),
                        ring("panel", 0.212, 0.02, (0, 0, 0.08), "yellow")], [("gunFire", (0, 0, 0.25))])
    hand_item("sball", [ball("ball", 0.22, (0, 0, 0.08), "white"), ball("patch", 0.07, (0, 0.08, 0.12), "black"),
                        ball("patch", 0.07, (0.08, -0.02, 0.12), "black"), ball("patch", 0.07, (-0.08, -0.02, 0.12), "black")],
              [("gunFire", (0, 0, 0.25))])
    hand_item("bball", [ball("ball", 0.24, (0, 0, 0.08), "orange"), ring("seam", 0.242, 0.008, (0, 0, 0.08), "black", axis=X),
                        ring("seam", 0.242, 0.008, (0, 0, 0.08), "black", axis=Z)], [("gunFire", (0, 0, 0.25))])
    hand_item("Cards", [box("deck", (0.065, 0.02, 0.09), (0, 0.01, 0.03), "red"),
                        box("top", (0.06, 0.002, 0.085), (0, 0.021, 0.03), "white")])
    hand_item("toiletPaper", [cyl("roll", 0.11, 0.1, (0, 0, 0.05), "white", axis=X),
                              cyl("core", 0.045, 0.102, (0, 0, 0.05), "beige", axis=X)])
    hand_item("snowball", [ball("snow", 0.1, (0, 0, 0.05), "white")])
    hand_item("feed", [box("bag", (0.12, 0.16, 0.06), (0, -0.02, 0.04), "beige"),
                       box("label", (0.08, 0.06, 0.062), (0, -0.02, 0.04), "green")])
    hand_item("tyawan", [cyl("bowl", 0.12, 0.06, (0, 0.0, 0.08), "white"), cyl("rim", 0.125, 0.01, (0, 0.03, 0.08), "navy")])
    hand_item("MagicHat", [cyl("top", 0.16, 0.18, (0, 0.1, 0.1), "black"), cyl("brim", 0.26, 0.01, (0, 0.0, 0.1), "black"),
                           cyl("band", 0.165, 0.03, (0, 0.03, 0.1), "violet")])
    hand_item("trashcan", [cyl("bin", 0.3, 0.45, (0, -0.25, 0.15), "green"),
                           cyl("lid", 0.32, 0.03, (0, 0, 0.15), "darkgreen")])


AIM_WEAPONS = {  # maxBullets, spare magazines
    "Mk98": (5, 3), "flamegun": (20, 2), "Pistol": (12, 3), "Revolver": (6, 3), "UZI": (30, 3),
    "Ak-47": (30, 3), "Shotgun": (8, 3), "M4_Rifle": (30, 3), "RocketLauncher": (1, 5)}
SWING_WEAPONS = ["Flail", "Halberd", "Bat", "Bat2", "TeddyBear", "Shovel", "Knife", "tacticKnife", "Sword", "chair",
                 "Axe", "katana", "Claymore", "trashbox", "notepc"]
THROW_AIM = ["vball", "sball", "Racket", "bball", "ThrowingKnife", "bow", "Wand"]

# Stowed on the torso (drawn in the spine bone's frame, back towards -z), or
# on the head for the rows whose bone is the head.
TORSO_ITEMS = {
    "bag": lambda: [box("case", (0.09, 0.26, 0.36), (0.27, -0.21, -0.1), "brown"),
                    box("strap", (0.02, 0.6, 0.01), (0.1, 0.05, 0.0), "darkbrown", rot=(0, 0, 35))],
    "bag2": lambda: [box("pack", (0.3, 0.36, 0.13), (0.0, -0.02, -0.2), "navy"),
                     box("pocket", (0.22, 0.14, 0.04), (0.0, -0.1, -0.28), "blue")],
    "bag3": lambda: [box("pack", (0.28, 0.3, 0.15), (0, 0.09, -0.21), "red"),
                     box("flap", (0.285, 0.2, 0.02), (0, 0.14, -0.29), "darkred")],
    "Ski": lambda: [box("ski", (0.08, 1.6, 0.015), (x, 0.15, -0.18), "blue", rot=(0, 0, 20)) for x in (-0.04, 0.05)],
    "shield": lambda: [box("plate", (0.45, 0.7, 0.03), (-0.2, 0.05, 0.22), "steel", rot=(0, -20, 0)),
                       box("window", (0.25, 0.1, 0.035), (-0.2, 0.25, 0.22), "glass", rot=(0, -20, 0))],
    "acustic_guitar": lambda: [ball("body", (0.36, 0.45, 0.1), (0.05, -0.1, 0.19), "wood", rot=(0, 0, -35)),
                               box("neck", (0.05, 0.5, 0.025), (-0.15, 0.22, 0.2), "darkbrown", rot=(0, 0, -35)),
                               cyl("hole", 0.08, 0.005, (0.05, -0.08, 0.245), "black", axis=Z)],
    "swimRing1": lambda: [ring("ring", 0.6, 0.15, (0, -0.087, 0), "pink")],
    "swimRing2": lambda: [ring("ring", 0.6, 0.15, (0, -0.087, 0), "skyblue")],
    "Pistol2": lambda: [box("grip", (0.03, 0.1, 0.035), (0.15, -0.1, 0.0), "darkgrey"),
                        box("body", (0.035, 0.05, 0.16), (0.15, -0.17, 0.02), "darkgrey", rot=(80, 0, 0))],
    "Earphone": lambda: band_over_head("white", thick=0.008, tilt=0) +
                        [ball("bud", 0.03, (s * 0.112, 0, 0.01), "white") for s in (-1, 1)],
    "Helmet": lambda: [ball("shell", (0.26, 0.2, 0.27), (0, 0.06, 0), "yellow"),
                       cyl("brim", 0.32, 0.012, (0, 0.03, 0.01), "yellow"),
                       box("ridge", (0.03, 0.02, 0.2), (0, 0.15, 0), "yellow")],
    "Bunny": lambda: [caps("ear", 0.045, 0.22, (s * 0.04, 0.2, -0.01), "white", rot=(0, 0, -s * 8)) for s in (-1, 1)] +
                     band_over_head("white", thick=0.012),
    "Cat": lambda: cat_ears("black", "pink") + band_over_head("black", thick=0.012),
    "Bear": lambda: [ball("ear", 0.06, (s * 0.08, 0.11, 0), "brown") for s in (-1, 1)] +
                    band_over_head("brown", thick=0.012),
}
UMBRELLA_ROW = Attach((-0.13, 0.774, 0.296), (-90, 0, 68.454))


def umbrella(canopy):
    return [cyl("shaft", 0.02, 0.95, (0.16, 0.45, 0.22), "darkgrey"),
            cone("canopy", 1.0, 0.25, (0.1, 0.98, 0.12), canopy),
            cyl("tip", 0.015, 0.06, (0.1, 1.12, 0.12), "darkgrey")]


AIMING = {"Mk98", "flamegun", "Pistol", "Revolver", "UZI", "Ak-47", "Shotgun", "M4_Rifle", "RocketLauncher"}
HANGING = {"Sword", "katana", "Claymore", "Knife", "tacticKnife", "ThrowingKnife", "Axe", "Bat", "Bat2", "Flail",
           "Shovel", "Broom", "deckbrush", "Racket", "Wand", "syringe", "trumpet"}
RAISED = {"Halberd"}
BONE_FRAMES = {"head": HEAD_FRAME, "torso": BONE}


def hand_frame(name, row):
    if row[0] in BONE_FRAMES:
        return BONE_FRAMES[row[0]]
    if name in AIMING:
        return HAND_AIMING
    if name in HANGING:
        return HAND_HANGING
    if name in RAISED:
        return HAND_RAISED
    return HAND_UPRIGHT


def carried(name, parts, attach, comps, collider="box", points=(), mass=1.0, frame=HAND_UPRIGHT, sensors=()):
    """sensors: (name, pos, edge) children with a trigger cube of that edge."""
    item = Item(name, name, attach, frame).add(*parts)
    for point_name, pos, *rot in points:
        item.point(point_name, pos, rot[0] if rot else None)
    for sensor_name, pos, edge in sensors:
        item.point(sensor_name, pos, comps=[box_collider((0, 0, 0), (edge, edge, edge), True)])
    cols = []
    if collider == "box":
        cols = [item.auto_box()]
    elif collider == "sphere":
        c, s = item.bounds()
        cols = [sphere_collider(c, max(s) / 2)]
    elif collider:
        cols = collider(item)
    template(name, item.build(list(comps) + [rigidbody(mass)] + cols))


def build_carried_items():
    define_hand_items()
    for name, (parts, points) in sorted(HAND_ITEMS.items()):
        row = HAND.get(name, HAND_DEFAULT)
        attach, frame = row_attach(row), hand_frame(name, row)
        comps, collider, mass = [], "box", 1.0
        if name in AIM_WEAPONS:
            bullets, magazine = AIM_WEAPONS[name]
            comps = [comp("weapon", maxBullets=bullets, bullets=bullets, magazine=magazine)]
            mass = 3.0 if name in ("Mk98", "Ak-47", "M4_Rifle", "Shotgun", "RocketLauncher") else 1.0
        elif name in SWING_WEAPONS or name == "Rock":
            comps = [comp("attack")]
            mass = {"chair": 4.0, "Rock": 8.0, "Halberd": 4.0, "Claymore": 3.0, "trashbox": 3.0}.get(name, 1.5)
        elif name in ("vball", "sball", "bball", "lowball"):
            comps = [comp("ball2")] if name != "lowball" else []
            collider = "sphere"
            mass = {"vball": 0.27, "sball": 0.43, "bball": 0.6, "lowball": 6.0}[name]
        elif name == "ThrowingKnife":
            comps = [comp("ball2", zansu=5)]
            mass = 0.2
        elif name == "bow":
            comps = [comp("ball2", zansu=10)]
        elif name == "Wand":
            comps = [comp("magic", type=1, owner=-1)]
            mass = 0.3
        elif name == "syringe":
            comps = [comp("Syringe")]
            mass = 0.1
        # The goat knows feed by its child collider "esa".
        sensors = [("esa", (0, -0.02, 0.04), 0.16)] if name == "feed" else []
        carried(name, parts, attach, comps, collider, points, mass, frame, sensors)
    for name, shapes in sorted(TORSO_ITEMS.items()):
        row = TORSO.get(name) or HAND[name]
        carried(name, shapes(), row_attach(row), [], mass=2.0 if name in ("Ski", "shield", "acustic_guitar") else 1.0,
                frame=BONE_FRAMES[row[0]])
    for name, canopy in (("Umbrella", "black"), ("Umbrella2", "pink")):
        # No collider: the umbrella's upward roof test must never hit the umbrella.
        item = Item(name, name, UMBRELLA_ROW).add(*umbrella(canopy))
        template(name, item.build(layer="Ignore Raycast"))
    build_arming_items()
    build_tray_and_cart()
    build_small_world_items()


def build_arming_items():
    for name, big in (("TimeBomb", False), ("BigTimeBomb", True)):
        k = 1.6 if big else 1.0
        parts = [box("charge", (0.08 * k, 0.2 * k, 0.08 * k), (x * k, 0, 0.05 * k), "red") for x in (-0.045, 0.045)] + \
                [box("clock", (0.09 * k, 0.07 * k, 0.03 * k), (0, 0.02 * k, 0.1 * k), "black"),
                 box("face", (0.07 * k, 0.05 * k, 0.005 * k), (0, 0.02 * k, 0.116 * k), "lime")]
        carried(name, parts, hand_attach(name), [comp("TimeBomb")], mass=2.0 * k)
    for name, big in (("Mine", False), ("BigMine", True)):
        k = 1.8 if big else 1.0
        parts = [cyl("case", 0.25 * k, 0.06 * k, (0, -0.05, 0.12 * k), "olive"),
                 cyl("fuse", 0.05 * k, 0.03 * k, (0, -0.005, 0.12 * k), "red")]

        def colliders(item, k=k):
            c, s = item.bounds()
            # Solid for the floor; the wider trigger is what a passer-by steps into.
            return [box_collider(c, s), sphere_collider(c, 0.3 * k, trigger=True)]
        carried(name, parts, hand_attach(name), [comp("Mime")], colliders, mass=2.0 * k)
    carried("FireWorks", [cyl("tube", 0.07, 0.3, (x, 0.05, 0.08 + z), c) for x, z, c in
                          ((-0.04, 0, "red"), (0.04, 0, "blue"), (0, 0.06, "yellow"))] +
            [cyl("fuse", 0.008, 0.08, (0, 0.24, 0.1), "darkgrey")],
            hand_attach("FireWorks"), [comp("FireWorks", type=1)], mass=0.8)


def build_tray_and_cart():
    # The tray is carried flat in front of the body; its own +z is up and the
    # layers are stacked along it.
    tray = obj("tray", comps=[comp("tray"), rigidbody(0.6), box_collider((0, 0, 0), (0.36, 0.52, 0.03))], children=[
        obj("board", comps=mesh_comps("Cube", [paint("orange")]), scale=(0.36, 0.52, 0.02)),
        obj("rim", (0, 0.255, 0.015), scale=(0.36, 0.012, 0.02), comps=mesh_comps("Cube", [paint("darkbrown")])),
        obj("rim", (0, -0.255, 0.015), scale=(0.36, 0.012, 0.02), comps=mesh_comps("Cube", [paint("darkbrown")])),
        obj("RightGrip", tuple(TRAY_HOLD["rightGrip"]["position"]), qeuler(tuple(TRAY_HOLD["rightGrip"]["rotation"]))),
        obj("LeftGrip", tuple(TRAY_HOLD["leftGrip"]["position"]), qeuler(tuple(TRAY_HOLD["leftGrip"]["rotation"])))])
    template("fastFood/tray", tray)
    parts = [box("floor", (0.5, 0.02, 0.8), (0, 0.45, -0.05), "silver"),
             box("side", (0.02, 0.45, 0.8), (-0.25, 0.68, -0.05), "silver"),
             box("side", (0.02, 0.45, 0.8), (0.25, 0.68, -0.05), "silver"),
             box("front", (0.5, 0.45, 0.02), (0, 0.68, 0.35), "silver"),
             box("rear", (0.5, 0.45, 0.02), (0, 0.68, -0.45), "silver"),
             cyl("handle", 0.03, 0.45, (0, 1.1, -0.53), "red", axis=X)] + \
        [cyl("strut", 0.02, 0.7, (x, 0.75, -0.5), "silver", rot=(-12, 0, 0)) for x in (-0.2, 0.2)] + \
        [cyl("wheel", 0.1, 0.04, (x, 0.05, z), "black", axis=X) for x in (-0.22, 0.22) for z in (-0.4, 0.3)] + \
        [cyl("leg", 0.02, 0.4, (x, 0.25, z), "silver") for x in (-0.22, 0.22) for z in (-0.4, 0.3)]
    item = Item("cart", "cart").add(*parts)
    item.point("RightGrip", tuple(CART_HOLD["rightGrip"])).point("LeftGrip", tuple(CART_HOLD["leftGrip"]))
    item.point("center", (0, 0.62, -0.05))
    template("cart", item.build([comp("Cart", center="./center"), rigidbody(12.0), item.auto_box(),
                                 box_collider((0, 0.7, -0.05), (0.46, 0.4, 0.76), trigger=True)]))


def build_small_world_items():
    for name, parts in [
            ("Coin", [cyl("coin", 0.05, 0.006, (0, 0, 0.02), "gold", axis=Z)]),
            ("Dollar_bag", [ball("sack", (0.25, 0.3, 0.22), (0, -0.05, 0.1), "green"),
                            cyl("tie", 0.06, 0.04, (0, 0.1, 0.1), "darkgreen"),
                            box("sign", (0.08, 0.1, 0.01), (0, -0.05, 0.21), "yellow")]),
            ("Gold_bar", [box("bar", (0.08, 0.05, 0.2), (0, 0, 0.08), "gold")]),
            ("HairTicket", [box("ticket", (0.08, 0.002, 0.05), (0, 0, 0.03), "pink")]),
            ("HairUndoTicket", [box("ticket", (0.08, 0.002, 0.05), (0, 0, 0.03), "violet")]),
            ("ClothTicket", [box("ticket", (0.08, 0.002, 0.05), (0, 0, 0.03), "skyblue")]),
            ("ClothUndoTicket", [box("ticket", (0.08, 0.002, 0.05), (0, 0, 0.03), "teal")])]:
        comps = [comp("Ticket", no=1)] if name == "ClothTicket" else []
        carried(name, parts, hand_attach(name), comps, mass=0.2)
    classroom_furniture()
    fox_tail()


# The start-up furnishing places "Chair", "desk02" (a student's desk) and
# "desk01" (a teacher's desk) at local scale 5 under their anchors, so they
# are drawn at a fifth of their size here and come out full size in the room.
FURNITURE_SCALE = 0.2


def furniture(name, parts, comps, zones=()):
    """`zones`: (name, center, size) trigger boxes under the piece, in metres."""
    f = FURNITURE_SCALE
    item = Item(name, name)
    for kind, part, size, pos, color in parts:
        if kind == "box":
            item.add(box(part, tuple(x * f for x in size), tuple(x * f for x in pos), color))
        else:
            item.add(cyl(part, size[0] * f, size[1] * f, tuple(x * f for x in pos), color))
    triggers = [obj(zone, tuple(x * f for x in center), layer="Ignore Raycast",
                    comps=[box_collider((0, 0, 0), tuple(x * f for x in size), trigger=True)])
                for zone, center, size in zones]
    template(name, item.build(comps + [item.auto_box()], extra_children=triggers))


def fox_tail():
    # Worn from the hips with its base at the pivot; the wearing code turns it
    # half round, so it grows along +z here and hangs behind the body.
    tail = Item("tail", "tail").add(caps("base", 0.07, 0.22, (0, 0.02, 0.1), "orange", axis=Z, rot=(-20, 0, 0)),
                                    caps("middle", 0.09, 0.24, (0, 0.09, 0.27), "orange", axis=Z, rot=(-35, 0, 0)),
                                    ball("tip", (0.08, 0.08, 0.1), (0, 0.19, 0.4), "white"))
    template("tail", tail.build())


def classroom_furniture():
    legs = [("cyl", "leg", (0.03, 0.45), (x, 0.225, z), "steel") for x in (-0.18, 0.18) for z in (-0.18, 0.18)]
    furniture("Chair", [("box", "seat", (0.42, 0.04, 0.42), (0, 0.45, 0), "lightwood"),
                        ("box", "back", (0.42, 0.4, 0.03), (0, 0.72, -0.2), "lightwood")] + legs,
              [comp("chair", reserveNo=-1, type=0)])
    desk_legs = [("cyl", "leg", (0.03, 0.7), (x, 0.35, z), "steel") for x in (-0.27, 0.27) for z in (-0.19, 0.19)]
    # The textbook and notebook lie on the desk only while its student sits at it in a lesson.
    furniture("desk02", [("box", "top", (0.6, 0.03, 0.42), (0, 0.715, 0), "lightwood"),
                         ("box", "drawer", (0.56, 0.1, 0.36), (0, 0.64, 0), "wood"),
                         ("box", "textbook", (0.18, 0.02, 0.25), (-0.13, 0.74, 0), "teal"),
                         ("box", "notebook", (0.17, 0.01, 0.24), (0.13, 0.735, 0.02), "white")] + desk_legs,
              [comp("desk", owner=-1, ob1="./textbook", ob2="./notebook")],
              # Where the player stands to put the held item into the desk.
              zones=[("schoolDesk", (0, 0.5, 0), (1.0, 1.0, 1.2))])
    furniture("desk01", [("box", "top", (1.2, 0.04, 0.6), (0, 0.74, 0), "wood"),
                         ("box", "front", (1.16, 0.6, 0.03), (0, 0.42, 0.28), "brown"),
                         ("box", "side", (0.03, 0.72, 0.56), (-0.57, 0.36, 0), "brown"),
                         ("box", "side", (0.03, 0.72, 0.56), (0.57, 0.36, 0), "brown")],
              [comp("desk", owner=-1)])


# ---------------------------------------------------------------- foods
# Held in the hand (default row): drawn round the grip.

def can(c, top="silver"):
    return [cyl("can", 0.066, 0.12, (0, 0.02, 0.03), c), cyl("lid", 0.062, 0.005, (0, 0.083, 0.03), top)]


def bottle(c, cap_):
    return [cyl("bottle", 0.07, 0.2, (0, 0.03, 0.03), c), cyl("neck", 0.03, 0.04, (0, 0.15, 0.03), c),
            cyl("top", 0.032, 0.015, (0, 0.178, 0.03), cap_)]


def fruit(c, d, stem="darkgreen", squash=(1, 1, 1)):
    return [ball("fruit", mul(squash, d), (0, 0, 0.04), c), cyl("stem", 0.01, 0.025, (0, d * squash[1] / 2, 0.04), stem)]


def burger(layers):
    parts, y = [cyl("bun", 0.11, 0.025, (0, -0.03, 0.05), "bread")], -0.015
    for c in layers:
        parts.append(cyl("layer", 0.112, 0.014, (0, y, 0.05), c))
        y += 0.014
    parts.append(ball("top", (0.11, 0.06, 0.11), (0, y + 0.01, 0.05), "bread"))
    return parts


def sea_animal(length_, body, belly, fin=True):
    parts = [caps("body", (length_ * 0.22, length_ * 0.3), length_, (0, 0, 0), body, axis=Z),
             cone("tail", length_ * 0.25, length_ * 0.18, (0, 0, -length_ * 0.55), body, axis=(0, 0, -1)),
             ball("belly", (length_ * 0.18, length_ * 0.12, length_ * 0.6), (0, -length_ * 0.06, 0.0), belly)]
    if fin:
        parts.append(cone("fin", length_ * 0.12, length_ * 0.15, (0, length_ * 0.14, 0), body))
    return parts


FOOD_LOOKS = {
    "Cola": lambda: can("red"), "Beer": lambda: can("gold", "white"), "conserv": lambda: can("silver", "red"),
    "water_bottle": lambda: bottle("glass", "blue"), "medicine": lambda: bottle("brown", "white"),
    "Milk": lambda: [box("carton", (0.07, 0.14, 0.07), (0, 0.03, 0.03), "white"),
                     box("top", (0.072, 0.03, 0.02), (0, 0.115, 0.03), "blue")],
    "yogult": lambda: [cyl("cup", 0.06, 0.07, (0, 0.0, 0.03), "white"), cyl("lid", 0.062, 0.004, (0, 0.037, 0.03), "pink")],
    "Cake": lambda: [box("sponge", (0.09, 0.06, 0.1), (0, 0, 0.05), "cream"), ball("berry", 0.025, (0, 0.04, 0.05), "red")],
    "cake": lambda: [box("sponge", (0.09, 0.06, 0.1), (0, 0, 0.05), "choco"), ball("berry", 0.025, (0, 0.04, 0.05), "red")],
    "Donuts": lambda: [ring("dough", 0.1, 0.035, (0, 0, 0.05), "bread", axis=Z),
                       ring("icing", 0.1, 0.025, (0, 0, 0.06), "pink", axis=Z)],
    "Hambuger": lambda: burger(["patty", "lettuce"]), "hambuger": lambda: burger(["patty", "cheese"]),
    "burger": lambda: burger(["patty", "lettuce"]), "cheese_burger": lambda: burger(["patty", "cheese"]),
    "double_burger": lambda: burger(["patty", "lettuce", "patty"]),
    "double_cheese_burger": lambda: burger(["patty", "cheese", "patty", "cheese"]),
    "fish_burger": lambda: burger(["bread", "lettuce"]),
    "HamEgg": lambda: [cyl("plate", 0.16, 0.01, (0, -0.01, 0.06), "white"), cyl("white", 0.08, 0.008, (0, 0, 0.06), "white"),
                       ball("yolk", (0.035, 0.015, 0.035), (0, 0.006, 0.06), "yellow"),
                       box("ham", (0.06, 0.006, 0.04), (0.03, 0.004, 0.1), "pink")],
    "IceCream": lambda: [cone("cone", 0.06, 0.12, (0, -0.04, 0.03), "bread", axis=(0, -1, 0)),
                         ball("scoop", 0.065, (0, 0.04, 0.03), "pink")],
    "icecream": lambda: [cone("cone", 0.06, 0.12, (0, -0.04, 0.03), "bread", axis=(0, -1, 0)),
                         ball("scoop", 0.065, (0, 0.04, 0.03), "white")],
    "Waffle": lambda: [box("waffle", (0.1, 0.02, 0.1), (0, 0, 0.05), "gold")],
    "waffle": lambda: [box("waffle", (0.1, 0.02, 0.1), (0, 0, 0.05), "bread"), box("cream", (0.06, 0.01, 0.06), (0, 0.015, 0.05), "white")],
    "fish": lambda: [caps("fish", (0.05, 0.03), 0.2, (0, 0, 0.08), "steel", axis=Z),
                     cone("tail", 0.06, 0.05, (0, 0, -0.04), "steel", axis=(0, 0, -1))],
    "Cauldron": lambda: [cyl("pot", 0.28, 0.2, (0, -0.05, 0.15), "black"), cyl("soup", 0.26, 0.01, (0, 0.05, 0.15), "lime")],
    "Pumpkin": lambda: HAND_ITEMS["Pumpkin"][0],
    "pumpkin": lambda: [ball("pumpkin", (0.13, 0.1, 0.13), (0, 0, 0.05), "orange"), cyl("stem", 0.015, 0.03, (0, 0.055, 0.05), "darkgreen")],
    "Tuna": lambda: sea_animal(1.2, "navy", "silver"), "Shark": lambda: sea_animal(2.6, "grey", "white"),
    "Orca": lambda: sea_animal(4.0, "black", "white"), "Dolphin": lambda: sea_animal(2.0, "steel", "lightgrey"),
    "Turtle": lambda: [ball("shell", (0.7, 0.3, 0.8), (0, 0, 0), "darkgreen"), ball("face", 0.16, (0, 0, 0.45), "olive")] +
                      [box("flipper", (0.35, 0.04, 0.15), (s * 0.4, -0.05, z), "olive") for s in (-1, 1) for z in (-0.25, 0.25)],
    "Onigiri": lambda: [cone("rice", 0.12, 0.11, (0, 0, 0.05), "rice", axis=Y), box("nori", (0.05, 0.05, 0.03), (0, -0.03, 0.05), "nori")],
    "Cheese": lambda: [box("wedge", (0.1, 0.05, 0.07), (0, 0, 0.05), "cheese")],
    "Fries": lambda: [box("box", (0.07, 0.08, 0.04), (0, 0, 0.04), "red")] +
                     [box("fry", (0.008, 0.08, 0.008), (x, 0.05, 0.04), "yellow") for x in (-0.02, 0, 0.02)],
    "Tempura": lambda: [caps("tempura", 0.04, 0.15, (0, 0, 0.07), "bread", axis=Z)],
    "Watermelon": lambda: [ball("melon", (0.3, 0.26, 0.3), (0, 0, 0.12), "green"), ring("stripe", 0.3, 0.02, (0, 0, 0.12), "darkgreen", axis=X)],
    "watermelon": lambda: [ball("melon", 0.15, (0, 0, 0.06), "green"), ring("stripe", 0.15, 0.012, (0, 0, 0.06), "darkgreen", axis=X)],
    "beachBall": lambda: [ball("ball", 0.4, (0, 0, 0.15), "white"), ring("band", 0.402, 0.08, (0, 0, 0.15), "red", axis=X),
                          ring("band", 0.402, 0.08, (0, 0, 0.15), "blue", axis=Z)],
    "ZomOyaji_head": lambda: [ball("skull", (0.2, 0.23, 0.22), (0, -0.13, 0.0), "zombie"),
                              ball("tuft", (0.2, 0.08, 0.2), (0, -0.03, -0.02), "grey"),
                              box("eyes", (0.1, 0.015, 0.01), (0, -0.11, 0.11), "darkred")],
    "choco": lambda: [box("bar", (0.06, 0.012, 0.12), (0, 0, 0.05), "choco"), box("wrap", (0.062, 0.014, 0.05), (0, 0, 0.02), "red")],
    "acorn": lambda: [ball("nut", (0.025, 0.03, 0.025), (0, 0, 0.02), "brown"), ball("cup", (0.027, 0.014, 0.027), (0, 0.014, 0.02), "darkbrown")],
    "apple": lambda: fruit("red", 0.08), "orange": lambda: fruit("orange", 0.075), "lemon": lambda: fruit("yellow", 0.06, squash=(1, 1, 1.4)),
    "kiwi": lambda: fruit("brown", 0.055, squash=(1, 1, 1.3)), "onion": lambda: fruit("beige", 0.07, stem="green"),
    "galic": lambda: fruit("cream", 0.05, stem="beige"), "tomato": lambda: fruit("red", 0.07, stem="green", squash=(1, 0.8, 1)),
    "egg": lambda: [ball("egg", (0.045, 0.06, 0.045), (0, 0, 0.02), "cream")],
    "banana": lambda: [caps("banana", 0.035, 0.18, (0, 0.02, 0.06), "yellow", axis=Z, rot=(-15, 0, 0))],
    "candy": lambda: [ball("sweet", 0.03, (0, 0, 0.03), "hotpink"), cone("wrap", 0.025, 0.025, (0.03, 0, 0.03), "hotpink", axis=X),
                      cone("wrap", 0.025, 0.025, (-0.03, 0, 0.03), "hotpink", axis=(-1, 0, 0))],
    "carrot": lambda: [cone("root", 0.035, 0.16, (0, 0, 0.08), "orange", axis=Z), cone("leaves", 0.03, 0.06, (0, 0, -0.02), "green", axis=(0, 0, -1))],
    "cherry": lambda: [ball("cherry", 0.025, (x, -0.02, 0.03), "darkred") for x in (-0.015, 0.015)] +
                      [cyl("stalk", 0.004, 0.05, (0, 0.01, 0.03), "green")],
    "grape": lambda: [ball("grape", 0.025, (x, y, 0.03), "purple") for x, y in ((0, 0), (-0.02, 0.02), (0.02, 0.02), (0, 0.04), (0, -0.02))],
    "ham": lambda: [cyl("ham", 0.1, 0.025, (0, 0, 0.05), "pink", axis=Z)],
    "mushroom": lambda: [cyl("stalk", 0.02, 0.04, (0, 0, 0.03), "white"), ball("cap", (0.06, 0.03, 0.06), (0, 0.025, 0.03), "red")],
    "pea": lambda: [caps("pod", 0.02, 0.09, (0, 0, 0.04), "green", axis=Z)],
    "pizza": lambda: [cone("slice", (0.16, 0.02), 0.16, (0, 0, 0.08), "cheese", axis=(0, 0, -1)),
                      ball("pepperoni", (0.03, 0.01, 0.03), (0, 0.005, 0.07), "red")],
    "yam": lambda: [caps("yam", 0.05, 0.16, (0, 0, 0.06), "purple", axis=Z)],
}
# Entries of the characters' own food list (their display names) drawn as the
# food they name.
CHINESE_FOODS = {
    "可乐": "Cola", "水壶": "water_bottle", "蛋糕": "Cake", "甜甜圈": "Donuts", "汉堡包": "Hambuger", "哈密瓜": "HamEgg",
    "冰淇淋": "IceCream", "牛奶": "Milk", "饼干": "Waffle", "果酱": "conserv", "鱼肉": "fish", "大锅": "Cauldron",
    "南瓜": "Pumpkin", "药": "medicine", "金枪鱼": "Tuna", "鲨鱼": "Shark", "饭团": "Onigiri", "奶酪": "Cheese",
    "炸薯条": "Fries", "天妇罗": "Tempura", "西瓜": "Watermelon", "虎鲸": "Orca", "海豚": "Dolphin", "甲鱼": "Turtle",
    "巧克力": "choco", "橡子": "acorn", "苹果": "apple", "香蕉": "banana", "糖果": "candy", "胡萝卜": "carrot",
    "樱桃": "cherry", "鸡蛋": "egg", "蒜蓉": "galic", "葡萄": "grape", "火腿": "ham", "猕猴桃": "kiwi", "柠檬": "lemon",
    "蘑菇": "mushroom", "洋葱": "onion", "柑橘": "orange", "豌豆": "pea", "比萨": "pizza", "番茄": "tomato",
    "甘薯": "yam", "酸奶酪": "yogult", "芝士汉堡": "cheese_burger", "双层汉堡": "double_burger",
    "双层奶酪汉堡": "double_cheese_burger", "鱼饼三明治": "fish_burger", "啤酒": "Beer"}
VOCABULARY_FOODS = [
    "Cola", "water_bottle", "Cake", "Donuts", "Hambuger", "HamEgg", "IceCream", "Milk", "Waffle", "conserv", "fish",
    "Cauldron", "Pumpkin", "medicine", "Tuna", "Shark", "Onigiri", "Cheese", "Fries", "Tempura", "Watermelon",
    "swimRing1", "swimRing2", "beachBall", "Orca", "Dolphin", "Turtle", "ZomOyaji_head", "choco", "acorn", "apple",
    "banana", "cake", "candy", "carrot", "cherry", "egg", "galic", "grape", "ham", "hambuger", "icecream", "kiwi",
    "lemon", "mushroom", "onion", "orange", "pea", "pizza", "pumpkin", "tomato", "waffle", "watermelon", "yam",
    "yogult", "Beer"]
DISHES = ["burger", "cheese_burger", "double_burger", "double_cheese_burger", "fish_burger"]
FOODS2 = {"cake": "cake", "Hambuger": "Hambuger", "waffle": "waffle", "ham": "ham", "apple": "apple",
          "banana": "banana", "icecream": "icecream", "grape": "grape", "mushroom": "mushroom", "yogurt": "yogult"}
SEA_ANIMALS = ("Tuna", "Shark", "Orca", "Dolphin", "Turtle")
SHOP_FOODS = ("Cola", "water_bottle", "Milk", "Donuts", "Waffle")


def food_template(path, look):
    name = leaf(path)
    if look in TORSO_ITEMS:
        parts, attach = TORSO_ITEMS[look](), row_attach(TORSO[look])
    elif look == "ZomOyaji_head":
        parts, attach = FOOD_LOOKS[look](), Attach((1.13, -1.4, -0.027), (0, 0, 37.2))
    elif look in SEA_ANIMALS:
        parts, attach = FOOD_LOOKS[look](), NO_ATTACH
    else:
        parts, attach = FOOD_LOOKS[look](), row_attach(HAND_DEFAULT)
    frame = HAND_UPRIGHT
    if look in TORSO_ITEMS:
        frame = BONE_FRAMES[TORSO[look][0]]
    elif look in SEA_ANIMALS:
        frame = BONE
    item = Item(path, name, attach, frame).add(*parts)
    comps = [comp("Medicine", no=0)] if look == "medicine" else []
    if look in SEA_ANIMALS:
        comps = [comp("fish")]
    # Sea animals swim at a fixed depth: nothing may pull them down.
    body = rigidbody(200.0, kinematic=True) if look in SEA_ANIMALS else rigidbody(0.3)
    template(path, item.build(comps + [body, item.auto_box()]))


FAST_FOOD = {  # layers on the tray; the tray's +z is up
    "bun": lambda: [cyl("bun", 0.11, 0.03, (0, 0, 0), "bread", axis=Z)],
    "bun2": lambda: [ball("bun", (0.11, 0.11, 0.06), (0, 0, 0.01), "bread")],
    "chopped_steak": lambda: [cyl("patty", 0.105, 0.02, (0, 0, 0), "patty", axis=Z)],
    "cheese": lambda: [box("slice", (0.1, 0.1, 0.005), (0, 0, 0), "cheese", rot=(0, 0, 45))],
    "fish": lambda: [box("fillet", (0.1, 0.07, 0.02), (0, 0, 0), "bread")],
    "onion": lambda: [ring("ring", 0.07, 0.01, (0, 0, 0), "cream", axis=Z)],
    "pickle": lambda: [cyl("slice", 0.03, 0.005, (0, 0, 0), "green", axis=Z)],
    "tomatoe": lambda: [cyl("slice", 0.06, 0.008, (0, 0, 0), "red", axis=Z)],
    "salad": lambda: [ball("leaf", (0.11, 0.11, 0.02), (0, 0, 0), "lettuce")],
    "drink": lambda: [cyl("cup", 0.08, 0.15, (0, 0, 0.075), "red", axis=Z), cyl("lid", 0.082, 0.01, (0, 0, 0.15), "white", axis=Z),
                      cyl("straw", 0.008, 0.08, (0.01, 0, 0.18), "white", axis=Z)],
    "french_fries": lambda: [box("box", (0.07, 0.04, 0.08), (0, 0, 0.04), "red")] +
                            [box("fry", (0.008, 0.008, 0.08), (x, 0, 0.09), "yellow") for x in (-0.02, 0, 0.02)],
}


def build_foods():
    for name in VOCABULARY_FOODS:
        food_template("foods/" + name, name)
    for name in DISHES:
        food_template("foods/" + name, name)
    for name, look in CHINESE_FOODS.items():
        food_template("foods/" + name, look)
    for name, look in FOODS2.items():
        food_template("foods2/" + name, look)
    food_template("medicine", "medicine")
    # The school shop sells these by their bare names.
    for name in SHOP_FOODS:
        food_template(name, name)
    for name, shapes in FAST_FOOD.items():
        item = Item("fastFood/" + name, name).add(*shapes())
        template("fastFood/" + name, item.build([comp("fastFood"), rigidbody(0.1), item.auto_box()]))
    # The finished burgers the fast-food servers hand over.
    for name in DISHES:
        food_template("fastFood/" + name, name)


# ---------------------------------------------------------------- effects and projectiles

def mesh_child(name, mesh, color, pos=None, rot=None, scale=None):
    return obj(name, pos, qeuler(rot) if rot else None, scale, mesh_comps(mesh, [paint(color)]))


def projectile(name, behaviour, radius, height, children, trigger=True, **fields):
    # Flies by its own code: kinematic, no gravity, a capsule along its flight.
    return obj(name, comps=[comp(behaviour, **fields), rigidbody(0.05, kinematic=True, gravity=False),
                            capsule_collider((0, 0, 0), radius, height, 2, trigger)], children=children)


def build_effects():
    template("Blood", obj("Blood", scale=(0.03, 0.001, 0.03), layer="Ignore Raycast",
                          comps=[comp("Blood"), box_collider((0, 0, 0), (1, 100, 1), trigger=True)],
                          children=[mesh_child("puddle", "Cylinder", "blood", scale=(1, 0.5, 1))]))
    # One grain of the sand poured back into a dug hole; up to 500 lie about at once.
    template("suna", obj("suna", comps=[rigidbody(0.01), sphere_collider((0, 0, 0), 0.03)],
                         children=[mesh_child("grain", "Sphere", "beige", scale=(0.06, 0.06, 0.06))]))
    template("Urine", obj("Urine", layer="Ignore Raycast", children=[
        mesh_child("puddle", "Cylinder", "urine", (0, 0.003, 0), scale=(0.6, 0.002, 0.45))]))
    template("Eff_Blood_1", obj("Eff_Blood_1", comps=[
        particles("blood", duration=0.4, loop=False, lifetime=0.7, speed=2.5, size=0.06, rate=150, gravity=1.0,
                  cone_=180, max_=80)]))
    template("Explosion", obj("Explosion", comps=[
        particles("fire", duration=1.0, loop=False, lifetime=0.8, speed=3.0, size=0.5, rate=80, gravity=-0.2,
                  cone_=180, max_=120)],
        children=[obj("smoke", comps=[particles("smoke", duration=1.0, loop=False, lifetime=2.0, speed=1.0, size=0.8,
                                                rate=20, gravity=-0.1, cone_=180, seed=2)])]))
    template("Smoke", obj("Smoke", comps=[
        particles("smoke", lifetime=4.0, speed=0.3, size=0.6, rate=8, gravity=-0.1, cone_=180, world=True)]))
    template("Eff_Fire_Fix", obj("Eff_Fire_Fix", comps=[
        particles("fire", lifetime=1.0, speed=0.4, size=0.3, rate=30, gravity=-0.15, cone_=180, box_=(0.3, 0.2, 0.3))],
        children=[obj("glow", (0, 0.4, 0), comps=[comp("Light", type="Point", intensity=1.5, range=4,
                                                        color=rgba((1.0, 0.55, 0.2)))])]))
    template("GunFire", obj("GunFire", comps=[
        particles("spark", duration=0.1, loop=False, lifetime=0.15, speed=1.0, size=0.15, rate=200, cone_=30, max_=30)]))
    tracer = [mesh_child("tracer", "Capsule", "yellow", rot=(90, 0, 0), scale=(0.02, 0.05, 0.02))]
    template("Bullet", projectile("Bullet", "bullet", 0.05, 0.3, tracer))
    template("NPCBullet", projectile("NPCBullet", "NPCbullet", 0.05, 0.3, tracer))
    template("PoliceBullet", projectile("PoliceBullet", "PoliceBullet", 0.05, 0.3, tracer))
    template("Rocket", projectile("Rocket", "Rocket", 0.08, 0.6, [
        mesh_child("body", "Cylinder", "olive", rot=(90, 0, 0), scale=(0.1, 0.25, 0.1)),
        mesh_child("tip", "Sphere", "red", (0, 0, 0.25), scale=(0.1, 0.1, 0.14)),
        obj("exhaust", (0, 0, -0.3), qeuler((0, 180, 0)), comps=[
            particles("fire", lifetime=0.3, speed=2.0, size=0.12, rate=60, cone_=10)])]))
    template("FireBullet", obj("FireBullet", comps=[
        comp("FireBullet"), rigidbody(0.05, kinematic=True, gravity=False), sphere_collider((0, 0, 0), 0.4, trigger=True),
        particles("fire", lifetime=0.6, speed=0.5, size=0.35, rate=40, gravity=-0.2, cone_=180)]))
    template("cartridge", obj("cartridge", comps=[rigidbody(0.01), capsule_collider((0, 0, 0), 0.006, 0.03, 2)],
                              children=[mesh_child("shell", "Cylinder", "brass", rot=(90, 0, 0), scale=(0.012, 0.015, 0.012))]))
    template("Effect23", obj("Effect23", comps=[
        comp("magic", owner=-1), rigidbody(0.05, kinematic=True, gravity=False), sphere_collider((0, 0, 0), 0.35, trigger=True),
        particles("magic", lifetime=0.8, speed=0.3, size=0.15, rate=30, cone_=180)],
        children=[mesh_child("orb", "Sphere", "magic", scale=0.3)]))
    template("VenomSpell", obj("VenomSpell", children=[obj("swirl", (0, 0.9, 0), comps=[
        particles("venom", lifetime=1.0, speed=0.6, size=0.12, rate=40, gravity=-0.1, cone_=180, box_=(0.6, 1.6, 0.6))])]))
    arrow = Item("arrow", "arrow").add(cyl("shaft", 0.012, 0.7, (0, 0, 0), "wood", axis=Z),
                                       cone("tip", 0.025, 0.06, (0, 0, 0.38), "steel", axis=Z),
                                       box("feather", (0.002, 0.04, 0.08), (0, 0, -0.3), "red"),
                                       box("feather", (0.04, 0.002, 0.08), (0, 0, -0.3), "red"))
    template("arrow", arrow.build([comp("ball2"), rigidbody(0.05), capsule_collider((0, 0, 0), 0.02, 0.76, 2)]))
    # The served tennis ball: a new one each serve, flying like a thrown ball.
    tball = Item("tball", "tball").add(ball("ball", 0.067, (0, 0, 0), "lime"))
    template("tball", tball.build([comp("ball2"), rigidbody(0.058), sphere_collider((0, 0, 0), 0.0335)]))
    template("fire", obj("fire", layer="Ignore Raycast", comps=[
        comp("fire"), box_collider((0, 0.6, 0), (0.9, 1.2, 0.9), trigger=True),
        particles("fire", lifetime=1.0, speed=0.5, size=0.4, rate=35, gravity=-0.25, cone_=180, box_=(0.6, 0.2, 0.6))],
        children=[obj("glow", (0, 0.5, 0), comps=[comp("Light", type="Point", intensity=1.5, range=5,
                                                       color=rgba((1.0, 0.55, 0.2)))])]))
    # The shower code sets the shard's size on the root.
    template("GlassBreak", obj("GlassBreak", comps=mesh_comps("Cube", [paint("glass")]) +
                               [rigidbody(0.2), box_collider((0, 0, 0), (1, 1, 1))]))
    # One segment of the school's stone wall, standing on its origin: the
    # school's own "Fence" box (gen_school.py's fence_segments) with its collider.
    template("StoneFence_Wall_LOD2", obj("StoneFence_Wall_LOD2", comps=[box_collider((0, 1, 0), (0.4, 2, 3))], children=[
        obj("wall", (0, 1, 0), None, (0.4, 2, 3), mesh_comps("Cube", ["world/Fence"]))]))
    template("point", obj("point", comps=[
        comp("TextMesh", text="", color=[1, 1, 1, 1], characterSize=0.15, anchor="MiddleCenter", alignment="Center"),
        comp("point")]))
    template("HeartParticle", obj("HeartParticle", comps=[
        particles("heart", duration=1.5, loop=False, lifetime=1.2, speed=0.5, size=0.12, rate=12, gravity=-0.05,
                  cone_=40, play=False)]))
    # A character's burst of hearts, made where it falls in love.
    template("HeartEffect", obj("HeartEffect", comps=[
        particles("heart", duration=1.0, loop=False, lifetime=1.2, speed=0.8, size=0.15, rate=20, gravity=-0.1,
                  cone_=60)]))
    build_weather()
    for number, color in (("00", "red"), ("01", "gold"), ("02", "green"), ("26", "violet"), ("27", "pink")):
        name = "Eff_FireWorks_%s_oneShot" % number
        # The live SoundController plays the launch, the bursts and their crackles.
        template("FireWorks/" + name, obj(name, children=[
            obj("trail", None, qeuler((-90, 0, 0)), comps=[
                particles("spark", duration=0.8, loop=False, lifetime=0.9, speed=25, size=0.2, rate=20, cone_=3, max_=20),
                comp("ParticleSystemSound", _shootSound=["fireworkLaunch"])]),
            obj("burst", (0, 22, 0), comps=[
                particles(color, duration=0.5, loop=False, lifetime=1.6, speed=8, size=0.35, rate=400, gravity=0.3,
                          cone_=180, max_=220, seed=int(number) + 3),
                comp("ParticleSystemSound", _explosionSound=["se34"], _crackleSound=["fireworkCrackle"])])]))


def build_weather():
    # The manager parents these to the player's body and plays the two named
    # systems itself. The emitters hang above the head pointing down; the
    # particles live in world space so the fall does not follow every step.
    down = qeuler((90, 0, 0))

    def fall(name, color, height, area, rate, speed, gravity, lifetime, size, max_, seed, collide=False):
        system = particles(color, lifetime=lifetime, speed=speed, size=size, rate=rate, gravity=gravity, cone_=5,
                           box_=(area, area, 0.2), max_=max_, play=False, world=True, seed=seed)
        comps = [system]
        if collide:
            # Its drops stop on what they hit; on a roof, ParticleCollision
            # stops the rain close to the camera.
            system["fields"]["collision"] = True
            comps.append(comp("ParticleCollision"))
        return obj(name, (0, height, 0), down, comps=comps)

    template("Rain Storm Parent Mobile", obj("Rain Storm Parent Mobile", children=[
        fall("RainInner", "rain", 8, 8, 400, 12, 1.0, 1.0, 0.03, 600, 11),
        fall("RainOuter", "rain", 12, 30, 300, 12, 1.0, 1.4, 0.05, 800, 12, collide=True)]))
    # Lightning shows the flash now and then and thunders.
    template("Lightning Parent Mobile", obj("Lightning Parent Mobile", comps=[
        comp("AudioSource", playOnAwake=False, volume=1.0),
        comp("Lightning", lightning="./Flash", Thunder=["thunder"])], children=[
        obj("Flash", (0, 60, 0), down, active=False, comps=[
            particles("lightning", lifetime=0.2, speed=0, size=40, rate=8, box_=(80, 80, 0), max_=4, seed=13)])]))
    template("Snow Blizzard Parent Mobile", obj("Snow Blizzard Parent Mobile", children=[
        fall("SnowInner", "snow", 6, 8, 80, 1.5, 0.05, 6.0, 0.08, 500, 14),
        fall("SnowOuter", "snow", 10, 30, 150, 1.5, 0.05, 8.0, 0.1, 1200, 15)]))


# ---------------------------------------------------------------- cards, cars, rooms

SUITS = ((0.1, 0.1, 0.12), (0.85, 0.15, 0.2), (0.1, 0.35, 0.2), (0.9, 0.3, 0.45))  # spades, diamonds, clubs, hearts


def build_cards():
    template("trump2/Card", obj("Card", scale=(0.063, 0.002, 0.088), comps=mesh_comps("Cube", [paint("white")])))
    template("trump2/CardPos", obj("CardPos", comps=[box_collider((0, 0, 0), (0.06, 0.01, 0.09), trigger=True)]))
    for n in range(52):
        suit, rank = n % 4, n // 4 + 1
        shade = mix(SUITS[suit], (1, 1, 1), 0.05 + 0.045 * rank)
        name = "trump2/trumpCards2_%d" % (n + 1)
        material(name, shade, mainTexture=name)


def car(name, body, cabin, tall):
    h = 1.0 if tall else 0.7
    parts = [mesh_child("body", "Cube", body, (0, 0.35 + h / 2, 0), scale=(1.8, h, 4.2)),
             mesh_child("cabin", "Cube", cabin, (0, 0.35 + h + 0.3, -0.3 if not tall else 0.2),
                        scale=(1.7, 0.6, 2.2 if not tall else 3.4)),
             mesh_child("windscreen", "Cube", "window", (0, 0.35 + h + 0.3, 0.82 if not tall else 1.91),
                        scale=(1.6, 0.5, 0.02))]
    parts += [mesh_child("wheel", "Cylinder", "black", (x, 0.35, z), (0, 0, 90), (0.7, 0.12, 0.7))
              for x in (-0.85, 0.85) for z in (-1.4, 1.4)]
    parts += [mesh_child("lamp", "Cube", "yellow", (x, 0.35 + h * 0.6, 2.11), scale=(0.3, 0.15, 0.02)) for x in (-0.6, 0.6)]
    # A trigger ahead of the bonnet: what enters it makes the car brake.
    parts.append(obj("sensor", (0, 0.9, 3.9), layer="Ignore Raycast",
                     comps=[box_collider((0, 0, 0), (2.0, 1.6, 3.4), trigger=True)]))
    # The car drives by setting its own pose along the road; the body only
    # takes bumps and blasts. It keeps to the height the car drives at (its
    # box 0.35 above the road, clear of the bus's and the tram's floors) and
    # never tips; drag takes the speed of a bump off again.
    keep_level = 4 | 16 | 64
    return obj(name, comps=[comp("Car"), rigidbody(1000.0, constraints=keep_level, drag=2.0),
                            box_collider((0, 0.35 + (h + 0.6) / 2, 0), (1.8, h + 0.6, 4.2))], children=parts)


def room(name, wall, floor, sofa_color, mirrored):
    s = -1 if mirrored else 1
    width, depth, height = 7.0, 6.0, 2.8
    walls = [("floor", (0, -0.05, 0), (width, 0.1, depth), floor), ("ceiling", (0, height, 0), (width, 0.1, depth), "plaster"),
             ("wall", (0, height / 2, -depth / 2), (width, height, 0.1), wall),
             ("wall", (-width / 2, height / 2, 0), (0.1, height, depth), wall),
             ("wall", (width / 2, height / 2, 0), (0.1, height, depth), wall),
             ("wall", (-2.0, height / 2, depth / 2), (3.0, height, 0.1), wall),
             ("wall", (2.25, height / 2, depth / 2), (2.5, height, 0.1), wall)]
    children = [obj(n, p, scale=sz, comps=mesh_comps("Cube", [paint(c)]) + [box_collider((0, 0, 0), (1, 1, 1))])
                for n, p, sz, c in walls]
    children += [
        obj("0door", (0.5, 1.0, depth / 2), scale=(1.0, 2.0, 0.06),
            comps=mesh_comps("Cube", [paint("wood")]) + [box_collider((0, 0, 0), (1, 1, 1))]),
        obj("0bed", (s * 2.2, 0.25, -1.8), comps=[box_collider((0, 0, 0), (1.2, 0.5, 2.0))], children=[
            mesh_child("frame", "Cube", "wood", scale=(1.2, 0.4, 2.0)),
            mesh_child("mattress", "Cube", "white", (0, 0.25, 0), scale=(1.1, 0.12, 1.9)),
            mesh_child("pillow", "Cube", "skyblue", (0, 0.35, -0.75), scale=(0.6, 0.1, 0.3))]),
        obj("0sofa", (s * -2.0, 0.25, -2.3), comps=[box_collider((0, 0.1, 0), (2.0, 0.7, 0.9))], children=[
            mesh_child("seat", "Cube", sofa_color, scale=(2.0, 0.4, 0.9)),
            mesh_child("back", "Cube", sofa_color, (0, 0.4, -0.35), scale=(2.0, 0.5, 0.2))]),
        obj("table", (s * -1.8, 0.0, -0.6), comps=[box_collider((0, 0.2, 0), (1.0, 0.4, 0.6))], children=[
            mesh_child("top", "Cube", "lightwood", (0, 0.4, 0), scale=(1.0, 0.04, 0.6))]),
        obj("lamp", (0, height - 0.3, 0), comps=[comp("Light", type="Point", intensity=1.2, range=8,
                                                       color=rgba((1.0, 0.95, 0.85)))])]
    return obj(name, children=children)


def build_vehicles_and_rooms():
    template("Car", car("Car", "red", "red", tall=False))
    template("Car2", car("Car2", "blue", "skyblue", tall=True))
    template("room", room("room", "plaster", "carpet", "green", False))
    template("room2", room("room2", "plaster2", "carpet2", "wine", True))


# ---------------------------------------------------------------- town pieces
# Roads and crossings are drawn with +z up and lie in their x-y plane: the
# town generator turns them by -90 degrees about x. A road runs along its y
# axis; a crossing is 30 m square, so the 90 m and 60 m roads fill the 120 m
# and 90 m between the crossings' centres.

LANE, WALK, CROSS = 8.0, 4.0, 30.0


def slab(name, size, centre, color, collide=True):
    comps = mesh_comps("Cube", [paint(color)])
    if collide:
        comps.append(box_collider((0, 0, 0), (1, 1, 1)))
    return obj(name, centre, scale=size, comps=comps)


def road(length_):
    parts = [slab("asphalt", (LANE, length_, 0.1), (0, 0, -0.03), "asphalt")]
    for side in (-1, 1):
        parts.append(slab("walk", (WALK, length_, 0.17), (side * (LANE + WALK) / 2, 0, 0.055), "sidewalk"))
    dashes = int(length_ // 6)
    for k in range(dashes):
        y = -length_ / 2 + 3 + 6 * k
        parts.append(slab("line", (0.15, 3.0, 0.01), (0, y, 0.025), "roadline", collide=False))
    return parts


def crossing(closed_plus_x):
    corner = (CROSS - LANE) / 2
    offset = LANE / 2 + corner / 2
    parts = [slab("asphalt", (CROSS, CROSS, 0.1), (0, 0, -0.03), "asphalt")]
    for sx in (-1, 1):
        for sy in (-1, 1):
            if closed_plus_x and sx == 1:
                continue
            parts.append(slab("walk", (corner, corner, 0.17), (sx * offset, sy * offset, 0.055), "sidewalk"))
    if closed_plus_x:
        parts.append(slab("walk", (corner, CROSS, 0.17), (offset, 0, 0.055), "sidewalk"))
    return parts


HOUSE_STYLES = {  # wall, roof, storeys, flat roof, corner, mirrored
    "House/cornerterrace1c": ("brick", "roof", 2, False, True, False),
    "House/cornerterrace1cm": ("brick", "roof", 2, False, True, True),
    "House/terraced1a": ("plaster", "roof", 2, False, False, False),
    "House/terraced1am": ("plaster", "roof", 2, False, False, True),
    "House/terraced1c": ("plaster3", "slate", 2, False, False, False),
    "House/terraced1cm": ("plaster3", "slate", 2, False, False, True),
    "House/terraced3c": ("plaster2", "roof", 2, False, False, False),
    "House/terraced3cm": ("plaster2", "roof", 2, False, False, True),
    "House/terraced4a": ("beige", "slate", 2, False, False, False),
    "House/terraced4am": ("beige", "slate", 2, False, False, True),
    "House3/terracedcorner3story1": ("brick", "slate", 3, True, True, False),
    "House3/modernterrace3story1cm": ("concrete", "darkgrey", 3, True, False, True),
    "House3/modernterrace3story1": ("concrete", "darkgrey", 3, True, False, False),
    "House3/modernterrace3story1c": ("plaster2", "darkgrey", 3, True, False, False),
    "House3/modernterrace3story1m": ("concrete", "darkgrey", 3, True, False, True),
    "House3/modernterrace3story2": ("plaster", "slate", 3, True, False, False),
    "House3/modernterrace3story2m": ("plaster", "slate", 3, True, False, True),
    "House3/modernterrace3story3": ("plaster3", "darkgrey", 3, True, False, False),
    "House3/modernterrace3story3m": ("plaster3", "darkgrey", 3, True, False, True),
    "House3/modernterrace3story4b": ("beige", "slate", 3, True, False, False),
    "House3/modernterrace3story4c": ("brick", "darkgrey", 3, True, False, False),
}


def house(path, wall, roof_color, storeys, flat, corner, mirrored):
    width, depth = (11.0, 9.0) if corner else (10.0, 8.0)
    height = 3.0 * storeys
    s = -1 if mirrored else 1
    parts = [slab("walls", (width, height, depth), (0, height / 2, 0), wall)]
    if flat:
        parts.append(slab("roof", (width + 0.3, 0.3, depth + 0.3), (0, height + 0.15, 0), roof_color))
    else:
        parts.append(obj("roof", (0, height, 0), qeuler((45, 0, 0)), (width + 0.4, depth * 0.7, depth * 0.7),
                         mesh_comps("Cube", [paint(roof_color)])))
    parts.append(slab("door", (1.2, 2.2, 0.1), (s * width * 0.3, 1.1, depth / 2 + 0.05), "darkbrown", collide=False))
    for storey in range(storeys):
        for k in (-1, 0, 1):
            if storey == 0 and k == (1 if s == 1 else -1):
                continue
            parts.append(slab("window", (1.4, 1.2, 0.1), (k * width * 0.3, 1.6 + 3 * storey, depth / 2 + 0.05),
                              "window", collide=False))
    return obj(leaf(path), children=parts)


BUILDINGS = {"building/build_1": (20.0, 24.0, 20.0, "concrete"), "building/build_2": (22.0, 36.0, 18.0, "window"),
             "building/build_3": (18.0, 16.0, 18.0, "brick")}


def build_town():
    for name, length_ in (("Road/Street1Lane30m", 30.0), ("Road/Street1Lane60m", 60.0), ("Road/Street1Lane90m", 90.0)):
        template(name, obj(leaf(name), children=road(length_)))
    template("Road/CrossX", obj("CrossX", children=crossing(False)))
    template("Road/CrossT", obj("CrossT", children=crossing(True)))
    for path, style in HOUSE_STYLES.items():
        template(path, house(path, *style))
    for path, (w, h, d, color) in BUILDINGS.items():
        parts = [slab("block", (w, h, d), (0, h / 2, 0), color), slab("roof", (w + 0.4, 0.4, d + 0.4), (0, h + 0.2, 0), "darkgrey"),
                 slab("entrance", (4.0, 3.0, 0.1), (0, 1.5, d / 2 + 0.05), "glass", collide=False)]
        template(path, obj(leaf(path), children=parts))


# ---------------------------------------------------------------- run

OWNED_FOLDERS = ["templates/hairs", "templates/hats", "templates/foods", "templates/foods2", "templates/fastFood",
                 "templates/FireWorks", "templates/trump2", "templates/Road", "templates/House", "templates/House3",
                 "templates/building", "materials/props", "materials/looks", "materials/trump2", "meshes/hairs",
                 "meshes/props", "meshes/looks"]


def main():
    for folder in OWNED_FOLDERS:
        shutil.rmtree(os.path.join(ASSETS, folder), ignore_errors=True)
    build_look_materials()
    build_body_meshes()
    build_female_hair()
    build_male_hair()
    build_glasses()
    build_head_wear()
    build_carried_items()
    build_foods()
    build_effects()
    build_cards()
    build_vehicles_and_rooms()
    build_town()
    for name in sorted(USED_PAINTS):
        write_json("materials/props/%s.json" % name, {"color": rgba(PAINTS[name])})
    write_json("tables/looks.json", LOOKS)
    print("gen_props: %d templates, %d files" % (len(TEMPLATES), len(WRITTEN)))


if __name__ == "__main__":
    main()
