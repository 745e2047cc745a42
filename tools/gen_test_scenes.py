#!/usr/bin/env python3
"""Writes the test and demo scenes: small stand-alone scenes, each trying one
side of the engine or the character models (the game never loads them).

Output (committed): assets/scenes/TestCharacter.json, TestFrameRate.json,
TestLoad.json and TestBehaviours.json.
Rerun after editing a scene below (standard library only, deterministic):
  python3 tools/gen_test_scenes.py
Run one:
  build/release/campus --scene TestLoad
  build/release/campus --headless --seed 3 --scene TestLoad --seconds 5
"""
import os

from scene_data import ASSETS, component, save_json, scene_object

REF_W, REF_H = 1280, 720  # the canvas' reference resolution


# ---------------------------------------------------------------------------
# Pieces every scene uses
# ---------------------------------------------------------------------------

def camera(name, position, rotation):
    return scene_object(name, position, rotation, tag="MainCamera",
                        components=[component("Camera", {"fieldOfView": 60})])


def sun(name="Sun", shadows="Hard"):
    return scene_object(name, None, [50, -30, 0], components=[
        component("Light", {"type": "Directional", "intensity": 1.0, "shadows": shadows})])


def floor(name, centre, size, baked=False):
    """A box of ground, its top at the centre's height; `baked` puts it into the navigation mesh."""
    x, y, z = centre
    w, d = size
    comps = [component("MeshFilter", {"mesh": "Cube"}), component("MeshRenderer", {"materials": ["DemoGround"]}),
             component("BoxCollider", {"center": [0, 0, 0], "size": [1, 1, 1]})]
    if baked:
        comps.append(component("NavMeshSource", {"shape": "box", "size": [1, 1, 1], "center": [0, 0, 0]}))
    return scene_object(name, [x, y - 0.05, z], None, [w, 0.1, d], components=comps)


def rect(centre, size, anchor=(0.5, 0.5)):
    ax, ay = anchor
    return component("RectTransform", {"anchorMin": [ax, ay], "anchorMax": [ax, ay], "pivot": [0.5, 0.5],
                                       "anchoredPosition": [centre[0] - ax * REF_W, centre[1] - ay * REF_H],
                                       "sizeDelta": list(size)})


def text(content, size, alignment="middle center", colour=(1, 1, 1, 1)):
    return component("Text", {"text": content, "fontSize": size, "alignment": alignment, "color": list(colour),
                              "raycastTarget": False})


def canvas(children):
    return scene_object("Canvas", layer="UI", children=children, components=[
        component("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                    "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}),
        component("Canvas", {"referenceResolution": [REF_W, REF_H], "matchWidthOrHeight": 1.0})])


def fps_text():
    """The frame-rate counters' "/Canvas/FPS", in the top-left corner."""
    return scene_object("FPS", layer="UI", components=[rect((110, REF_H - 30), (200, 40), (0, 1)),
                                                        text("", 24, "middle left")])


