#!/usr/bin/env python3
"""Writes the character bodies and their animation controllers.

Outputs (all committed):
  assets/templates/Tavinel/*.json   the carrier "npc", the fifteen body models
                                    in animated and ragdoll form, the player
                                    bodies, the guard "Sakura" and the maid
                                    "Naoko", the severed head "ZomOyaji_head",
                                    the club arm band "ArmBand" and the
                                    other players' figure "netGhost"
  assets/anim/humanoid.json         the controller of every non-player body
  assets/anim/player.json           the controller of the player's bodies
  assets/materials/body/*.json      the colours the bodies are drawn in
  assets/meshes/body/*.json         the skirt and arm-band meshes

Rerun after editing the tables below (standard library only, deterministic):
  python3 tools/gen_bodies.py

Bodies. Three skeletons share one set of proportions: "Hips" (students,
staff, the bad boy and the player's school bodies), "Root_M" (guard, maid,
zombie girl and the player's maid and guard bodies) and "joint_HipMaster"
(shrine maiden and the old zombie). Every bone rests unrotated, so its axes
are the body's: x to the body's right, y up, z forward; limbs hang straight
down from their joints and each bone sits at the joint it turns about.
Figures are drawn from primitive shapes on children named "Shape_..." (never
a name the game looks up); hair comes from the look at run time except on
the three bodies whose look is fixed (shrine maiden, zombie girl, zombie).

Physics. Animated bodies carry a kinematic rigid body and a trigger collider
on every bone the ragdoll switch and the damage code name; ragdoll models
carry free bodies, solid colliders and character joints between the bones,
plus a body on the model's top object held to the hips by a fixed joint (the
carrier's joint takes hold of it). Bodies switched in place (the player's,
the guard's, the maid's) carry both: kinematic bones with their joints.

Controllers. The player's swings play on the weapon layer (layer 3, where
the player's hitboxes read them) and everybody else's on the base layer
(where theirs are read); a trigger is spent by the first layer that takes
it, so the two cannot share one controller.
"""
import math
import os

from scene_data import ASSETS, component, cross, quat_euler, quat_inverse, rotate, save_json, scene_object

# ---------------------------------------------------------------------------
# Colours (linear RGBA), written as materials "body/<name>"
# ---------------------------------------------------------------------------

COLOURS = {
    "Skin": (1.0, 0.84, 0.72, 1),
    "SkinPale": (0.86, 0.9, 0.88, 1),
    "SkinZombie": (0.55, 0.66, 0.48, 1),
    "EyeBrown": (0.3, 0.17, 0.08, 1),
    "EyeBlack": (0.06, 0.05, 0.05, 1),
    "EyeRed": (0.85, 0.05, 0.05, 1),
    "Brow": (0.2, 0.13, 0.08, 1),
    "Mouth": (0.85, 0.4, 0.42, 1),
    "SailorWhite": (0.95, 0.95, 0.97, 1),
    "SailorNavy": (0.1, 0.14, 0.38, 1),
    "RibbonRed": (0.85, 0.08, 0.12, 1),
    "BlazerGreen": (0.12, 0.3, 0.2, 1),
    "SkirtTartan": (0.6, 0.15, 0.18, 1),
    "RibbonYellow": (0.95, 0.8, 0.15, 1),
    "SockWhite": (0.93, 0.93, 0.93, 1),
    "SockNavy": (0.1, 0.1, 0.25, 1),
    "ShoeBrown": (0.35, 0.2, 0.1, 1),
    "ShoeBlack": (0.07, 0.07, 0.07, 1),
    "ShoeWhite": (0.9, 0.9, 0.88, 1),
    "Gakuran": (0.08, 0.08, 0.12, 1),
    "ButtonGold": (0.95, 0.75, 0.2, 1),
    "ShirtWhite": (0.97, 0.97, 0.97, 1),
    "JacketRed": (0.7, 0.08, 0.08, 1),
    "Jeans": (0.2, 0.3, 0.55, 1),
    "MikoWhite": (0.98, 0.98, 0.98, 1),
    "MikoRed": (0.82, 0.06, 0.1, 1),
    "HairBlack": (0.06, 0.05, 0.07, 1),
    "HairGrey": (0.62, 0.62, 0.6, 1),
    "ZombieShirt": (0.6, 0.66, 0.7, 1),
    "ZombieTrousers": (0.38, 0.28, 0.18, 1),
    "DressWhite": (0.9, 0.9, 0.86, 1),
    "Blood": (0.6, 0.02, 0.02, 1),
    "PoliceBlue": (0.1, 0.16, 0.32, 1),
    "BadgeGold": (0.95, 0.8, 0.25, 1),
    "Boots": (0.05, 0.05, 0.05, 1),
    "MaidBlack": (0.08, 0.08, 0.1, 1),
    "MaidBlue": (0.16, 0.28, 0.7, 1),
    "Apron": (1.0, 1.0, 1.0, 1),
    "GunMetal": (0.18, 0.19, 0.2, 1),
    "Pen": (0.1, 0.2, 0.8, 1),
    "Chalk": (1.0, 1.0, 0.96, 1),
    "Balloon": (1.0, 1.0, 1.0, 1),
    "MarkSmile": (1.0, 0.85, 0.1, 1),
    "MarkTear": (0.3, 0.6, 1.0, 1),
    "MarkWarn": (1.0, 0.15, 0.1, 1),
    "Heart": (1.0, 0.4, 0.6, 1),
    "ArmBand": (0.95, 0.95, 0.95, 1),
}


def mat(name):
    assert name in COLOURS, name
    return "body/" + name


# ---------------------------------------------------------------------------
# Scene data (format: engine/scene/loader.h). Bodies keep their numbers as
# floats and list every object's position, components and children.
# ---------------------------------------------------------------------------

def rnd(v):
    if isinstance(v, (list, tuple)):
        return [rnd(c) for c in v]
    r = round(v, 4)
    return 0.0 if r == 0 else r


def comp(kind, fields=None, enabled=None):
    return component(kind, fields or {}, enabled)


def node(name, pos=(0, 0, 0), rot=None, scale=None, components=None, children=None, layer=None):
    turned = rot is not None and any(abs(r) > 1e-9 for r in rot)
    return scene_object(name, rnd(pos), rnd(rot) if turned else None, rnd(scale) if scale is not None else None,
                        components, children, layer=layer, empty_lists=True)


def shape(name, mesh, colour, pos, scale, rot=None, role=None):
    """`role` marks what the costume code paints the shape with (FigureShape):
    "cloth" the costume, "skin" the face material, "eye" its eye colour; None
    keeps the shape's own colour (shoes, buttons, ribbons, props)."""
    assert name.startswith("Shape_"), name
    components = [comp("MeshFilter", {"mesh": mesh}), comp("MeshRenderer", {"materials": [mat(colour)]})]
    if role:
        assert role in ("cloth", "skin", "eye"), role
        components.append(comp("FigureShape", {"role": role}))
    return node(name, pos, rot, scale, components)


def capsule_y(name, colour, length, thickness, pos=None, role=None):
    """A limb capsule hanging from the joint: `length` metres down, caps included."""
    centre = pos if pos is not None else (0, -length / 2, 0)
    return shape(name, "Capsule", colour, centre, (thickness, max(length, thickness) / 2, thickness), role=role)


# ---------------------------------------------------------------------------
# Skeletons
# ---------------------------------------------------------------------------

ROLES = ["hips", "spine", "neck", "head",
         "lUpLeg", "lLeg", "lFoot", "rUpLeg", "rLeg", "rFoot",
         "lArm", "lForeArm", "lHand", "rArm", "rForeArm", "rHand"]

# Child roles of each role, in sibling order. The neck comes before the arms
# so that the head is found before anything a hand holds, and the spine before
# the legs so that the torso is found before anything worn lower down.
CHILDREN = {
    "hips": ["spine", "lUpLeg", "rUpLeg"],
    "spine": ["neck", "lArm", "rArm"],
    "neck": ["head"],
    "lUpLeg": ["lLeg"], "lLeg": ["lFoot"],
    "rUpLeg": ["rLeg"], "rLeg": ["rFoot"],
    "lArm": ["lForeArm"], "lForeArm": ["lHand"],
    "rArm": ["rForeArm"], "rForeArm": ["rHand"],
}

LAYOUT_NAMES = {
    "Hips": {
        "hips": "Hips", "spine": "Spine", "neck": "Neck", "head": "Head",
        "lUpLeg": "LeftUpLeg", "lLeg": "LeftLeg", "lFoot": "LeftFoot",
        "rUpLeg": "RightUpLeg", "rLeg": "RightLeg", "rFoot": "RightFoot",
        "lArm": "LeftArm", "lForeArm": "LeftForeArm", "lHand": "LeftHand",
        "rArm": "RightArm", "rForeArm": "RightForeArm", "rHand": "RightHand",
    },
    "Root_M": {
        "hips": "Root_M", "spine": "Spine1_M", "neck": "Neck_M", "head": "Head_M",
        "lUpLeg": "Hip_L", "lLeg": "Knee_L", "lFoot": "Ankle_L",
        "rUpLeg": "Hip_R", "rLeg": "Knee_R", "rFoot": "Ankle_R",
        "lArm": "Shoulder_L", "lForeArm": "Elbow_L", "lHand": "Wrist_L",
        "rArm": "Shoulder_R", "rForeArm": "Elbow_R", "rHand": "Wrist_R",
    },
    "joint_HipMaster": {
        "hips": "joint_HipMaster", "spine": "joint_Torso", "neck": "joint_Neck", "head": "joint_Head",
        "lUpLeg": "joint_LeftHip", "lLeg": "joint_LeftKnee", "lFoot": "joint_LeftFoot",
        "rUpLeg": "joint_RightHip", "rLeg": "joint_RightKnee", "rFoot": "joint_RightFoot",
        "lArm": "joint_LeftArm", "lForeArm": "joint_LeftElbow", "lHand": "LeftHand",
        "rArm": "joint_RightArm", "rForeArm": "joint_RightElbow", "rHand": "RightHand",
    },
}

# The animator's bone map field names by role.
BONE_MAP_FIELDS = {
    "hips": "hips", "spine": "spine", "neck": "neck", "head": "head",
    "lUpLeg": "leftUpperLeg", "lLeg": "leftLowerLeg", "lFoot": "leftFoot",
    "rUpLeg": "rightUpperLeg", "rLeg": "rightLowerLeg", "rFoot": "rightFoot",
    "lArm": "leftUpperArm", "lForeArm": "leftLowerArm", "lHand": "leftHand",
    "rArm": "rightUpperArm", "rForeArm": "rightLowerArm", "rHand": "rightHand",
}

# Bones with a body and a collider, by layout: the ones the ragdoll switch
# and the damage code name. Necks and hands have none; the "Root_M" ankles
# are not switched, so the kick box on Ankle_R rides on the knee's body.
PHYSICS_ROLES = {
    "Hips": ["hips", "spine", "head", "lUpLeg", "lLeg", "lFoot", "rUpLeg", "rLeg", "rFoot",
             "lArm", "lForeArm", "rArm", "rForeArm"],
    "Root_M": ["hips", "spine", "head", "lUpLeg", "lLeg", "rUpLeg", "rLeg",
               "lArm", "lForeArm", "rArm", "rForeArm"],
    "joint_HipMaster": ["hips", "spine", "head", "lUpLeg", "lLeg", "lFoot", "rUpLeg", "rLeg", "rFoot",
                        "lArm", "lForeArm", "rArm", "rForeArm"],
}

MASSES = {"hips": 12, "spine": 12, "head": 5, "lUpLeg": 7, "rUpLeg": 7, "lLeg": 4, "rLeg": 4,
          "lFoot": 1, "rFoot": 1, "lArm": 2.5, "rArm": 2.5, "lForeArm": 1.5, "rForeArm": 1.5}

# Character joint limits (degrees): twist about the bone's x axis (the axis
# limbs bend about), swings about z and y.
JOINT_LIMITS = {
    "spine": (-20, 30, 20, 20), "head": (-40, 40, 30, 30),
    "lUpLeg": (-100, 30, 30, 20), "rUpLeg": (-100, 30, 30, 20),
    "lLeg": (-5, 130, 5, 5), "rLeg": (-5, 130, 5, 5),
    "lFoot": (-30, 40, 10, 10), "rFoot": (-30, 40, 10, 10),
    "lArm": (-120, 60, 80, 60), "rArm": (-120, 60, 80, 60),
    "lForeArm": (-130, 5, 10, 10), "rForeArm": (-130, 5, 10, 10),
}


