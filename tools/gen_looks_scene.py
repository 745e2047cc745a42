#!/usr/bin/env python3
"""Writes the "Looks" demonstration scene: bound students with different
looks side by side (docs/looks.png is taken from it), and in front of them a
figure whose four textures (face, hair, skin, clothes) an `atlas` merges into
one 3 s after the start (docs/atlas.png).

Outputs (committed): assets/scenes/Looks.json, the figure's four pictures
assets/textures/figure/*.png and its materials assets/materials/atlas/*.json
Rerun after editing the line-up below (standard library only, deterministic):
  python3 tools/gen_looks_scene.py
Screenshots:
  SDL_VIDEODRIVER=offscreen build/release/campus --scene Looks --screenshot docs/looks.png --seconds 2
  SDL_VIDEODRIVER=offscreen build/release/campus --scene Looks --screenshot docs/atlas.png --seconds 4
"""
import json
import os
import struct
import zlib

from scene_data import ASSETS, component, save_json, scene_object

# (model template or a guard's or maid's whole body, kind, sex, body model, hair style, hair colour,
#  eyes, glasses, costume, mirrored, accessories worn, item stowed). The binding dresses the nurse
#  (kind 4) and the bad girl (46); the guard (45) and the maid (47) wear by the head table's other column.
LINE_UP = [
    ("Tavinel/f02_h_noRag", 0, 0, 0, 1, 0, 0, 0, 0, False, ["hats/CapHat"], "bag"),
    ("Tavinel/f02_h_noRag", 0, 0, 0, 22, 3, 4, 1, 30, False, ["Neko02"], "bag2"),
    ("Tavinel/f05_h_noRag", 0, 0, 1, 5, 7, 2, 0, 1, True, ["ribbon 3"], ""),
    ("Tavinel/m01_h_noRag", 0, 1, 0, 0, 1, 0, 0, 0, False, ["hats/CowboyHat"], "bag3"),
    ("Tavinel/f02_h_noRag", 0, 0, 0, 18, 9, 8, 5, 13, False, ["healthMask", "Neko01"], ""),
    ("Tavinel/m01_h_noRag", 0, 1, 0, 4, 3, 3, 2, 3, False, ["Headphone"], "bag"),
    ("Tavinel/f02_h_noRag", 4, 0, 0, 7, 2, 1, 0, 12, False, [], ""),
    ("Tavinel/f05_h_noRag", 46, 0, 1, 12, 5, 0, 0, 2, False, [], ""),
    ("Tavinel/sakura", 45, 0, 0, 0, 0, 0, 0, 0, False, ["hats/PoliceCap"], "bag3"),
    ("Tavinel/naoko", 47, 0, 0, 0, 0, 0, 0, 0, False, ["Neko03", "ribbon"], ""),
]

WHOLE_BODIES = {"Tavinel/sakura", "Tavinel/naoko"}

LOOK_FIELDS = ["hairMaterials", "NakahairMaterials"] + ["hair%02d" % i for i in range(1, 12)] + [
    "maleHairFace", "maleHair02", "maleHair03", "costuneMaterials", "faceMaterials", "naokoMaterials", "maleCos",
    "maleMesh", "humanoidMeshes", "humanoidMeshes2", "badGirlMesh", "badGirlMesh2", "armBands", "black", "iced",
    "petrify"]


# ---------------------------------------------------------------------------
# The atlas figure: its pictures (64 x 64, drawn here pixel by pixel), its
# materials and its parts, each a skinned renderer of a plain mesh
# ---------------------------------------------------------------------------

PICTURE = 64
SKIN = (255, 214, 184)


