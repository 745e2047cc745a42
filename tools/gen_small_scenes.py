#!/usr/bin/env python3
"""Writes the two small scenes that stand beside the school:
  "AutoCity"         the generated town district: "/AutoCity" builds it at
                     start under "/AutoCity/Road" (docs/auto_city.png)
  "SchoolSceneMenu"  the menu that escape opens from the school: one button
                     back to "School"; escape held here quits

Outputs (committed): assets/scenes/AutoCity.json, assets/scenes/SchoolSceneMenu.json
Rerun after editing (standard library only, deterministic):
  python3 tools/gen_small_scenes.py
Screenshot:
  SDL_VIDEODRIVER=offscreen build/release/campus --scene AutoCity --seed 5 --seconds 3 --screenshot docs/auto_city.png
"""
import os

import gen_canvas
from gen_canvas import button_node, node, placed, stretched, text_node
from scene_data import ASSETS, component, save_json, scene_object


def auto_city():
    # The camera looks over the town from its south-west corner.
    objects = [
        scene_object("Main Camera", [-300, 140, -260], [28, 40, 0],
                     components=[component("Camera", {"fieldOfView": 60, "farClipPlane": 1500}),
                                 component("AudioListener")], tag="MainCamera"),
        scene_object("Sun", None, [50, -30, 0],
                     components=[component("Light", {"type": "Directional", "intensity": 1.0})]),
        scene_object("Ground", [10, -0.05, 25], None, [560, 0.1, 520], components=[
            component("MeshFilter", {"mesh": "Cube"}), component("MeshRenderer", {"materials": ["DemoGround"]})]),
        scene_object("AutoCity", components=[component("AutoCity")], children=[scene_object("Road")]),
    ]
    return {"name": "AutoCity", "objects": objects}


def school_scene_menu():
    title = text_node("Title", "Campus", placed((640, 470), (600, 80)), 48)
    back = button_node("Button", "Back to school", placed((640, 330), (320, 72)), gen_canvas.START_BUTTON, 24)
    back["components"].append(component("MenuButton", {"SceneName": "School"}))
    canvas = {"name": "Canvas", "layer": "UI",
              "components": [component("RectTransform", stretched()),
                             component("Canvas", {"referenceResolution": [gen_canvas.REF_W, gen_canvas.REF_H],
                                                  "matchWidthOrHeight": gen_canvas.MATCH_HEIGHT})],
              "children": [node("Panel", stretched(), [gen_canvas.image(gen_canvas.LIST_BG)], [title, back])]}
    objects = [
        scene_object("Main Camera", [0, 1, -10], None,
                     components=[component("Camera", {"fieldOfView": 60}), component("AudioListener")],
                     tag="MainCamera"),
        canvas,
    ]
    return {"name": "SchoolSceneMenu", "objects": objects}


def main():
    save_json(os.path.join(ASSETS, "scenes", "AutoCity.json"), auto_city())
    save_json(os.path.join(ASSETS, "scenes", "SchoolSceneMenu.json"), school_scene_menu())
    print("wrote assets/scenes/AutoCity.json and assets/scenes/SchoolSceneMenu.json")


if __name__ == "__main__":
    main()