class Build:
    """Body proportions in metres."""

    def __init__(self, hip, thigh, shin, spine, torso, neck, shoulder_x, shoulder_y, upper, fore,
                 head, leg_x, waist, chest, limb):
        self.hip, self.thigh, self.shin, self.spine, self.torso, self.neck = hip, thigh, shin, spine, torso, neck
        self.shoulder_x, self.shoulder_y, self.upper, self.fore, self.head = shoulder_x, shoulder_y, upper, fore, head
        self.leg_x, self.waist, self.chest, self.limb = leg_x, waist, chest, limb

    def offset(self, role):
        side = -1 if role.startswith("l") else 1
        return {
            "hips": (0, self.hip, 0),
            "spine": (0, self.spine, 0),
            "neck": (0, self.torso, 0),
            "head": (0, self.neck, 0),
            "UpLeg": (side * self.leg_x, -0.04, 0),
            "Leg": (0, -self.thigh, 0),
            "Foot": (0, -self.shin, 0),
            "Arm": (side * self.shoulder_x, self.shoulder_y, 0),
            "ForeArm": (0, -self.upper, 0),
            "Hand": (0, -self.fore, 0),
        }[role if role in ("hips", "spine", "neck", "head") else role[1:]]


GIRL = Build(hip=0.84, thigh=0.37, shin=0.36, spine=0.10, torso=0.34, neck=0.07, shoulder_x=0.17,
             shoulder_y=0.30, upper=0.25, fore=0.22, head=0.105, leg_x=0.085, waist=0.24, chest=0.29, limb=1.0)
TALL_GIRL = Build(hip=0.87, thigh=0.385, shin=0.375, spine=0.10, torso=0.35, neck=0.075, shoulder_x=0.17,
                  shoulder_y=0.31, upper=0.26, fore=0.23, head=0.105, leg_x=0.085, waist=0.23, chest=0.28,
                  limb=0.95)
BOY = Build(hip=0.92, thigh=0.41, shin=0.40, spine=0.11, torso=0.37, neck=0.075, shoulder_x=0.195,
            shoulder_y=0.33, upper=0.28, fore=0.25, head=0.11, leg_x=0.095, waist=0.28, chest=0.34, limb=1.15)
OLD_MAN = Build(hip=0.90, thigh=0.40, shin=0.39, spine=0.11, torso=0.36, neck=0.07, shoulder_x=0.19,
                shoulder_y=0.32, upper=0.28, fore=0.25, head=0.115, leg_x=0.095, waist=0.33, chest=0.35,
                limb=1.15)


def collider_for(role, b, trigger, shin_to_sole=False):
    """The bone collider of `role` in the bone's frame; `shin_to_sole` runs the
    shin's capsule on over the foot, for skeletons whose feet have none."""
    if role == "hips":
        return comp("BoxCollider", {"isTrigger": trigger, "center": [0, 0, 0],
                                    "size": rnd([b.waist + 0.02, 0.18, 0.18])})
    if role == "spine":
        return comp("BoxCollider", {"isTrigger": trigger, "center": rnd([0, b.torso / 2, 0]),
                                    "size": rnd([b.waist + 0.02, b.torso, 0.17])})
    if role == "head":
        return comp("SphereCollider", {"isTrigger": trigger, "center": rnd([0, b.head * 0.95, 0.01]),
                                       "radius": rnd(b.head)})
    part = role[1:]
    if part == "Foot":
        return foot_collider(trigger)
    length = {"UpLeg": b.thigh, "Leg": b.shin, "Arm": b.upper, "ForeArm": b.fore}[part]
    radius = {"UpLeg": 0.065, "Leg": 0.055, "Arm": 0.045, "ForeArm": 0.04}[part] * b.limb
    height = length
    if part == "Leg" and shin_to_sole:
        height = length + 0.07
    return comp("CapsuleCollider", {"isTrigger": trigger, "center": rnd([0, -height / 2, 0]),
                                    "radius": rnd(radius), "height": rnd(height), "direction": 1})


def foot_collider(trigger):
    return comp("CapsuleCollider", {"isTrigger": trigger, "center": [0, -0.03, 0.05], "radius": 0.045,
                                    "height": 0.24, "direction": 2})


# ---------------------------------------------------------------------------
# Looks: which colours go where on a figure
# ---------------------------------------------------------------------------

class Look:
    def __init__(self, skin="Skin", eyes="EyeBrown", top="SailorWhite", sleeves=None, forearms=None,
                 bottom="SailorNavy", skirt=None, thighs=None, shins="SockNavy", shoes="ShoeBrown",
                 extras=None):
        self.skin, self.eyes, self.top = skin, eyes, top
        self.sleeves = sleeves or top
        self.forearms = forearms or self.sleeves
        self.bottom = bottom
        self.skirt = skirt            # (bottom radius x, length, bottom radius z) or None for trousers
        self.thighs = thighs or (skin if skirt else bottom)
        self.shins = shins
        self.shoes = shoes
        self.extras = extras or {}    # role -> list of extra shapes


SKIRT = (0.25, 0.30, 0.21)
LONG_DRESS = (0.27, 0.46, 0.23)
HAKAMA = (0.3, 0.74, 0.26)


def sailor_extras(b):
    return {"spine": [
        shape("Shape_collar", "Cube", "SailorNavy", (0, b.torso - 0.05, -0.06), (b.chest - 0.02, 0.05, 0.12)),
        shape("Shape_ribbon", "Sphere", "RibbonRed", (0, b.torso - 0.08, 0.095), (0.08, 0.05, 0.03)),
    ]}


def blazer_extras(b):
    return {"spine": [
        shape("Shape_shirt_front", "Cube", "ShirtWhite", (0, b.torso - 0.08, 0.085), (0.08, 0.12, 0.02)),
        shape("Shape_ribbon", "Sphere", "RibbonYellow", (0, b.torso - 0.07, 0.1), (0.08, 0.05, 0.03)),
    ]}


def gakuran_extras(b):
    buttons = [shape("Shape_button%d" % i, "Sphere", "ButtonGold", (0, b.torso - 0.08 - 0.08 * i, 0.1),
                     (0.025, 0.025, 0.02)) for i in range(1, 4)]
    collar = shape("Shape_collar", "Cylinder", "Gakuran", (0, b.torso - 0.01, 0), (0.13, 0.03, 0.13))
    return {"spine": [collar] + buttons}


def furyo_extras(b):
    return {"spine": [
        shape("Shape_shirt_front", "Cube", "ShirtWhite", (0, b.torso * 0.55, 0.09), (0.12, b.torso * 0.8, 0.02)),
    ]}


def police_extras(b):
    return {
        "spine": [shape("Shape_badge", "Sphere", "BadgeGold", (-0.07, b.torso - 0.1, 0.095), (0.04, 0.04, 0.02)),
                  shape("Shape_belt", "Cylinder", "Boots", (0, 0.01, 0), (b.waist + 0.02, 0.02, 0.18))],
    }


def maid_extras(b):
    return {
        "hips": [shape("Shape_apron", "Cube", "Apron", (0, -0.14, 0.18), (0.22, 0.3, 0.015), (-18, 0, 0))],
        "spine": [shape("Shape_apron_bib", "Cube", "Apron", (0, 0.2, 0.095), (0.16, 0.2, 0.015)),
                  shape("Shape_collar", "Cube", "Apron", (0, b.torso - 0.02, 0.02), (0.14, 0.03, 0.12))],
        "lForeArm": [shape("Shape_cuff", "Cylinder", "Apron", (0, -b.fore + 0.03, 0), (0.085, 0.02, 0.085))],
        "rForeArm": [shape("Shape_cuff", "Cylinder", "Apron", (0, -b.fore + 0.03, 0), (0.085, 0.02, 0.085))],
    }


def miko_extras(b):
    bow = [shape("Shape_bow_left", "Cube", "MikoRed", (-0.08, b.head * 1.55, -0.1), (0.13, 0.1, 0.03), (0, 0, 20)),
           shape("Shape_bow_right", "Cube", "MikoRed", (0.08, b.head * 1.55, -0.1), (0.13, 0.1, 0.03), (0, 0, -20)),
           shape("Shape_bow_knot", "Sphere", "MikoRed", (0, b.head * 1.5, -0.1), (0.05, 0.05, 0.04))]
    return {
        "head": fixed_hair(b, "HairBlack", long=True) + bow,
        "lArm": [shape("Shape_sleeve", "Capsule", "MikoWhite", (0, -b.upper * 0.6, 0), (0.16, b.upper * 0.55, 0.16))],
        "rArm": [shape("Shape_sleeve", "Capsule", "MikoWhite", (0, -b.upper * 0.6, 0), (0.16, b.upper * 0.55, 0.16))],
    }


def fixed_hair(b, colour, long):
    """Hair for the bodies whose look is never redrawn."""
    r = b.head
    shapes = [shape("Shape_hair_cap", "Sphere", colour, (0, r * 1.15, -r * 0.28), (2.05 * r, 2.0 * r, 1.9 * r))]
    if long:
        shapes.append(shape("Shape_hair_back", "Cube", colour, (0, r * 0.1, -r * 0.75), (1.9 * r, 3.2 * r, 0.5 * r)))
    return shapes


def zombie_hair(b):
    r = b.head
    return [shape("Shape_fringe_back", "Sphere", "HairGrey", (0, r * 1.05, -r * 0.4), (2.0 * r, 1.1 * r, 1.5 * r)),
            shape("Shape_brow_ridge", "Cube", "SkinZombie", (0, r * 1.25, r * 0.85), (1.4 * r, 0.2 * r, 0.25 * r))]


def stain(name, pos, size):
    return shape(name, "Sphere", "Blood", pos, (size, size, size * 0.4))


def zgirl_extras(b):
    return {
        "head": fixed_hair(b, "HairBlack", long=True),
        "spine": [stain("Shape_stain1", (0.06, 0.2, 0.1), 0.07), stain("Shape_stain2", (-0.08, 0.08, 0.09), 0.05)],
        "hips": [stain("Shape_stain3", (0.1, -0.2, 0.2), 0.06)],
    }


def zombie_extras(b):
    return {
        "spine": [stain("Shape_stain1", (-0.05, 0.25, 0.1), 0.06),
                  shape("Shape_torn_shirt", "Cube", "SkinZombie", (0.06, 0.1, 0.1), (0.08, 0.1, 0.01), (0, 0, 25))],
    }


LOOKS = {
    # female model 0: sailor uniform
    "f02": lambda b: Look(top="SailorWhite", sleeves="SailorWhite", bottom="SailorNavy", skirt=SKIRT,
                          shins="SockNavy", shoes="ShoeBrown", extras=sailor_extras(b)),
    # female model 1: green blazer, tartan skirt
    "f05": lambda b: Look(top="BlazerGreen", bottom="SkirtTartan", skirt=SKIRT, shins="SockWhite",
                          shoes="ShoeBlack", eyes="EyeBlack", extras=blazer_extras(b)),
    # boys: black high-collar uniform
    "m01": lambda b: Look(top="Gakuran", bottom="Gakuran", shins="Gakuran", shoes="ShoeBlack", eyes="EyeBlack",
                          extras=gakuran_extras(b)),
    # the bad boy: red jacket, jeans, white trainers
    "furyo": lambda b: Look(top="JacketRed", forearms="Skin", bottom="Jeans", shins="Jeans", shoes="ShoeWhite",
                            eyes="EyeBlack", extras=furyo_extras(b)),
    # guard: police blue, trousers, boots
    "police": lambda b: Look(top="PoliceBlue", bottom="PoliceBlue", shins="Boots", shoes="Boots",
                             eyes="EyeBlack", extras=police_extras(b)),
    # maids: black dress with apron; the player's maid in blue
    "maid": lambda b: Look(top="MaidBlack", forearms="MaidBlack", bottom="MaidBlack", skirt=LONG_DRESS,
                           shins="SockWhite", shoes="ShoeBlack", extras=maid_extras(b)),
    "maid_blue": lambda b: Look(top="MaidBlue", bottom="MaidBlue", skirt=LONG_DRESS, shins="SockWhite",
                                shoes="ShoeBlack", extras=maid_extras(b)),
    # shrine maiden: white kimono, red hakama, black hair with a red bow
    "miko": lambda b: Look(top="MikoWhite", bottom="MikoRed", skirt=HAKAMA, shins="MikoRed", shoes="ShoeWhite",
                           eyes="EyeBrown", extras=miko_extras(b)),
    # zombie girl: pale, long black hair, stained white dress
    "zgirl": lambda b: Look(skin="SkinPale", eyes="EyeRed", top="DressWhite", forearms="SkinPale",
                            bottom="DressWhite", skirt=LONG_DRESS, shins="SkinPale", shoes="ShoeBlack",
                            extras=zgirl_extras(b)),
    # the old zombie: green skin, grey fringe, torn shirt, brown trousers
    "zombie": lambda b: Look(skin="SkinZombie", eyes="EyeRed", top="ZombieShirt", forearms="SkinZombie",
                             bottom="ZombieTrousers", shins="ZombieTrousers", shoes="ShoeBlack",
                             extras=zombie_extras(b)),
}


