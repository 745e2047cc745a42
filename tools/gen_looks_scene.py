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
    ]
    save_json(os.path.join(ASSETS, "scenes", "Looks.json"), {"name": "Looks", "objects": objects})
    print("wrote assets/scenes/Looks.json (%d students)" % len(students))


if __name__ == "__main__":
    main()
