#!/usr/bin/env python3
"""Takes the three pictures of the school world in docs/: the school from
above, the player's classroom and the beach.

    python3 tools/school_views.py --campus build/<folder>/campus

Each view is a copy of assets/scenes/School.json in a scratch folder with the
main camera moved to the view and without the screen canvas; the desks and
chairs that the game builds at start-up are drawn as plain boxes at their
places. The window build renders it offscreen (SDL_VIDEODRIVER=offscreen) and
writes the picture with --screenshot.
"""
import argparse
import json
import os
import shutil
import subprocess
import tempfile

from scene_data import ROOT, component, scene_object

VIEWS = {  # file -> (camera position, camera Euler angles)
    "school_from_above.png": ([3, 140, 75], [50, 180, 0]),
    "school_classroom.png": ([26.7, 6.2, -6.7], [28, 118, 0]),
    "school_beach.png": ([12, 4.5, -175], [10, 200, 0]),
}


def box(name, position, size, material):
    return scene_object(name, position, scale=size, components=[component("MeshFilter", {"mesh": "Cube"}),
                                                                component("MeshRenderer", {"materials": [material]})])


def view_scene(position, rotation):
    with open(os.path.join(ROOT, "assets", "scenes", "School.json"), encoding="utf-8") as f:
        scene = json.load(f)
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "Canvas"]
    for o in scene["objects"]:
        if o["name"] in ("Main Camera", "Target"):
            o["position"], o["rotation"] = position, rotation
            o["components"] = [c for c in o.get("components", []) if c["type"] != "TPSCamera"]
        if o["name"] == "School":
            for room in o["children"]:
                if not room["name"].startswith("ClassRoom"):
                    continue
                extra = []
                for spot in room["children"]:
                    x, _, z = spot["position"]
                    if spot["name"].startswith("Chair"):  # desk 0.5 m and chair 1.4 m behind the anchor
                        extra.append(box("desk", [x - 0.5, 0.375, z], [0.45, 0.75, 0.6], "world/Wood"))
                        extra.append(box("chair", [x - 1.4, 0.225, z], [0.42, 0.45, 0.42], "world/DarkWood"))
                    elif spot["name"] == "Teacher":
                        extra.append(box("teacher", [x, 0.8, z], [0.4, 1.6, 0.4], "world/Flower"))
                room["children"] += extra
    return scene


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--campus", required=True, help="the window build of the game")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs"))
    args = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="school_views_")
    try:
        assets = os.path.join(scratch, "assets")
        os.makedirs(os.path.join(assets, "scenes"))
        for entry in os.listdir(os.path.join(ROOT, "assets")):
            if entry != "scenes":
                os.symlink(os.path.join(ROOT, "assets", entry), os.path.join(assets, entry))
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        for name, (position, rotation) in VIEWS.items():
            with open(os.path.join(assets, "scenes", "School.json"), "w", encoding="utf-8") as f:
                json.dump(view_scene(position, rotation), f, ensure_ascii=False)
            out = os.path.join(args.out, name)
            subprocess.run([args.campus, "--scene", "School", "--frames", "3", "--screenshot", out, "--assets", assets,
                            "--data-dir", os.path.join(scratch, "data")], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            print("wrote " + os.path.relpath(out, ROOT))
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