def figure_shapes(role, b, look, face=True, solid_skirt=True):
    """The shapes drawn on one bone; `face` draws eyes and mouth on the head (bodies without face bones);
    `solid_skirt` False leaves the skirt to the swinging panels (skirt_panels)."""
    def part(colour):
        return "skin" if colour == look.skin else "cloth"

    s = []
    if role == "hips":
        s.append(shape("Shape_pelvis", "Capsule", look.bottom, (0, -0.01, 0), (b.waist + 0.03, 0.1, 0.19),
                       role=part(look.bottom)))
        if look.skirt and solid_skirt:
            rx, length, rz = look.skirt
            s.append(shape("Shape_skirt", "body/Skirt", look.bottom, (0, 0.07, 0), (rx, length, rz),
                           role=part(look.bottom)))
    elif role == "spine":
        s.append(shape("Shape_waist", "Capsule", look.top, (0, 0.09, 0), (b.waist, 0.11, 0.16), role=part(look.top)))
        s.append(shape("Shape_chest", "Capsule", look.top, (0, b.torso * 0.62, 0), (b.chest, b.torso * 0.4, 0.19),
                       role=part(look.top)))
        s.append(shape("Shape_shoulders", "Capsule", look.sleeves, (0, b.shoulder_y - 0.01, 0),
                       (0.1, b.shoulder_x + 0.05, 0.1), (0, 0, 90), role=part(look.sleeves)))
    elif role == "neck":
        s.append(shape("Shape_throat", "Cylinder", look.skin, (0, 0.04, 0), (0.075, 0.045, 0.075), role="skin"))
    elif role == "head":
        r = b.head
        s.append(shape("Shape_face", "Sphere", look.skin, (0, r * 0.95, 0.005), (1.9 * r, 2.05 * r, 2.0 * r),
                       role="skin"))
        if face:
            for side, tag in ((-1, "left"), (1, "right")):
                s.append(shape("Shape_eye_" + tag, "Sphere", look.eyes, (side * 0.38 * r, r * 1.0, r * 0.86),
                               (0.3 * r, 0.38 * r, 0.15 * r), role="eye"))
            s.append(shape("Shape_mouth", "Cube", "Mouth", (0, r * 0.5, r * 0.88), (0.3 * r, 0.07 * r, 0.08 * r)))
    elif role.endswith("UpLeg"):
        s.append(capsule_y("Shape_thigh", look.thighs, b.thigh + 0.06, 0.13 * b.limb, role=part(look.thighs)))
    elif role.endswith("Leg"):
        s.append(capsule_y("Shape_shin", look.shins, b.shin + 0.04, 0.1 * b.limb, role=part(look.shins)))
    elif role.endswith("Foot"):
        s.append(shape("Shape_shoe", "Cube", look.shoes, (0, -0.035, 0.05), (0.09 * b.limb, 0.07, 0.22)))
    elif role.endswith("ForeArm"):
        s.append(capsule_y("Shape_forearm", look.forearms, b.fore + 0.02, 0.08 * b.limb, role=part(look.forearms)))
    elif role.endswith("Arm"):
        s.append(capsule_y("Shape_upperarm", look.sleeves, b.upper + 0.04, 0.09 * b.limb, role=part(look.sleeves)))
    elif role.endswith("Hand"):
        s.append(shape("Shape_palm", "Sphere", look.skin, (0, -0.05, 0), (0.07, 0.1, 0.05), role="skin"))
    return s + look.extras.get(role, [])


def face_bones(b, look):
    """The face bones of the "Hips" bodies (expressions move them)."""
    r = b.head
    bones = []
    for side, tag in ((-1, "Left"), (1, "Right")):
        bones.append(node("eye_" + tag, (side * 0.38 * r, r * 1.0, r * 0.86), children=[
            shape("Shape_iris", "Sphere", look.eyes, (0, 0, 0), (0.3 * r, 0.38 * r, 0.15 * r), role="eye")]))
    for side, tag in ((-1, "Left"), (1, "Right")):
        bones.append(node("eyebrow_b_" + tag, (side * 0.38 * r, r * 1.3, r * 0.84), children=[
            shape("Shape_brow", "Cube", "Brow", (0, 0, 0), (0.4 * r, 0.07 * r, 0.08 * r))]))
    bones.append(node("jaw", (0, r * 0.5, r * 0.88), children=[
        shape("Shape_lips", "Cube", "Mouth", (0, 0, 0), (0.3 * r, 0.07 * r, 0.08 * r))]))
    return bones


def hand_props():
    """The pen and chalk held in lessons (the binding hides them at once)."""
    return [
        node("writing_implements01_pen", (0.01, -0.07, 0.03), (90, 0, 0), children=[
            shape("Shape_pen", "Cylinder", "Pen", (0, 0, 0), (0.012, 0.06, 0.012))]),
        node("chalk01_white", (-0.01, -0.07, 0.03), (90, 0, 0), children=[
            shape("Shape_chalk", "Cylinder", "Chalk", (0, 0, 0), (0.015, 0.03, 0.015))]),
    ]


def guard_gun():
    return node("M4_Rifile2", (0, -0.07, 0.02), children=[
        shape("Shape_gun_body", "Cube", "GunMetal", (0, 0, 0.12), (0.05, 0.08, 0.5)),
        shape("Shape_gun_grip", "Cube", "GunMetal", (0, -0.06, 0.0), (0.035, 0.1, 0.05)),
        node("gunFire", (0, 0.01, 0.39)),
    ])


# Shrine-maiden springs: the bone names of the spring setup (chains hang down
# along -y) and the strands they carry.
MIKO_HAIR_CHAINS = [
    # name, root on the head (in head radii), links, link length (m)
    ("58.joint_FrontHair1", (-0.8, 1.25, 0.55), 2, 0.07),
    ("59.joint_FrontHair1", (-0.35, 1.75, 0.75), 1, 0.03),
    ("59.joint_FrontHair3", (0.35, 1.75, 0.75), 1, 0.03),
    ("60.joint_FrontHair2", (-0.9, 1.0, 0.3), 3, 0.1),
    ("61.joint_FrontHair3", (0.9, 1.0, 0.3), 3, 0.1),
    ("88.joint_BackHair1", (-0.4, 0.9, -0.8), 3, 0.12),
    ("98.joint_BackHair1", (0.4, 0.9, -0.8), 3, 0.12),
]


def spring_chain(name, at, links, length, colour, thickness):
    """A chain of `links` bones below `name`, each `length` down from the last, ending in a tip."""
    tip = node(name + "_tip", (0, -length, 0))
    chain = tip
    for i in range(links, 1, -1):
        chain = node("%s_%d" % (name, i), (0, -length, 0), children=[
            chain, capsule_y("Shape_strand", colour, length + 0.02, thickness)])
    # The next link comes first: the spring builder follows first children.
    return node(name, at, children=[chain, capsule_y("Shape_strand", colour, length + 0.02, thickness)])


# Skirt springs: the animated and in-place forms of a skirted look hang their
# skirt as panels on two-link chains that swing near the player
# (SpringBoneChains, gated by SpringManager); the ragdoll models keep the
# solid skirt.
SKIRT_PANELS = 6
SKIRT_TOP = 0.55  # the top ring's share of the hem, as the solid skirt's mesh
SKIRT_SPRING = {"stiffness": 60, "drag": 6, "gravity": [0, -9.81, 0], "tipRadius": 0.02}


def skirt_swings(rig):
    return bool(rig.look.skirt) and rig.form in ("animated", "inplace")


def skirt_panel_name(i):
    return "Skirt_%d" % i


def skirt_panels(rig):
    """The panels round the hips: each a bone at the waist with one link below it and a tip at the hem."""
    rx, length, rz = rig.look.skirt
    width = 2 * math.pi * (1 + SKIRT_TOP) / 2 * (rx + rz) / 2 / SKIRT_PANELS * 1.15
    panels = []
    for i in range(SKIRT_PANELS):
        a = 2 * math.pi * i / SKIRT_PANELS
        hem = (rx * math.sin(a), -length, rz * math.cos(a))
        top = (SKIRT_TOP * hem[0], 0.07, SKIRT_TOP * hem[2])
        out = (hem[0] - top[0], hem[2] - top[2])
        link = math.sqrt(out[0] ** 2 + out[1] ** 2 + length ** 2) / 2
        yaw = math.degrees(math.atan2(out[0], out[1]))
        tilt = math.degrees(math.atan2(math.hypot(*out), length))
        name = skirt_panel_name(i)
        cloth = shape("Shape_skirt", "Cube", rig.look.bottom, (0, -link / 2, 0), (width, link, 0.012),
                      role="skin" if rig.look.bottom == rig.look.skin else "cloth")
        lower = node(name + "_2", (0, -link, 0), children=[node(name + "_tip", (0, -link, 0)), cloth])
        panels.append(node(name, top, (-tilt, yaw, 0), children=[lower, dict(cloth)]))
    return panels


def skirt_spring_components(rig):
    """The chains of the panels, kept off the thighs, and the gate that lets them swing near the player."""
    b = rig.b
    thighs = [{"bone": rig.name(r), "offset": rnd([0, -b.thigh / 2, 0]), "radius": rnd(0.075 * b.limb),
               "height": rnd(b.thigh + 0.1)} for r in ("lUpLeg", "rUpLeg")]
    chains = [dict(SKIRT_SPRING, root=skirt_panel_name(i)) for i in range(SKIRT_PANELS)]
    return [comp("SpringBoneChains", {"chains": chains, "colliders": thighs, "rate": 60,
                                      "constantForce": [0, 0, 0], "windScale": 1}),
            comp("SpringManager")]


class Rig:
    """One body's skeleton: layout, proportions, look and form."""

    def __init__(self, layout, build, look, form, names=None, headless=False, kick_child=False):
        self.layout, self.b, self.look, self.form = layout, build, look, form
        self.names = dict(LAYOUT_NAMES[layout])
        self.names.update(names or {})
        self.headless = headless
        self.kick_child = kick_child
        self.extra_children = {}  # role -> extra child objects (bones, props)

    def name(self, role):
        return self.names[role]

    def physics(self, role, path_of):
        """Body, collider and joint of one bone for this form."""
        if role not in PHYSICS_ROLES[self.layout] or self.form == "none":
            return []
        kinematic = self.form in ("animated", "inplace")
        out = [comp("Rigidbody", {"mass": MASSES[role], "drag": 0.5, "angularDrag": 0.5,
                                  "useGravity": True, "isKinematic": kinematic}),
               collider_for(role, self.b, trigger=kinematic,
                            shin_to_sole="lFoot" not in PHYSICS_ROLES[self.layout])]
        if self.form in ("ragdoll", "inplace") and role != "hips":
            parent = self.physics_parent(role)
            low, high, swing1, swing2 = JOINT_LIMITS[role]
            out.append(comp("CharacterJoint", {
                "connectedBody": path_of[parent], "anchor": [0, 0, 0], "axis": [1, 0, 0], "swingAxis": [0, 0, 1],
                "lowTwistLimit": low, "highTwistLimit": high, "swing1Limit": swing1, "swing2Limit": swing2}))
        return out

    def physics_parent(self, role):
        parent = {c: p for p, cs in CHILDREN.items() for c in cs}
        r = parent[role]
        while r not in PHYSICS_ROLES[self.layout]:
            r = parent[r]
        return r

    def kick(self, role):
        """The kick hitbox: the melee `attack` box on the right foot."""
        if role != "rFoot":
            return [], []
        if self.layout == "Hips":
            return [comp("attack")], []
        hitbox = [foot_collider(trigger=True), comp("attack")]
        if self.kick_child:
            return [], [node("RightFoot", components=hitbox)]
        return hitbox, []

    def bone(self, role, path, path_of):
        name = self.name(role)
        own_path = path + "/" + name if path else name
        path_of[role] = "./" + own_path
        comps = self.physics(role, path_of)
        kick_comps, kick_children = self.kick(role)
        comps += kick_comps
        children = []
        for child in CHILDREN.get(role, []):
            if child == "head" and self.headless:
                continue
            children.append(self.bone(child, own_path, path_of))
        if role == "head" and self.layout == "Hips":
            children += face_bones(self.b, self.look)
        children += kick_children
        children += self.extra_children.get(role, [])
        if role == "hips" and skirt_swings(self):
            children += skirt_panels(self)
        children += figure_shapes(role, self.b, self.look, face=self.layout != "Hips",
                                  solid_skirt=not skirt_swings(self))
        if role == "neck" and self.headless:
            children.append(shape("Shape_stump", "Cylinder", "Blood", (0, 0.05, 0), (0.08, 0.01, 0.08)))
        return node(name, self.b.offset(role), components=comps, children=children)

    def skeleton(self, prefix=""):
        """The hips bone and everything below it; `prefix` is its parent's path."""
        path_of = {}
        hips = self.bone("hips", prefix, path_of)
        return hips, path_of

    def bone_map(self):
        return {BONE_MAP_FIELDS[r]: self.name(r) for r in ROLES if not (self.headless and r == "head")}


