#!/usr/bin/env python3
"""Writes the "Looks" demonstration scene: bound students with different
looks side by side (docs/looks.png is taken from it).

Output (committed): assets/scenes/Looks.json
Rerun after editing the line-up below (standard library only, deterministic):
  python3 tools/gen_looks_scene.py
Screenshot:
  SDL_VIDEODRIVER=offscreen build/release/campus --scene Looks --screenshot docs/looks.png --seconds 2
"""
import json
import os

from scene_data import ASSETS, component, save_json, scene_object

# (model template, kind, sex, body model, hair style, hair colour, eyes, glasses, costume, mirrored)
LINE_UP = [
    ("Tavinel/f02_h_noRag", 0, 0, 0, 1, 0, 0, 0, 0, False),
    ("Tavinel/f02_h_noRag", 0, 0, 0, 22, 3, 4, 1, 30, False),
    ("Tavinel/f05_h_noRag", 0, 0, 1, 5, 7, 2, 0, 1, True),
    ("Tavinel/m01_h_noRag", 0, 1, 0, 0, 1, 0, 0, 0, False),
    ("Tavinel/f02_h_noRag", 0, 0, 0, 18, 9, 8, 5, 13, False),
    ("Tavinel/m01_h_noRag", 0, 1, 0, 4, 3, 3, 2, 3, False),
    ("Tavinel/f05_h_noRag", 0, 0, 1, 31, 11, 6, 0, 39, False),
    ("Tavinel/f02_h_noRag", 4, 0, 0, 7, 2, 1, 0, 12, False),
]

LOOK_FIELDS = ["hairMaterials", "NakahairMaterials"] + ["hair%02d" % i for i in range(1, 12)] + [
    "maleHairFace", "maleHair02", "maleHair03", "costuneMaterials", "faceMaterials", "naokoMaterials", "maleCos",
    "maleMesh", "humanoidMeshes", "humanoidMeshes2", "badGirlMesh", "badGirlMesh2", "armBands", "black", "iced",
    "petrify"]


def main():
    with open(os.path.join(ASSETS, "tables", "looks.json"), encoding="utf-8") as f:
        looks = json.load(f)
    students = [{"model": m, "type": t, "sex": s, "modelNo": b, "hairNo": h, "hairColor": hc, "eyeColor": e,
                 "megane": g, "cosNo": c, "rev": r}
                for m, t, s, b, h, hc, e, g, c, r in LINE_UP]
    objects = [
        scene_object("Main Camera", [0, 1.15, -4.2], [6, 0, 0], components=[component("Camera", {"fieldOfView": 50})],
                     tag="MainCamera"),
        scene_object("Sun", None, [40, -30, 0], components=[component("Light", {"type": "Directional", "intensity": 1.0})]),
        scene_object("Ground", [0, -0.05, 0], None, [20, 0.1, 10], components=[
            component("MeshFilter", {"mesh": "Cube"}), component("MeshRenderer", {"materials": ["DemoGround"]})]),
        scene_object("Main", components=[component("Main", {k: looks[k] for k in LOOK_FIELDS if k in looks})]),
        scene_object("LineUp", None, [0, 180, 0], components=[component("LooksLineUp", {"students": students})]),
    ]
    save_json(os.path.join(ASSETS, "scenes", "Looks.json"), {"name": "Looks", "objects": objects})
    print("wrote assets/scenes/Looks.json (%d students)" % len(students))


if __name__ == "__main__":
    main()