def png_bytes(rows):
    """rows: top row first, each a list of (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px + (255,)) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def picture(colour_at):
    return [[colour_at(x, y) for x in range(PICTURE)] for y in range(PICTURE)]


def face(x, y):
    # Eyes and a mouth four times round the head, so one pair faces any way.
    u = x % 16
    if 26 <= y <= 30 and u in (4, 5, 10, 11):
        return (40, 30, 30)
    if 38 <= y <= 39 and 6 <= u <= 9:
        return (200, 70, 80)
    return SKIN


def hair(x, y):
    return (90, 50, 25) if (x + y // 3) % 6 < 4 else (120, 72, 38)


def skin(x, y):
    shade = 12 * y // PICTURE
    return (SKIN[0] - shade, SKIN[1] - shade, SKIN[2] - shade)


def cloth(x, y):
    # A tartan: dark blue ground, green and red stripes both ways.
    c = [30, 40, 110]
    for k in (x, y):
        if k % 16 in (5, 6, 7):
            c = [c[0] // 2, 120, c[2] // 2]
        if k % 16 == 12:
            c = [200, 40, 40]
    return tuple(c)


FIGURE_TEXTURES = {"face": face, "hair": hair, "skin": skin, "cloth": cloth}

# (part, mesh, position, scale, texture)
FIGURE_PARTS = [
    ("Head", "Sphere", (0, 1.5, 0), (0.26, 0.28, 0.26), "face"),
    ("Hair", "Sphere", (0, 1.6, 0.02), (0.28, 0.16, 0.28), "hair"),
    ("Neck", "Cylinder", (0, 1.33, 0), (0.08, 0.05, 0.08), "skin"),
    ("Body", "Cube", (0, 1.07, 0), (0.34, 0.44, 0.2), "cloth"),
    ("Skirt", "body/Skirt", (0, 0.86, 0), (0.44, 0.2, 0.3), "cloth"),
    ("ArmL", "Capsule", (-0.23, 1.02, 0), (0.08, 0.26, 0.08), "skin"),
    ("ArmR", "Capsule", (0.23, 1.02, 0), (0.08, 0.26, 0.08), "skin"),
    ("LegL", "Capsule", (-0.08, 0.42, 0), (0.1, 0.4, 0.1), "skin"),
    ("LegR", "Capsule", (0.08, 0.42, 0), (0.1, 0.4, 0.1), "skin"),
]


def atlas_figure():
    for name, colour_at in FIGURE_TEXTURES.items():
        path = os.path.join(ASSETS, "textures", "figure", name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png_bytes(picture(colour_at)))
        save_json(os.path.join(ASSETS, "materials", "atlas", name.capitalize() + ".json"),
                  {"color": [1, 1, 1, 1], "mainTexture": "figure/" + name})
    save_json(os.path.join(ASSETS, "materials", "atlas", "Figure.json"), {"color": [1, 1, 1, 1]})
    parts = [scene_object(n, list(p), None, list(sc), components=[
        component("SkinnedMeshRenderer", {"materials": ["atlas/" + t.capitalize()], "mesh": m})])
        for n, m, p, sc, t in FIGURE_PARTS]
    groups = {t: ["/AtlasFigure/" + n for n, _, _, _, tt in FIGURE_PARTS if tt == t] for t in FIGURE_TEXTURES}
    fields = {"FaceTex": "figure/face", "HairTex": "figure/hair", "SkinTex": "figure/skin", "ClothTex": "figure/cloth",
              "AtlasMaterial": "atlas/Figure", "FaceMeshs": groups["face"], "HairMeshs": groups["hair"],
              "SkinMeshs": groups["skin"], "ClothMeshs": groups["cloth"]}
    return scene_object("AtlasFigure", [0, 0, -1.4], [0, 180, 0], components=[component("atlas", fields)],
                        children=parts)


def main():
    with open(os.path.join(ASSETS, "tables", "looks.json"), encoding="utf-8") as f:
        looks = json.load(f)
    students = [{"body": m if whole else "Tavinel/npc", "model": "" if whole else m, "type": t, "sex": s, "modelNo": b, "hairNo": h, "hairColor": hc, "eyeColor": e,
                 "megane": g, "cosNo": c, "rev": r, "wear": wear, "stow": stow}
                for m, t, s, b, h, hc, e, g, c, r, wear, stow in LINE_UP
                for whole in [m in WHOLE_BODIES]]
    objects = [
        scene_object("Main Camera", [0, 1.1, -7.2], [6, 0, 0], components=[component("Camera", {"fieldOfView": 50})],
                     tag="MainCamera"),
        scene_object("Sun", None, [40, -30, 0], components=[component("Light", {"type": "Directional", "intensity": 1.0})]),
        scene_object("Ground", [0, -0.05, 0], None, [20, 0.1, 10], components=[
            component("MeshFilter", {"mesh": "Cube"}), component("MeshRenderer", {"materials": ["DemoGround"]})]),
        scene_object("Main", components=[component("Main", {k: looks[k] for k in LOOK_FIELDS if k in looks})]),
        scene_object("LineUp", None, [0, 180, 0], components=[component("LooksLineUp", {"students": students})]),
        atlas_figure(),
    ]
    save_json(os.path.join(ASSETS, "scenes", "Looks.json"), {"name": "Looks", "objects": objects})
    print("wrote assets/scenes/Looks.json (%d students)" % len(students))


if __name__ == "__main__":
    main()