# ---------------------------------------------------------------------------
# The parts every character root carries
# ---------------------------------------------------------------------------

def balloon():
    """The balloon tree: balloon, its text, the three marks, the name plate and the hearts."""
    quad = lambda name, colour, pos, scale, children=None: node(name, pos, scale=scale, layer="Ignore Raycast",
                                                                  children=children, components=[
        comp("MeshFilter", {"mesh": "Quad"}),
        comp("MeshRenderer", {"enabled": False, "materials": [mat(colour)], "shadowCastingMode": "Off"})])
    text = lambda name, colour, pos, size, scale=None: node(name, pos, scale=scale, layer="Ignore Raycast", components=[
        comp("TextMesh", {"text": "", "color": list(COLOURS[colour]), "characterSize": size,
                          "anchor": "MiddleCenter", "alignment": "Center", "shadowCastingMode": "Off"})])
    hearts = node("HeartParticle", (0, 0.1, 0), layer="Ignore Raycast", components=[
        comp("ParticleSystem", {"materials": [mat("Heart")], "duration": 1.0, "loop": False, "playOnAwake": False,
                                "startLifetime": 1.2, "startSpeed": 0.6, "startSize": 0.08,
                                "startColor": list(COLOURS["Heart"]), "emissionRate": 15, "gravityModifier": -0.05,
                                "maxParticles": 30, "worldSpace": True, "coneAngle": 25, "randomSeed": 7})])
    # The balloon text hangs under the balloon picture, so hiding the balloon
    # hides its text as well; its scale undoes the picture's, and it stays 1 cm
    # in front of the picture.
    picture_scale = (0.9, 0.32, 1)
    balloon_text = text("FukidasiText", "EyeBlack", (0, 0, -0.01), 0.06, scale=tuple(1 / s for s in picture_scale))
    return node("characterUI", (0, 1.75, 0.2), layer="Ignore Raycast", children=[
        quad("FukidasiImage", "Balloon", (0, 0.38, 0.01), picture_scale, children=[balloon_text]),
        quad("SmileImage", "MarkSmile", (0.32, 0.12, 0), (0.14, 0.14, 1)),
        quad("NamidaImage", "MarkTear", (0.32, 0.12, 0), (0.1, 0.16, 1)),
        quad("WarnImage", "MarkWarn", (0.32, 0.12, 0), (0.14, 0.14, 1)),
        text("StatusText", "Balloon", (0, 0.0, 0), 0.05),
        text("StatusTextOutline", "EyeBlack", (0.004, -0.004, 0.003), 0.05),
        hearts,
    ])


def zone_sensor():
    """The small trigger at the feet that tells the character which area it stands in."""
    return node("ZoneSensor", (0, 0.15, 0), layer="Ignore Raycast", components=[
        comp("SphereCollider", {"isTrigger": True, "center": [0, 0, 0], "radius": 0.15}),
        comp("water"),
    ])


def root_rigidbody():
    return comp("Rigidbody", {"mass": 1, "drag": 0, "angularDrag": 0.05, "useGravity": True, "isKinematic": True})


def animator(controller, rig):
    fields = {"controller": controller, "speed": 1, "applyRootMotion": False}
    if rig.layout != "Hips":
        fields["bones"] = rig.bone_map()
    return comp("Animator", fields)


def skinned(name, rig, materials):
    hips_path = "./" + ("PelvisRoot/" if rig.layout == "Hips" else "") + rig.name("hips")
    return node(name, components=[comp("SkinnedMeshRenderer", {"materials": [mat(m) for m in materials],
                                                                "rootBone": hips_path}),
                                      comp("IsRendered")])


MESH_NAMES = {"f02": "f02_h_Merged", "f05": "f02_h_Merged", "m01": "m01_schoolwear_000_h",
              "furyo": "m01_schoolwear_000_h"}


def model(name, rig, mesh_name=None):
    """A body model: the animated or ragdoll form that sits under the carrier."""
    comps = []
    if rig.form == "animated":
        comps.append(animator("humanoid", rig))
        if rig.layout != "Root_M":
            comps.append(comp("IK"))
    if skirt_swings(rig):
        comps += skirt_spring_components(rig)
    children = []
    if rig.layout == "Hips":
        hips, paths = rig.skeleton("PelvisRoot")
        children.append(node("PelvisRoot", children=[hips]))
    else:
        hips, paths = rig.skeleton()
        children.append(hips)
    if rig.form == "ragdoll":
        # The carrier's fixed joint takes hold of this body; it follows the hips.
        comps.append(comp("Rigidbody", {"mass": 1, "drag": 0.5, "angularDrag": 0.5, "useGravity": True,
                                        "isKinematic": False}))
        comps.append(comp("FixedJoint", {"connectedBody": paths["hips"]}))
    if mesh_name:
        children.append(skinned(mesh_name, rig, [rig.look.top, rig.look.skin]))
    return node(name, components=comps, children=children)


def character_root(name, rig, controller, mesh_name=None, player=False):
    """A body that is its own character: animator on the root, bones switched in place."""
    hips_prefix = "PelvisRoot" if rig.layout == "Hips" else ""
    hips, paths = rig.skeleton(hips_prefix)
    comps = [comp("Character"), root_rigidbody(), comp("FixedJoint", {"connectedBody": paths["hips"]})]
    if player:
        tall = rig.b.hip + rig.b.spine + rig.b.torso + rig.b.neck + 2 * rig.b.head
        comps.append(comp("CharacterController", {"center": rnd([0, tall / 2 + 0.02, 0]), "radius": 0.25,
                                                  "height": rnd(tall), "slopeLimit": 45, "stepOffset": 0.3,
                                                  "skinWidth": 0.03, "minMoveDistance": 0.001}))
        comps.append(comp("LineRenderer", {"positions": [], "useWorldSpace": True, "startWidth": 0.01,
                                           "endWidth": 0.01, "startColor": [1, 0.2, 0.2, 1],
                                           "endColor": [1, 0.2, 0.2, 1], "shadowCastingMode": "Off"}))
    comps += [comp("NavMeshAgent", {"radius": 0.3, "height": 1.6}),
              comp("AudioSource", {"playOnAwake": False, "spatialBlend": 1}),
              animator(controller, rig)]
    if skirt_swings(rig):
        comps += skirt_spring_components(rig)
    children = [node("PelvisRoot", children=[hips])] if hips_prefix else [hips]
    if mesh_name:
        children.append(skinned(mesh_name, rig, [rig.look.top, rig.look.skin]))
    children += [balloon(), zone_sensor()]
    return node(name, components=comps, children=children)


def carrier():
    """The carrier "npc": the character record and everything that outlives a body swap."""
    return node("npc", components=[
        comp("Character"),
        root_rigidbody(),
        comp("FixedJoint"),
        comp("NavMeshAgent", {"radius": 0.3, "height": 1.6}),
        comp("AudioSource", {"playOnAwake": False, "spatialBlend": 1}),
    ], children=[balloon(), zone_sensor()])


# ---------------------------------------------------------------------------
# The bodies
# ---------------------------------------------------------------------------

def hips_rig(kind, build, form):
    rig = Rig("Hips", build, LOOKS[kind](build), form)
    rig.extra_children["rHand"] = hand_props()
    return rig


def miko_rig(form):
    rig = Rig("joint_HipMaster", TALL_GIRL, LOOKS["miko"](TALL_GIRL), form,
              names={"spine": "1.joint_Torso", "head": "3.joint_Head"}, kick_child=True)
    r = TALL_GIRL.head
    rig.extra_children["head"] = [
        spring_chain(n, (x * r, y * r, z * r), links, length, "HairBlack", 0.05 if links < 3 else 0.07)
        for n, (x, y, z), links, length in MIKO_HAIR_CHAINS]
    rig.extra_children["spine"] = [spring_chain("6.joint_eri", (0, TALL_GIRL.torso - 0.02, -0.07), 1, 0.08,
                                                "MikoRed", 0.05)]
    return rig


def zombie_rig(form, headless=False):
    look = LOOKS["zombie"](OLD_MAN)
    rig = Rig("joint_HipMaster", OLD_MAN, look, form, headless=headless, kick_child=True)
    if not headless:
        rig.extra_children["head"] = zombie_hair(OLD_MAN)
    return rig


def zgirl_rig(form):
    return Rig("Root_M", GIRL, LOOKS["zgirl"](GIRL), form)


def miko_model(name, form):
    m = model(name, miko_rig(form), "U_Char")
    if form == "animated":
        m["components"].append(comp("SpringSetup", {"radiusVolume": 1.0, "boneAxis": [0, -1, 0],
                                                    "springForce": [0, -0.001, 0]}))
    return m


def templates():
    """Resource path -> object."""
    t = {"Tavinel/npc": carrier()}
    students = [("f02_h", "f02", GIRL), ("f05_h", "f05", TALL_GIRL), ("m01_h", "m01", BOY)]
    for prefix, kind, build in students:
        t["Tavinel/%s_noRag" % prefix] = model(prefix + "_noRag", hips_rig(kind, build, "animated"), MESH_NAMES[kind])
        t["Tavinel/%s_rag" % prefix] = model(prefix + "_rag", hips_rig(kind, build, "ragdoll"), MESH_NAMES[kind])
    t["Tavinel/furyo_norag"] = model("furyo_norag", hips_rig("furyo", BOY, "animated"), MESH_NAMES["furyo"])
    t["Tavinel/furyo_rag"] = model("furyo_rag", hips_rig("furyo", BOY, "ragdoll"), MESH_NAMES["furyo"])
    t["Tavinel/zomOyaji"] = model("zomOyaji", zombie_rig("animated"), "U_Char")
    t["Tavinel/ZomOyaji_rag"] = model("ZomOyaji_rag", zombie_rig("ragdoll"), "U_Char")
    t["Tavinel/ZomOyaji_nohead"] = model("ZomOyaji_nohead", zombie_rig("ragdoll", headless=True), "U_Char")
    t["Tavinel/zgirl_noRag"] = model("zgirl_noRag", zgirl_rig("animated"))
    t["Tavinel/zgirl_rag"] = model("zgirl_rag", zgirl_rig("ragdoll"))
    t["Tavinel/Reimu_norag"] = miko_model("Reimu_norag", "animated")
    t["Tavinel/Reimu_rag"] = miko_model("Reimu_rag", "ragdoll")

    players = [("f02_h_tomoka", "f02", GIRL, "Hips", "f02_h_Merged"),
               ("f05_h_satomi", "f05", TALL_GIRL, "Hips", "f02_h_Merged"),
               ("m01_h_satosi", "m01", BOY, "Hips", "m01_schoolwear_000_h"),
               ("p_Naoko", "maid_blue", GIRL, "Root_M", "Naoko_Maid"),
               ("p_Sakura", "police", TALL_GIRL, "Root_M", None)]
    for name, kind, build, layout, mesh in players:
        rig = Rig(layout, build, LOOKS[kind](build), "inplace")
        if layout == "Hips":
            rig.extra_children["rHand"] = hand_props()
        t["Tavinel/" + name] = character_root(name, rig, "player", mesh, player=True)

    guard = Rig("Root_M", TALL_GIRL, LOOKS["police"](TALL_GIRL), "inplace")
    guard.extra_children["rHand"] = [guard_gun()]
    t["Tavinel/sakura"] = character_root("Sakura", guard, "humanoid")
    maid = Rig("Root_M", GIRL, LOOKS["maid"](GIRL), "inplace")
    t["Tavinel/naoko"] = character_root("Naoko", maid, "humanoid", "Naoko_Maid")

    t["Tavinel/PatrolFigure"] = patrol_figure()
    t["Tavinel/ZomOyaji_head"] = severed_head()
    t["Tavinel/ArmBand"] = arm_band()
    t["Tavinel/netGhost"] = net_ghost()
    return t


