"""What the asset generators in tools/ share: the engine's rotation
convention, the rounding of numbers for readable files, the field order of
scene objects and components (format: engine/scene/loader.h) and the JSON
layout of the written files.

Standard library only: the generators run on a bare python3.
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")


# ---------------------------------------------------------------------------
# Rotations in the engine's convention: left-handed, quaternions (x, y, z, w),
# Euler degrees applied z, then x, then y
# ---------------------------------------------------------------------------

def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def quat_euler(euler):
    hx, hy, hz = (math.radians(a) * 0.5 for a in euler)
    qx = (math.sin(hx), 0.0, 0.0, math.cos(hx))
    qy = (0.0, math.sin(hy), 0.0, math.cos(hy))
    qz = (0.0, 0.0, math.sin(hz), math.cos(hz))
    return quat_mul(quat_mul(qy, qx), qz)


def quat_inverse(q):
    """Of a unit quaternion."""
    return (-q[0], -q[1], -q[2], q[3])


def rotate(q, v):
    u = q[:3]
    t = tuple(2.0 * c for c in cross(u, v))
    ut = cross(u, t)
    return tuple(v[i] + t[i] * q[3] + ut[i] for i in range(3))


# ---------------------------------------------------------------------------
# Numbers: rounded so that the files stay readable and diff cleanly; -0 is 0
# and whole numbers are written without a fraction
# ---------------------------------------------------------------------------

def num(x, places=4, whole_below=math.inf):
    """Whole values at or above `whole_below` stay floats."""
    r = round(float(x), places)
    if r == 0:
        return 0
    if r == int(r) and abs(r) < whole_below:
        return int(r)
    return r


def nums(v, places=4, whole_below=math.inf):
    return [num(x, places, whole_below) for x in v]


# ---------------------------------------------------------------------------
# Scene objects and components, fields in the order the scene files list them
# ---------------------------------------------------------------------------

def scene_object(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None,
                 layer=None, active=None, ident=None, template=None, empty_lists=False):
    """Values go in as they are to be written. A field left at None is left
    out; empty component and child lists too, unless `empty_lists`."""
    o = {"name": name}
    if ident:
        o["id"] = ident
    if template:
        o["template"] = template
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components or empty_lists:
        o["components"] = components or []
    if children or empty_lists:
        o["children"] = children or []
    return o


def component(kind, fields=None, enabled=None):
    c = {"type": kind}
    if enabled is not None:
        c["enabled"] = enabled
    if fields is not None:
        c["fields"] = fields
    return c


# ---------------------------------------------------------------------------
# Files
# ---------------------------------------------------------------------------

def save_json(path, data, newline=None):
    """One-space indent, text as it stands (no \\u escapes), final newline.
    `newline` as for open()."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline=newline) as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")