def button(name, caption, centre, target, method):
    """A canvas button that sends `method` to the object at `target` when clicked."""
    label = scene_object("Text", layer="UI", components=[
        component("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                    "anchoredPosition": [0, 0], "sizeDelta": [-6, -4]}),
        text(caption, 16, colour=(0.08, 0.08, 0.12, 1))])
    return scene_object(name, layer="UI", children=[label], components=[
        rect(centre, (150, 40), (1, 0)),
        component("Image", {"sprite": "", "color": [1, 0.95, 0.55, 1], "raycastTarget": True}),
        component("Button", {"interactable": True}),
        component("ClickMessage", {"target": target, "method": method})])


def solid(name, mesh, material, position, scale, rotation=None, components=(), children=None):
    return scene_object(name, position, rotation, scale, children=children, components=[
        component("MeshFilter", {"mesh": mesh}), component("MeshRenderer", {"materials": [material]})] +
        list(components))


# ---------------------------------------------------------------------------
# TestCharacter: the prototype character and the kiss pose
# ---------------------------------------------------------------------------

# (button, caption, method of `test`)
FACE_BUTTONS = [("Normal", "Normal", "NormalFace"), ("Angry", "Angry", "AngryFace"),
                ("Scared", "Scared", "ScaredFace"), ("Dead", "Dead", "DeadFace"), ("Joy", "Joy", "JoyFace"),
                ("Sad", "Sad", "SadFace"), ("Angry2", "Angry (bones)", "AngryFace2"),
                ("Dead2", "Dead (bones)", "DeadFace2"), ("Blink", "Blink", "Mabataki")]


def test_character():
    walker = scene_object("halfup_sailor", [-0.7, 0, 0], [0, 180, 0], template="Tavinel/f02_h_noRag", components=[
        component("NavMeshAgent", {"radius": 0.3, "height": 1.6}),
        component("test", {"SkinnedMesh": "./f02_h_Merged"})])
    kisser = scene_object("f02_h_tomoka", [0.7, 0, 0], [0, 180, 0], template="Tavinel/f02_h_noRag",
                          components=[component("test2", {"ragDrag": 1})])
    buttons = [button("Button" + name, caption, (REF_W - 90, REF_H - 40 - 46 * i), "/halfup_sailor", method)
               for i, (name, caption, method) in enumerate(FACE_BUTTONS)]
    return [
        camera("Camera", [0, 1.3, -3.2], [8, 0, 0]),
        sun(),
        floor("Ground", (0, 0, 0), (30, 30), baked=True),
        walker,
        kisser,
        canvas(buttons),
    ]


# ---------------------------------------------------------------------------
# TestFrameRate and TestLoad
# ---------------------------------------------------------------------------

def test_frame_rate():
    return [
        camera("Main Camera", [0, 1.5, -5], [10, 0, 0]),
        sun(),
        floor("Ground", (0, 0, 0), (20, 20)),
        solid("Block", "Cube", "DemoWalker", [0, 0.5, 0], [1, 1, 1]),
        canvas([fps_text()]),
        scene_object("FrameRate", components=[component("test0")]),
    ]


GHOST_SPOT = (-63, 0, 20)  # where the load test seats its ghosts


def test_load():
    x, y, z = GHOST_SPOT
    return [
        camera("Main Camera", [x, 2.2, z + 5.5], [15, 180, 0]),  # facing the seated crowd
        sun("Directional light"),
        floor("Ground", GHOST_SPOT, (24, 24)),
        canvas([fps_text()]),
        scene_object("LoadTest", components=[component("test3", {"speed": 5, "ragDrag": 1})]),
    ]


# ---------------------------------------------------------------------------
# TestBehaviours: the small engine-feature behaviours side by side
# ---------------------------------------------------------------------------

WHEEL_RADIUS = 0.38
# (collider, visible wheel, position on the chassis): front pair first
WHEELS = [("ColFL", "WheelFL", (-0.8, -0.2, 1.3)), ("ColFR", "WheelFR", (0.8, -0.2, 1.3)),
          ("ColBL", "WheelBL", (-0.8, -0.2, -1.3)), ("ColBR", "WheelBR", (0.8, -0.2, -1.3))]


def car(position):
    colliders = [scene_object(col, list(at), components=[
        component("WheelCollider", {"center": [0, 0, 0], "radius": WHEEL_RADIUS, "suspensionDistance": 0.3,
                                    "suspensionSpring": {"spring": 35000, "damper": 4500}})])
        for col, _, at in WHEELS]
    wheels = [solid(wheel, "Cylinder", "body/Boots", list(at), [2 * WHEEL_RADIUS, 0.12, 2 * WHEEL_RADIUS], [0, 0, 90])
              for _, wheel, at in WHEELS]
    body = solid("Body", "Cube", "body/JacketRed", [0, 0.15, 0], [1.5, 0.5, 3.4])
    path = lambda name: "./" + name
    return scene_object("Car", position, components=[
        component("Rigidbody", {"mass": 1000, "drag": 0.05, "angularDrag": 0.5, "useGravity": True,
                                "isKinematic": False}),
        component("BoxCollider", {"center": [0, 0.15, 0], "size": [1.5, 0.5, 3.4]}),
        component("CarController", {
            "WheelColForward": [path(c) for c, _, _ in WHEELS[:2]],
            "WheelColBack": [path(c) for c, _, _ in WHEELS[2:]],
            "wheelsMeshF": [path(w) for _, w, _ in WHEELS[:2]],
            "wheelsMeshB": [path(w) for _, w, _ in WHEELS[2:]],
            "wheelOffset": 0.1, "wheelRadius": WHEEL_RADIUS, "maxAngle": 40, "maxAccelerate": 130, "maxBrake": 50,
            "MassCenter": "./MassCenter"}),
    ], children=[body, scene_object("MassCenter", [0, -0.3, 0.1])] + colliders + wheels)


def marker(name, position, material):
    return solid(name, "Sphere", material, list(position), [0.3, 0.3, 0.3])


def test_behaviours():
    path_viewer = scene_object("PathViewer", [-8, 0, -8], components=[
        component("NavMeshAgent", {"radius": 0.3, "height": 1.6}),
        component("LineRenderer", {"positions": [], "useWorldSpace": True, "startWidth": 0.1, "endWidth": 0.1}),
        component("navtest")])
    return [
        camera("Main Camera", [0, 9, -18], [30, 0, 0]),
        sun(),
        floor("Ground", (0, 0, 0), (40, 40), baked=True),
        path_viewer,
        marker("GOAL", (8, 0.15, 8), "body/MarkWarn"),
        marker("NAV1", (-10, 0.15, -12), "body/MarkSmile"),
        marker("NAV2", (-9, 0.15, -12), "body/MarkSmile"),
        marker("NAV3", (-8, 0.15, -12), "body/MarkSmile"),
        car([6, 0.9, -6]),
        solid("BodySpinner", "Cube", "DemoWalker", [-4, 0.6, 0], [1.2, 0.2, 0.4], components=[
            component("Rigidbody", {"mass": 1, "useGravity": False, "isKinematic": True}),
            component("BoxCollider", {"center": [0, 0, 0], "size": [1, 1, 1]}),
            component("rotate")]),
        solid("FrameSpinner", "Cube", "DemoWalker", [-2, 1.2, 0], [1.0, 0.2, 0.2],
              components=[component("Rotate", {"speed": 5})]),
        scene_object("Spawner", [0, 0, 0], components=[component("Test", {"testObject": "bball"})]),
        scene_object("Ragdoll", [2, 0.1, 2], template="Tavinel/f02_h_rag", components=[
            component("RagdollTest", {"rb": "./PelvisRoot/Hips", "force": 60})]),
        scene_object("MeshSource", [4, 0, 2], template="Tavinel/m01_h_noRag"),
        scene_object("MeshSwap", [5.5, 0, 2], template="Tavinel/f02_h_noRag", components=[
            component("SkinnedMeshUpdater", {"original": "/MeshSource/m01_schoolwear_000_h"})]),
        solid("Walker", "Capsule", "DemoWalker", [-6, 1, 4], [0.6, 1, 0.6], components=[component("Player")]),
    ]


SCENES = {"TestCharacter": test_character, "TestFrameRate": test_frame_rate, "TestLoad": test_load,
          "TestBehaviours": test_behaviours}


def main():
    for name, build in SCENES.items():
        save_json(os.path.join(ASSETS, "scenes", name + ".json"), {"name": name, "objects": build()})
        print("wrote assets/scenes/%s.json" % name)


if __name__ == "__main__":
    main()