def net_ghost():
    """Another player's figure: a schoolgirl body that only shows itself (no
    colliders, no hitboxes, no character record), its animator (the seated
    load test sets "SitDown") and its name label "StatusText" with the outline
    "StatusTextOutline"."""
    rig = Rig("Hips", GIRL, LOOKS["f02"](GIRL), "none")
    rig.kick = lambda role: ([], [])
    hips, _ = rig.skeleton("PelvisRoot")
    label = lambda name, colour, pos: node(name, pos, layer="Ignore Raycast", components=[
        comp("TextMesh", {"text": "", "color": list(COLOURS[colour]), "characterSize": 0.05,
                          "anchor": "MiddleCenter", "alignment": "Center", "shadowCastingMode": "Off"})])
    return node("netGhost", components=[animator("humanoid", rig)], children=[
        node("PelvisRoot", children=[hips]),
        skinned(MESH_NAMES["f02"], rig, [rig.look.top, rig.look.skin]),
        node("characterUI", (0, 1.75, 0.2), layer="Ignore Raycast", children=[
            label("StatusText", "Balloon", (0, 0, 0)),
            label("StatusTextOutline", "EyeBlack", (0.004, -0.004, 0.003)),
        ]),
    ])


def patrol_figure():
    """The town's armed patrol figure: a police body with a rifle, no character
    record; its Mob sits beside the animator so that it has the IK pass."""
    rig = Rig("Root_M", TALL_GIRL, LOOKS["police"](TALL_GIRL), "animated")
    rig.extra_children["rHand"] = [guard_gun()]
    figure = model("PatrolFigure", rig)
    figure["components"] += [comp("Mob"), comp("NavMeshAgent", {"radius": 0.3, "height": 1.6}),
                             comp("AudioSource", {"playOnAwake": False, "spatialBlend": 1})]
    return figure


def animal_controller(bools, triggers, clips, default):
    """An animal's animator: a state per clip (played by name or reached by
    the bool or trigger of the same name), back to `default` when it ends."""
    params = ([{"name": n, "type": "bool", "default": False} for n in bools] +
              [{"name": n, "type": "trigger"} for n in triggers])
    states = [state(default, 2.0, True)] + [state(n, 1.0, n in bools) for n in clips if n != default]
    t = []
    for n in bools:
        t.append(tr("Any State", n, [cond(n, "If")], 0.15))
        t.append(tr(n, default, [cond(n, "IfNot")], 0.15))
    for n in triggers:
        t.append(tr("Any State", n, [cond(n, "If")], 0.1))
        t.append(tr(n, default, duration=0.1, exit_time=1.0))
    return {"parameters": params,
            "layers": [{"name": "Base Layer", "weight": 1, "ikPass": False, "defaultState": default,
                        "states": states, "transitions": t}]}


def severed_head():
    b = OLD_MAN
    r = b.head
    look = LOOKS["zombie"](b)
    shapes = figure_shapes("head", b, look) + zombie_hair(b)
    shapes.append(shape("Shape_stump", "Cylinder", "Blood", (0, -0.005, 0), (0.08, 0.01, 0.08)))
    # Centred on the skull so that it rolls.
    return node("ZomOyaji_head", components=[
        comp("Rigidbody", {"mass": 4, "drag": 0.2, "angularDrag": 0.3, "useGravity": True, "isKinematic": False}),
        comp("SphereCollider", {"isTrigger": False, "center": [0, 0, 0], "radius": rnd(r)}),
    ], children=[node("Shape_skull", (0, -r * 0.95, 0), children=shapes)])


# The club arm band is put on the upper arm ("LeftArm") at this pose; the
# band's mesh is laid out so that at this pose it rings our upper arm.
ARM_BAND_POSITION = (-0.08, -0.008, 0.003)
ARM_BAND_ROTATION = (-85.36, 194.9, 73.9)
ARM_BAND_CENTRE = (0.0, -0.09, 0.0)   # on the upper arm, in the arm bone's frame
ARM_BAND_RADIUS = 0.055
ARM_BAND_HEIGHT = 0.045


def arm_band():
    return node("ArmBand", components=[
        comp("MeshFilter", {"mesh": "body/ArmBand"}),
        comp("MeshRenderer", {"materials": [mat("ArmBand")]}),
    ])


# ---------------------------------------------------------------------------
# Meshes
# ---------------------------------------------------------------------------

def tube(top_radius, bottom_radius, top_y, bottom_y, segments, double_sided):
    """An open tube around y (normals outward, plus an inner copy when double-sided)."""
    vertices, normals, uvs, triangles = [], [], [], []
    slope = (bottom_radius - top_radius) / (top_y - bottom_y)
    for side in ((1, -1) if double_sided else (1,)):
        first = len(vertices)
        for i in range(segments + 1):
            a = 2 * math.pi * i / segments
            sx, cz = math.sin(a), math.cos(a)
            n = (sx, slope, cz)
            length = math.sqrt(sum(c * c for c in n))
            n = tuple(side * c / length for c in n)
            for radius, y, v in ((top_radius, top_y, 1), (bottom_radius, bottom_y, 0)):
                vertices.append((radius * sx, y, radius * cz))
                normals.append(n)
                uvs.append((i / segments, v))
        for i in range(segments):
            a, b, c, d = (first + 2 * i, first + 2 * i + 1, first + 2 * i + 3, first + 2 * i + 2)
            for tri in ((a, b, c), (a, c, d)):
                tri = facing(vertices, tri, normals[tri[0]])
                triangles.extend(tri)
    return vertices, normals, uvs, triangles


def facing(vertices, tri, normal):
    """Winds a triangle so that its front face looks along `normal` (engine/render/mesh.h)."""
    a, b, c = (vertices[i] for i in tri)
    face = cross(tuple(b[i] - a[i] for i in range(3)), tuple(c[i] - a[i] for i in range(3)))
    if sum(face[i] * normal[i] for i in range(3)) < 0:
        return (tri[0], tri[2], tri[1])
    return tri


def mesh_data(vertices, normals, uvs, triangles):
    return {"vertices": rnd(vertices), "normals": rnd(normals), "uvs": rnd(uvs), "triangles": list(triangles)}


def skirt_mesh():
    # Top ring 0.55 of the hem, 1 long: the shapes scale it to each skirt.
    return mesh_data(*tube(0.55, 1.0, 0.0, -1.0, 20, double_sided=True))


def arm_band_mesh():
    v, n, uv, tri = tube(ARM_BAND_RADIUS, ARM_BAND_RADIUS, ARM_BAND_HEIGHT / 2, -ARM_BAND_HEIGHT / 2, 16,
                         double_sided=False)
    q = quat_inverse(quat_euler(ARM_BAND_ROTATION))
    moved = []
    for p in v:
        at_arm = tuple(p[i] + ARM_BAND_CENTRE[i] - ARM_BAND_POSITION[i] for i in range(3))
        moved.append(rotate(q, at_arm))
    turned = [rotate(q, nn) for nn in n]
    return mesh_data(moved, turned, uv, tri)


# ---------------------------------------------------------------------------
# Animation controllers (format: engine/anim/controller.h)
# ---------------------------------------------------------------------------

BOOLS = ["Aim", "AimP", "CrouchAim", "SitDown", "SitDown2", "SitDown3", "Crouch", "APPREHENDED", "Zombie",
         "ZomEat", "ZomWalk", "ZomCrawl", "Bath", "Sleep", "Swim", "Sanity", "typing", "Piano", "BlackBoard",
         "Hitter", "Pitcher"]
FLOATS = ["speed", "AnimSpeed"]
INTS = ["FlyMove"]
TRIGGERS = ["damage", "Joy", "Sad", "Surprised", "Swing", "Swing2", "Swing3", "kama", "Kick", "Kick2", "Fire",
            "ZomAttack", "HeartInjection", "Greet", "Greet2", "Greet4", "ShootArrow", "Roll", "Punch", "Stabbing",
            "HitterHitting", "Pickup", "Jump", "Eat", "Eat2", "Nage", "Embar", "Dig", "Tobibako", "SelfInject",
            "TennisServe", "BasketShoot", "PitcherPitch"]

WALK = 0.1   # "speed" above which a body walks
RUN = 2.4    # and runs


def k(t, x=0, y=0, z=0):
    return [t, x, y, z]


def hold(x=0, y=0, z=0):
    return [k(0, x, y, z)]


def there_and_back(peak_from, peak_to, x=0, y=0, z=0):
    """Rest, the pose held from `peak_from` to `peak_to`, rest again."""
    return [k(0), k(peak_from, x, y, z), k(peak_to, x, y, z), k(1)]


def mirror(track):
    """The other side's track: y and z turns change sign."""
    return [[key[0], key[1], -key[2], -key[3]] for key in track]


def sides(bone, track):
    """{Left<bone>: track, Right<bone>: mirrored} for a track written for the left side."""
    return {"Left" + bone: track, "Right" + bone: mirror(track)}


def state(name, length, loop=False, rotations=None, hips=None):
    s = {"name": name, "length": length, "loop": loop}
    pose = {}
    if rotations:
        pose["rotations"] = rotations
    if hips:
        pose["hipsPosition"] = hips
    if pose:
        s["pose"] = pose
    return s


def merge(*dicts):
    out = {}
    for d in dicts:
        out.update(d)
    return out


# Poses. Bones rest unrotated with limbs hanging, so: a negative turn about x
# swings a limb forward (an arm up in front, a thigh forward), a positive one
# back; a positive turn about x bends the knee and tips the spine and head
# forward; the right arm rises sideways with +z, the left with -z.

SEATED = {"LeftUpLeg": hold(-90), "RightUpLeg": hold(-90), "LeftLeg": hold(90), "RightLeg": hold(90)}
SEATED_HIPS = [k(0, 0, -0.34, -0.05)]
ARMS_ON_LAP = merge(sides("Arm", hold(-25)), sides("ForeArm", hold(-55)))
KNEELING_HIPS = [k(0, 0, -0.6, 0)]
LYING_BACK = {"Hips": hold(-90)}


def base_states():
    s = []
    # Locomotion and postures.
    s.append(state("idle", 3.0, True, merge(
        {"Spine": [k(0), k(0.5, 2), k(1)]}, sides("Arm", hold(0, 0, -5)), sides("ForeArm", hold(-8)))))
    s.append(state("Walk", 1.0, True, merge(
        {"LeftUpLeg": [k(0, -25), k(0.5, 25)], "RightUpLeg": [k(0, 25), k(0.5, -25)],
         "LeftLeg": [k(0, 5), k(0.5, 5), k(0.75, 45)], "RightLeg": [k(0, 5), k(0.25, 45), k(0.5, 5)],
         "LeftArm": [k(0, 20, 0, -5), k(0.5, -20, 0, -5)], "RightArm": [k(0, -20, 0, 5), k(0.5, 20, 0, 5)]},
        sides("ForeArm", hold(-15))), [k(0), k(0.25, 0, 0.02, 0), k(0.5), k(0.75, 0, 0.02, 0)]))
    s.append(state("Run", 0.65, True, merge(
        {"LeftUpLeg": [k(0, -45), k(0.5, 35)], "RightUpLeg": [k(0, 35), k(0.5, -45)],
         "LeftLeg": [k(0, 20), k(0.5, 20), k(0.75, 90)], "RightLeg": [k(0, 20), k(0.25, 90), k(0.5, 20)],
         "LeftArm": [k(0, 45, 0, -10), k(0.5, -45, 0, -10)], "RightArm": [k(0, -45, 0, 10), k(0.5, 45, 0, 10)],
         "Spine": hold(12)}, sides("ForeArm", hold(-80))), [k(0), k(0.25, 0, 0.05, 0), k(0.5), k(0.75, 0, 0.05, 0)]))
    crouch = merge({"LeftUpLeg": hold(-95), "RightUpLeg": hold(-95), "LeftLeg": hold(110), "RightLeg": hold(110),
                    "LeftFoot": hold(-15), "RightFoot": hold(-15), "Spine": hold(25)},
                   sides("Arm", hold(-40)), sides("ForeArm", hold(-30)))
    s.append(state("CrouchIdle", 2.0, True, crouch, [k(0, 0, -0.38, 0)]))
    s.append(state("CrouchWalk", 1.2, True, merge(crouch, {
        "LeftUpLeg": [k(0, -105), k(0.5, -85)], "RightUpLeg": [k(0, -85), k(0.5, -105)]}),
        [k(0, 0, -0.38, 0), k(0.25, 0, -0.36, 0), k(0.5, 0, -0.38, 0), k(0.75, 0, -0.36, 0)]))
    s.append(state("SitDown", 2.0, True, merge(SEATED, ARMS_ON_LAP), SEATED_HIPS))
    s.append(state("SitDown2", 3.0, True, merge(
        {"LeftUpLeg": hold(-95, 0, -5), "LeftLeg": hold(95), "RightUpLeg": hold(-105, -20, 0), "RightLeg": hold(70),
         "Spine": hold(-8), "Head": [k(0, 5), k(0.5, 5, 8, 0), k(1, 5)]},
        sides("Arm", hold(-30, 15, 0)), sides("ForeArm", hold(-60))), SEATED_HIPS))
    s.append(state("SitDown3", 2.5, True, merge(
        {"LeftUpLeg": hold(-100, 0, -30), "RightUpLeg": hold(-100, 0, 30), "LeftLeg": hold(130),
         "RightLeg": hold(130), "Spine": hold(30), "Head": hold(-20)},
        sides("Arm", hold(-60, 0, -10)), sides("ForeArm", hold(-40))), [k(0, 0, -0.5, -0.05)]))
    s.append(state("Sleep", 4.0, True, merge(LYING_BACK, {"Spine": [k(0), k(0.5, -3), k(1)]},
                                             sides("Arm", hold(0, 0, -10))), [k(0, 0, -0.3, 0)]))
    s.append(state("Sleep2", 4.0, True, merge(
        LYING_BACK, {"LeftUpLeg": hold(-20), "LeftLeg": hold(40)},
        sides("Arm", hold(150, 0, -20)), sides("ForeArm", hold(-120))), [k(0, 0, -0.72, 0)]))
    s.append(state("Bath", 3.0, True, merge(
        {"LeftUpLeg": hold(-80), "RightUpLeg": hold(-80), "LeftLeg": hold(60), "RightLeg": hold(60),
         "Spine": hold(-15), "Head": hold(10)}, sides("Arm", hold(0, 0, -25))), [k(0, 0, -0.7, 0)]))
    s.append(state("Seiza", 3.0, True, merge(
        {"LeftUpLeg": hold(-88), "RightUpLeg": hold(-88), "LeftLeg": hold(170), "RightLeg": hold(170),
         "Spine": hold(3)}, sides("Arm", hold(-30)), sides("ForeArm", hold(-50))), KNEELING_HIPS))
    s.append(state("APPREHENDED", 2.0, True, merge(
        {"LeftLeg": hold(90), "RightLeg": hold(90), "Head": hold(20)},
        sides("Arm", hold(0, 0, -140)), sides("ForeArm", hold(0, 0, -120))), [k(0, 0, -0.38, 0)]))
    s.append(state("Swim", 1.2, True, merge(
        {"Hips": hold(80), "Head": hold(-40),
         "LeftArm": [k(0, 0), k(0.25, -90), k(0.5, -180), k(0.75, 90)],
         "RightArm": [k(0, -180), k(0.25, 90), k(0.5, 0), k(0.75, -90)],
         "LeftUpLeg": [k(0, -15), k(0.5, 15)], "RightUpLeg": [k(0, 15), k(0.5, -15)]})))
    s.append(state("Hover", 1.5, True, merge(
        {"LeftUpLeg": [k(0, -30), k(0.5, 0)], "RightUpLeg": [k(0, 0), k(0.5, -30)],
         "LeftLeg": hold(40), "RightLeg": hold(40)},
        sides("Arm", [k(0, 0, 0, -50), k(0.5, 0, 0, -30)]))))
    s.append(state("Fall", 1.0, True, merge(
        {"LeftUpLeg": hold(-20, 0, -15), "RightUpLeg": hold(-20, 0, 15)}, sides("Arm", hold(0, 0, -150)))))
    # Fixed seats and tasks.
    s.append(state("typing", 1.0, True, merge(
        SEATED, sides("Arm", hold(-40)), {"LeftForeArm": [k(0, -60), k(0.5, -50)],
                                           "RightForeArm": [k(0, -50), k(0.5, -60)]}), SEATED_HIPS))
    s.append(state("Piano", 1.5, True, merge(
        SEATED, sides("Arm", [k(0, -55, 0, -10), k(0.5, -55, 0, 5)]), sides("ForeArm", hold(-35))), SEATED_HIPS))
    s.append(state("BlackBoard", 2.0, True, {
        "RightArm": [k(0, -140, 0, 5), k(0.5, -150, 0, 20), k(1, -140, 0, 5)], "RightForeArm": hold(-20),
        "Head": hold(-10)}))
    s.append(state("Sanity", 1.2, True, merge(
        {"Spine": hold(30)}, sides("Arm", [k(0, -60), k(0.5, -30)]), sides("ForeArm", hold(-20)))))
    s.append(state("Hitter", 2.0, True, merge(
        {"Spine": hold(10, -30, 0), "LeftUpLeg": hold(-10, 0, -10), "RightUpLeg": hold(0, 0, 10),
         "RightArm": hold(-40, 0, 50), "RightForeArm": hold(-100), "LeftArm": hold(-60, 30, 0),
         "LeftForeArm": hold(-90)})))
    s.append(state("Pitcher", 2.0, True, merge(
        {"Spine": hold(15)}, sides("Arm", hold(-40, 20, 0)), sides("ForeArm", hold(-100)))))
    # Gestures and actions started by triggers.
    s.append(state("Greet", 1.6, False, {"Spine": there_and_back(0.35, 0.7, 40), "Head": there_and_back(0.35, 0.7, 10)}))
    s.append(state("Greet2", 1.6, False, {
        "RightArm": there_and_back(0.2, 0.8, 0, 0, 150),
        "RightForeArm": [k(0), k(0.2, 0, 0, -30), k(0.35, 0, 0, 25), k(0.5, 0, 0, -30), k(0.65, 0, 0, 25),
                         k(0.8, 0, 0, -30), k(1)]}))
    s.append(state("Greet4", 1.6, False, merge(
        sides("Arm", there_and_back(0.2, 0.8, 0, 0, -160)),
        sides("ForeArm", [k(0), k(0.2, 0, 0, 30), k(0.4, 0, 0, -20), k(0.6, 0, 0, 30), k(0.8, 0, 0, -20), k(1)]))))
    s.append(state("Joy", 1.4, False, merge(
        sides("Arm", there_and_back(0.25, 0.85, 0, 0, -165)),
        sides("UpLeg", [k(0), k(0.5, -30), k(0.6), k(1)]), sides("Leg", [k(0), k(0.5, 50), k(0.6), k(1)])),
        [k(0), k(0.3, 0, 0.12, 0), k(0.55), k(0.8, 0, 0.1, 0), k(1)]))
    s.append(state("Sad", 2.0, False, merge(
        {"Head": there_and_back(0.3, 0.8, 35), "Spine": there_and_back(0.3, 0.8, 15)},
        sides("Arm", there_and_back(0.3, 0.8, -35, 20, 0)), sides("ForeArm", there_and_back(0.3, 0.8, -110)))))
    s.append(state("Surprised", 1.2, False, merge(
        {"Spine": there_and_back(0.15, 0.7, -15), "Head": there_and_back(0.15, 0.7, -10)},
        sides("Arm", there_and_back(0.15, 0.7, -20, 0, -60)), sides("ForeArm", there_and_back(0.15, 0.7, -100)))))
    s.append(state("damage", 0.7, False, merge(
        {"Spine": [k(0), k(0.2, -25, 10, 0), k(1)], "Head": [k(0), k(0.2, -20), k(1)]},
        sides("Arm", [k(0), k(0.2, 0, 0, -35), k(1)]))))
    s.append(state("Embar", 1.6, False, merge(
        {"Head": there_and_back(0.25, 0.8, 20)},
        sides("Arm", there_and_back(0.25, 0.8, -45, 25, 0)), sides("ForeArm", there_and_back(0.25, 0.8, -130)))))
    s.append(state("Kick", 0.8, False, {
        "RightUpLeg": [k(0), k(0.15, 15), k(0.45, -95), k(0.6, -95), k(1)],
        "RightLeg": [k(0), k(0.15, 70), k(0.35, 60), k(0.45, 0), k(0.6, 0), k(0.8, 30), k(1)],
        "RightFoot": [k(0), k(0.45, 40), k(1)],
        "Spine": [k(0), k(0.45, -10), k(1)], "LeftArm": there_and_back(0.3, 0.6, 0, 0, -30),
        "RightArm": there_and_back(0.3, 0.6, 20, 0, 20)}))
    s.append(state("Kick2", 1.0, False, {
        "Hips": [k(0), k(0.45, 0, -60, 0), k(1)],
        "RightUpLeg": [k(0), k(0.2, 10), k(0.45, -110, 0, 30), k(0.6, -110, 0, 30), k(1)],
        "RightLeg": [k(0), k(0.2, 90), k(0.45, 0), k(0.6, 0), k(1)],
        "LeftLeg": [k(0), k(0.3, 30), k(0.6, 10), k(1)],
        "LeftArm": there_and_back(0.3, 0.6, -40, 0, -40), "RightArm": there_and_back(0.3, 0.6, 20, 0, 40)},
        [k(0), k(0.3, 0, 0.15, 0), k(0.6, 0, 0.1, 0), k(1)]))
    s.append(state("Punch", 0.6, False, {
        "RightArm": [k(0), k(0.15, -60), k(0.35, -90), k(0.55, -90), k(1)],
        "RightForeArm": [k(0), k(0.15, -90), k(0.35), k(0.55), k(1)],
        "Spine": [k(0), k(0.15, 0, 20, 0), k(0.35, 0, -25, 0), k(1)],
        "LeftArm": there_and_back(0.1, 0.7, -60), "LeftForeArm": there_and_back(0.1, 0.7, -110)}))
    s.append(state("Nage", 1.2, False, merge(
        {"Spine": [k(0), k(0.3, 10, 30, 0), k(0.6, 45, -50, 0), k(1)], "RightUpLeg": [k(0), k(0.5, 20), k(1)]},
        sides("Arm", [k(0), k(0.3, -90), k(0.6, -30), k(1)]), sides("ForeArm", [k(0), k(0.3, -60), k(0.6, -80), k(1)]))))
    s.append(state("Stabbing", 1.0, False, {
        "RightArm": [k(0), k(0.3, -30), k(0.5, -80), k(0.7, -80), k(1)],
        "RightForeArm": [k(0), k(0.3, -100), k(0.5, -10), k(0.7, -10), k(1)],
        "Spine": [k(0), k(0.5, 15, -15, 0), k(1)]}))
    # The base layer's swings are everybody else's strikes (the hitboxes of
    # non-player bodies read them there).
    s.extend(st for st in strike_states() if st["name"] in ("Swing", "Swing3"))
    s.append(state("HitterHitting", 0.9, False, {
        "Spine": [k(0, 0, 40, 0), k(0.35, 0, 50, 0), k(0.55, 0, -50, 0), k(0.75, 0, -60, 0), k(1)],
        "RightArm": [k(0, -40, 0, 50), k(0.35, -60, 0, 40), k(0.55, -80), k(1)],
        "RightForeArm": [k(0, -100), k(0.35, -60), k(0.55, -10), k(1)],
        "LeftArm": [k(0, -60, 30, 0), k(0.55, -80, 20, 0), k(1)], "LeftForeArm": [k(0, -90), k(0.55, -20), k(1)]}))
    s.append(state("Fire", 0.5, False, {
        "RightArm": [k(0, -85), k(0.15, -100), k(1, -85)], "LeftArm": hold(-80, 35, 0),
        "LeftForeArm": hold(-20), "Spine": [k(0), k(0.15, -5), k(1)]}))
    s.append(state("Pickup", 1.0, False, merge(
        {"Spine": there_and_back(0.4, 0.6, 70), "LeftUpLeg": there_and_back(0.4, 0.6, -30),
         "RightUpLeg": there_and_back(0.4, 0.6, -30), "LeftLeg": there_and_back(0.4, 0.6, 50),
         "RightLeg": there_and_back(0.4, 0.6, 50), "RightArm": there_and_back(0.4, 0.6, -30)}),
        [k(0), k(0.4, 0, -0.15, 0), k(0.6, 0, -0.15, 0), k(1)]))
    s.append(state("Jump", 1.0, False, merge(
        sides("UpLeg", [k(0), k(0.15, -20), k(0.4, -60), k(0.75, -10), k(1)]),
        sides("Leg", [k(0), k(0.15, 40), k(0.4, 90), k(0.75, 10), k(1)]),
        sides("Arm", [k(0), k(0.4, 0, 0, -120), k(0.75, 0, 0, -40), k(1)])),
        [k(0), k(0.15, 0, -0.1, 0), k(0.4, 0, 0.25, 0), k(0.75, 0, 0.1, 0), k(1)]))
    s.append(state("Roll", 1.4, False, merge(
        {"Hips": [k(0), k(0.25, 0, 90, 0), k(0.5, 0, 180, 0), k(0.75, 0, 270, 0), k(1, 0, 360, 0)]},
        sides("Arm", there_and_back(0.2, 0.8, 0, 0, -60)))))
    s.append(state("HeartInjection", 2.5, False, merge(
        sides("Arm", [k(0), k(0.25, -60, 30, 0), k(0.6, -60, 30, 0), k(0.75, -90), k(0.9, -90), k(1)]),
        sides("ForeArm", [k(0), k(0.25, -90), k(0.6, -90), k(0.75, -30), k(0.9, -30), k(1)]),
        {"Head": [k(0), k(0.3, 0, 0, 12), k(0.6, 0, 0, 12), k(1)]})))
    s.append(state("ShootArrow", 1.2, False, {
        "LeftArm": there_and_back(0.2, 0.85, -90), "RightArm": there_and_back(0.2, 0.85, -90),
        "RightForeArm": [k(0), k(0.2, -20), k(0.55, -150), k(0.65, -20), k(1)], "Spine": hold(0, 20, 0)}))
    s.append(state("Dig", 1.2, False, merge(
        {"Spine": [k(0), k(0.4, 45), k(0.7, 20), k(1)]},
        sides("Arm", [k(0), k(0.4, -40), k(0.7, -80), k(1)]), sides("ForeArm", hold(-30)))))
    s.append(state("Tobibako", 1.5, False, merge(
        sides("Arm", [k(0), k(0.35, -90), k(0.6, -60), k(1)]),
        sides("UpLeg", [k(0), k(0.45, -60, 0, -45), k(0.7, -30, 0, -30), k(1)])),
        [k(0), k(0.3, 0, 0.2, 0.3), k(0.55, 0, 0.5, 0.8), k(0.8, 0, 0.2, 1.1), k(1)]))
    s.append(state("SelfInject", 1.0, False, {
        "LeftArm": there_and_back(0.2, 0.8, -40, 20, 0), "LeftForeArm": there_and_back(0.2, 0.8, -60),
        "RightArm": there_and_back(0.2, 0.8, -50, -25, 0), "RightForeArm": there_and_back(0.2, 0.8, -90),
        "Head": there_and_back(0.2, 0.8, 25)}))
    s.append(state("TennisServe", 2.0, False, {
        "LeftArm": [k(0), k(0.3, -170), k(0.5, -120), k(1)],
        "RightArm": [k(0), k(0.35, 150), k(0.5, -160), k(0.6, -100), k(0.7, -60), k(1)],
        "Spine": [k(0), k(0.35, -15), k(0.65, 25), k(1)]}))
    s.append(state("BasketShoot", 1.2, False, merge(
        sides("Arm", [k(0), k(0.35, -130), k(0.55, -165), k(0.8, -165), k(1)]),
        sides("ForeArm", [k(0), k(0.35, -70), k(0.55, -5), k(1)]),
        sides("Leg", [k(0), k(0.3, 40), k(0.5), k(1)])),
        [k(0), k(0.3, 0, -0.1, 0), k(0.55, 0, 0.12, 0), k(1)]))
    s.append(state("PitcherPitch", 2.0, False, {
        "LeftUpLeg": [k(0), k(0.3, -80), k(0.5, -30), k(1)], "LeftLeg": [k(0), k(0.3, 70), k(0.5), k(1)],
        "RightArm": [k(0), k(0.3, 40), k(0.45, 120), k(0.55, 170), k(0.65, -120), k(0.75, -60), k(1)],
        "Spine": [k(0), k(0.45, -10, 30, 0), k(0.7, 30, -20, 0), k(1)]}))
    # Zombies.
    s.append(state("ZomIdle", 3.0, True, merge(
        {"Spine": [k(0, 25, 0, 5), k(0.5, 25, 0, -5)], "Head": [k(0, 20, 0, 15), k(0.5, 25, 0, -10)]},
        sides("Arm", [k(0, -20, 0, -5), k(0.5, -30, 0, -5)]))))
    s.append(state("ZomWalk", 1.6, True, merge(
        {"Spine": [k(0, 20, 0, 5), k(0.5, 20, 0, -5)], "Head": [k(0, 15, 0, 15), k(0.5, 15, 0, -15)],
         "LeftUpLeg": [k(0, -18), k(0.5, 15)], "RightUpLeg": [k(0, 10), k(0.5, -12)],
         "LeftLeg": [k(0, 5), k(0.75, 35)], "RightLeg": hold(5), "RightFoot": hold(20)},
        sides("Arm", [k(0, -85, 0, -5), k(0.5, -75, 0, -10)]), sides("ForeArm", hold(-10)))))
    s.append(state("ZomCrawl", 2.0, True, {
        "Hips": hold(80), "Head": hold(-50),
        "LeftArm": [k(0, -160), k(0.5, -120)], "RightArm": [k(0, -120), k(0.5, -160)],
        "LeftUpLeg": [k(0, 10), k(0.5, -10)], "RightUpLeg": [k(0, -10), k(0.5, 10)]}, [k(0, 0, -0.7, 0)]))
    s.append(state("ZomEat", 2.0, True, merge(
        {"LeftUpLeg": hold(-80), "RightUpLeg": hold(-80), "LeftLeg": hold(150), "RightLeg": hold(150),
         "Spine": hold(70), "Head": [k(0, 10), k(0.5, 35)]},
        sides("Arm", [k(0, -70), k(0.5, -50)]), sides("ForeArm", hold(-60))), [k(0, 0, -0.5, 0)]))
    s.append(state("ZomAttack", 1.6, False, merge(
        {"Spine": [k(0), k(0.3, 30), k(0.7, 35), k(1)], "Head": [k(0), k(0.4, 20), k(0.5, -10), k(0.6, 25), k(1)]},
        sides("Arm", [k(0), k(0.3, -100, 0, 10), k(0.7, -80, 0, 0), k(1)]),
        sides("ForeArm", [k(0), k(0.3, -10), k(0.7, -60), k(1)]))))
    # Held poses the game cross-fades into.
    s.append(state("Hug", 2.0, True, merge(sides("Arm", hold(-80, 40, 0)), sides("ForeArm", hold(-20, 60, 0)),
                                           {"Head": hold(10, 0, 15)})))
    s.append(state("Kiss", 2.0, True, merge(
        {"Spine": hold(10), "Head": hold(10, 0, 15)}, sides("Arm", hold(-70, 30, 0)), sides("ForeArm", hold(-30)))))
    s.append(state("Dakko", 2.0, True, merge(
        {"LeftUpLeg": hold(-90), "RightUpLeg": hold(-90), "LeftLeg": hold(90), "RightLeg": hold(90),
         "Spine": hold(10)}, sides("Arm", hold(-100, 30, 0)), sides("ForeArm", hold(-90)))))
    s.append(state("Peace", 2.0, True, {
        "RightArm": hold(-30, 0, 30), "RightForeArm": hold(-140), "RightHand": hold(0, 0, -20),
        "LeftArm": hold(0, 0, -40), "LeftForeArm": hold(-30, 0, 90), "Head": hold(0, 0, 10)}))
    s.append(state("UsaPeace", 2.0, True, merge(
        sides("Arm", hold(0, 0, -120)), sides("ForeArm", hold(0, 0, -90)), {"Head": hold(0, 0, -10)})))
    s.append(state("Pose2", 2.0, True, merge(sides("Arm", hold(15, 0, -40)), sides("ForeArm", hold(0, 0, 100)),
                                             {"RightUpLeg": hold(0, 0, 8)})))
    s.append(state("Pose3", 2.0, True, merge(
        sides("Arm", hold(-40, 30, -10)), {"LeftForeArm": hold(-10, 85, 0), "RightForeArm": hold(-20, -85, 0),
                                           "Head": hold(-10)})))
    s.append(state("Pose4", 2.0, True, {"RightArm": hold(0, 0, 170), "LeftArm": hold(0, 0, -30),
                                        "Spine": hold(0, 0, -8), "LeftUpLeg": hold(0, 0, -8)}))
    s.append(state("Pose5", 2.0, True, {
        "LeftUpLeg": hold(-40), "LeftLeg": hold(40), "Spine": hold(25), "RightArm": hold(-60),
        "LeftArm": hold(-40), "LeftForeArm": hold(-30), "Head": hold(-15)}))
    s.append(state("Pose6", 2.0, True, merge(sides("Arm", hold(0, 0, -140)), sides("ForeArm", hold(-20, 0, -130)),
                                             {"Spine": hold(-8)})))
    s.append(state("Pose7", 3.0, True, merge(
        {"Spine": hold(20), "Head": hold(25)}, sides("Arm", hold(-45, 30, 0)), sides("ForeArm", hold(-100, 40, 0)))))
    s.append(state("Dance", 2.0, True, merge(
        {"LeftArm": [k(0, 0, 0, -160), k(0.5, 0, 0, -60)], "RightArm": [k(0, 0, 0, 60), k(0.5, 0, 0, 160)],
         "Spine": [k(0, 0, 0, 10), k(0.5, 0, 0, -10)]}),
        [k(0), k(0.25, 0, -0.05, 0), k(0.5), k(0.75, 0, -0.05, 0)]))
    s.append(state("Dance2", 1.5, True, merge(
        sides("Arm", [k(0, 0, 0, -70), k(0.5, 0, 0, -20)]),
        {"LeftUpLeg": [k(0, 0, 0, -20), k(0.5)], "RightUpLeg": [k(0), k(0.5, 0, 0, 20)]}),
        [k(0, -0.15, 0, 0), k(0.5, 0.15, 0, 0)]))
    s.append(state("Dance3", 1.6, True, {
        "RightArm": [k(0, -20, 0, 150), k(0.5, -20, 0, 20)], "LeftArm": hold(0, 0, -45), "LeftForeArm": hold(-90),
        "Spine": [k(0, 0, 20, 0), k(0.5, 0, -20, 0)]}, [k(0), k(0.25, 0, 0.05, 0), k(0.5), k(0.75, 0, 0.05, 0)]))
    s.append(state("Dance4", 2.4, True, merge(
        {"Hips": [k(0), k(0.25, 0, 90, 0), k(0.5, 0, 180, 0), k(0.75, 0, 270, 0)]},
        sides("Arm", hold(0, 0, -85)))))
    s.append(state("Dance5", 1.2, True, merge(
        sides("Arm", [k(0), k(0.5, 0, 0, -160)]), sides("UpLeg", [k(0), k(0.5, 0, 0, -20)])),
        [k(0), k(0.25, 0, 0.12, 0), k(0.5), k(0.75, 0, 0.12, 0)]))
    hand_out = {"RightArm": hold(-70), "RightForeArm": hold(-60)}
    s.append(state("JankenGu", 1.0, True, merge(hand_out, {"RightHand": hold(40)})))
    s.append(state("JankenPa", 1.0, True, merge(hand_out, {"RightHand": hold(-20, 0, 90)})))
    s.append(state("JankenChoki", 1.0, True, merge(hand_out, {"RightHand": hold(0, 90, 0)})))
    return s


def strike_states():
    """The weapon swings; the melee hitboxes ride on the right hand, so the hand sweeps through space."""
    return [
        # Side swing: back beside the shoulder, across the front, out to the left.
        state("Swing", 1.0, False, {
            "RightArm": [k(0), k(0.3, 0, 60, 100), k(0.45, -40, 30, 60), k(0.55, -90), k(0.75, -80, -70, 0), k(1)],
            "RightForeArm": [k(0), k(0.3, -40), k(0.55, -10), k(1)],
            "Spine": [k(0), k(0.3, 0, 25, 0), k(0.75, 0, -30, 0), k(1)]}),
        # Backhand: across the body from the left, out to the right.
        state("Swing2", 0.9, False, {
            "RightArm": [k(0), k(0.3, -80, -70, 0), k(0.5, -90), k(0.7, -30, 40, 70), k(1)],
            "RightForeArm": [k(0), k(0.3, -70), k(0.5, -10), k(1)],
            "Spine": [k(0), k(0.3, 0, -30, 0), k(0.7, 0, 25, 0), k(1)]}),
        # Overhand: up behind the head, over the top and down in front.
        state("Swing3", 1.0, False, {
            "RightArm": [k(0), k(0.35, 150), k(0.45, 200), k(0.55, 260), k(0.65, 300), k(1)],
            "RightForeArm": [k(0), k(0.35, -60), k(0.55, -10), k(1)],
            "Spine": [k(0), k(0.35, -10), k(0.65, 20), k(1)]}),
        # Scythe: a low sweep leaning forward.
        state("kama", 1.2, False, {
            "Spine": [k(0), k(0.3, 35, 30, 0), k(0.7, 40, -30, 0), k(1)],
            "RightArm": [k(0), k(0.3, -30, 70, 60), k(0.55, -70), k(0.75, -60, -60, 0), k(1)],
            "LeftArm": [k(0), k(0.3, -50), k(0.75, -50), k(1)], "RightForeArm": hold(-20)}),
    ]


def cond(parameter, mode, threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def tr(src, dst, conditions=(), duration=0.15, exit_time=None):
    t = {"from": src, "to": dst, "duration": duration}
    if exit_time is not None:
        t["hasExitTime"] = True
        t["exitTime"] = exit_time
    if conditions:
        t["conditions"] = list(conditions)
    return t


FREE = ["idle", "Walk", "Run", "CrouchIdle", "CrouchWalk"]  # states a body can leave for any posture

# Bool postures, in the order they win when several are set.
POSTURES = ["SitDown", "SitDown2", "SitDown3", "Sleep", "Bath", "typing", "Piano", "BlackBoard", "APPREHENDED",
            "Hitter", "Pitcher", "Sanity", "Swim"]

# Triggered actions of the base layer, in priority order, with their fade-in
# (strikes cut in fast); each plays once and returns to "idle".
BASE_TRIGGERS = ["damage", "ZomAttack", "Surprised", "Kick", "Kick2", "Punch", "Stabbing", "Nage", "Swing",
                 "Swing3", "HitterHitting", "Fire", "ShootArrow", "PitcherPitch", "TennisServe", "BasketShoot",
                 "Jump", "Tobibako", "Pickup", "Dig", "SelfInject", "HeartInjection", "Roll", "Joy", "Sad", "Embar",
                 "Greet", "Greet2", "Greet4"]
FAST = {"damage", "Kick", "Kick2", "Punch", "Stabbing", "Swing", "Swing3", "HitterHitting", "Fire", "ZomAttack"}
WEAPON_SWINGS = ["Swing", "Swing2", "Swing3", "kama"]
PLAYER_ONLY_SWINGS = ["Swing2", "kama"]  # nobody else fires these


def base_transitions(player):
    t = []
    for name in BASE_TRIGGERS:
        if player and name in WEAPON_SWINGS:
            continue  # the player's swings play on the weapon layer
        t.append(tr("Any State", name, [cond(name, "If")], 0.05 if name in FAST else 0.15))
    for name in BASE_TRIGGERS:
        t.append(tr(name, "idle", duration=0.15, exit_time=1.0))
    # Zombies.
    for src in FREE:
        t.append(tr(src, "ZomEat", [cond("ZomEat", "If")], 0.2))
        t.append(tr(src, "ZomIdle", [cond("Zombie", "If")], 0.2))
    t += [tr("ZomIdle", "ZomEat", [cond("ZomEat", "If")], 0.2),
          tr("ZomWalk", "ZomEat", [cond("ZomEat", "If")], 0.2),
          tr("ZomCrawl", "ZomEat", [cond("ZomEat", "If")], 0.2),
          tr("ZomEat", "ZomIdle", [cond("ZomEat", "IfNot")], 0.3),
          tr("ZomIdle", "idle", [cond("Zombie", "IfNot")], 0.3),
          tr("ZomWalk", "idle", [cond("Zombie", "IfNot")], 0.3),
          tr("ZomCrawl", "idle", [cond("Zombie", "IfNot")], 0.3),
          tr("ZomIdle", "ZomCrawl", [cond("ZomCrawl", "If")], 0.3),
          tr("ZomWalk", "ZomCrawl", [cond("ZomCrawl", "If")], 0.3),
          tr("ZomCrawl", "ZomIdle", [cond("ZomCrawl", "IfNot")], 0.3),
          tr("ZomIdle", "ZomWalk", [cond("ZomWalk", "If")], 0.2),
          tr("ZomWalk", "ZomIdle", [cond("ZomWalk", "IfNot")], 0.2)]
    # Postures held by bools.
    for posture in POSTURES:
        for src in FREE:
            t.append(tr(src, posture, [cond(posture, "If")], 0.25))
    t += [tr("SitDown", "Run", [cond("SitDown", "IfNot"), cond("speed", "Greater", RUN)], 0.25),
          tr("SitDown", "Walk", [cond("SitDown", "IfNot"), cond("speed", "Greater", WALK)], 0.25)]
    for posture in POSTURES:
        t.append(tr(posture, "idle", [cond(posture, "IfNot")], 0.25))
    # Flying and falling.
    for src in FREE + ["Swim"]:
        t.append(tr(src, "Hover", [cond("FlyMove", "Equals", 1)], 0.2))
        t.append(tr(src, "Fall", [cond("FlyMove", "Equals", 2)], 0.2))
    t += [tr("Hover", "Fall", [cond("FlyMove", "Equals", 2)], 0.2),
          tr("Fall", "Hover", [cond("FlyMove", "Equals", 1)], 0.2),
          tr("Hover", "idle", [cond("FlyMove", "Equals", 0)], 0.2),
          tr("Fall", "idle", [cond("FlyMove", "Equals", 0)], 0.2)]
    # Crouching.
    for src in ("idle", "Walk", "Run"):
        t.append(tr(src, "CrouchWalk" if src != "idle" else "CrouchIdle", [cond("Crouch", "If")], 0.2))
    t += [tr("CrouchIdle", "idle", [cond("Crouch", "IfNot")], 0.2),
          tr("CrouchWalk", "idle", [cond("Crouch", "IfNot")], 0.2),
          tr("CrouchIdle", "CrouchWalk", [cond("speed", "Greater", WALK)], 0.2),
          tr("CrouchWalk", "CrouchIdle", [cond("speed", "Less", WALK)], 0.2)]
    # Walking and running.
    t += [tr("idle", "Run", [cond("speed", "Greater", RUN)], 0.2),
          tr("idle", "Walk", [cond("speed", "Greater", WALK)], 0.2),
          tr("Walk", "Run", [cond("speed", "Greater", RUN)], 0.2),
          tr("Walk", "idle", [cond("speed", "Less", WALK)], 0.2),
          tr("Run", "idle", [cond("speed", "Less", WALK)], 0.2),
          tr("Run", "Walk", [cond("speed", "Less", RUN)], 0.2)]
    return t


def empty_state():
    return state("none", 1.0, True)


def aim_layer():
    upper = {"Spine": hold(0, 10, 0), "Head": hold(0, -5, 0)}
    rifle = merge(upper, {"RightArm": hold(-85, -10, 0), "RightForeArm": hold(-40), "LeftArm": hold(-85, 35, 0),
                          "LeftForeArm": hold(-20)})
    pistol = merge(upper, {"RightArm": hold(-90), "RightForeArm": hold(0), "LeftArm": hold(-80, 35, 0),
                           "LeftForeArm": hold(-15)})
    states = [empty_state(), state("Aim", 1.0, True, rifle), state("AimP", 1.0, True, pistol),
              state("CrouchAim", 1.0, True, rifle)]
    t = []
    for name in ("Aim", "AimP", "CrouchAim"):
        t.append(tr("none", name, [cond(name, "If")], 0.15))
        t.append(tr(name, "none", [cond(name, "IfNot")], 0.15))
    return {"name": "Aim Layer", "weight": 1, "ikPass": False, "defaultState": "none", "states": states,
            "transitions": t}


def upper_body_layer():
    eat = state("Eat", 2.0, False, {"RightArm": [k(0), k(0.2, -40, -20, 0), k(0.45, -20), k(0.65, -40, -20, 0), k(0.9), k(1)],
                                    "RightForeArm": [k(0), k(0.2, -130), k(0.45, -60), k(0.65, -130), k(0.9), k(1)]})
    drink = state("Eat2", 1.5, False, {"RightArm": there_and_back(0.25, 0.75, -50, -20, 0),
                                       "RightForeArm": there_and_back(0.25, 0.75, -125),
                                       "Head": there_and_back(0.25, 0.75, -20)})
    t = []
    for name in ("Eat", "Eat2"):
        t.append(tr("Any State", name, [cond(name, "If")], 0.15))
        t.append(tr(name, "none", duration=0.15, exit_time=1.0))
    return {"name": "Upper Body", "weight": 1, "ikPass": False, "defaultState": "none",
            "states": [empty_state(), eat, drink], "transitions": t}


def weapon_layer(player):
    t = []
    for name in WEAPON_SWINGS:
        if player or name in PLAYER_ONLY_SWINGS:
            t.append(tr("Any State", name, [cond(name, "If")], 0.05))
        t.append(tr(name, "none", duration=0.1, exit_time=1.0))
    return {"name": "Weapon Layer", "weight": 1, "ikPass": False, "defaultState": "none",
            "states": [empty_state()] + strike_states(), "transitions": t}


def controller(player):
    params = ([{"name": n, "type": "bool", "default": False} for n in BOOLS] +
              [{"name": n, "type": "float", "default": 0} for n in FLOATS] +
              [{"name": n, "type": "int", "default": 0} for n in INTS] +
              [{"name": n, "type": "trigger"} for n in TRIGGERS])
    base = {"name": "Base Layer", "weight": 1, "ikPass": True, "defaultState": "idle", "states": base_states(),
            "transitions": base_transitions(player)}
    return {"parameters": params, "layers": [base, aim_layer(), upper_body_layer(), weapon_layer(player)]}


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------

def write(path, data):
    save_json(os.path.join(ASSETS, path), data)


def main():
    for name, colour in sorted(COLOURS.items()):
        write("materials/body/%s.json" % name, {"color": list(colour)})
    write("meshes/body/Skirt.json", skirt_mesh())
    write("meshes/body/ArmBand.json", arm_band_mesh())
    for path, data in sorted(templates().items()):
        write("templates/%s.json" % path, data)
    write("anim/humanoid.json", controller(player=False))
    write("anim/player.json", controller(player=True))
    write("anim/cat.json", animal_controller(["Walk", "Run"], ["Cry"], ["Walk", "Run", "Cry"], "idle"))
    write("anim/goat.json", animal_controller([], [], ["hit", "die", "eat", "Idle_1.001", "Arm_goatwalk"],
                                              "Idle_1.001"))


if __name__ == "__main__":
    main()
