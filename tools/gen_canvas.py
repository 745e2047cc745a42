#!/usr/bin/env python3
"""Writes the screen canvas of the school scene.

Outputs (both committed):
  assets/templates/ui/Canvas.json      the template "ui/Canvas": the canvas
                                       object with every panel, button, text,
                                       field, list, stick and pad
  assets/templates/ui/lock_icons.json  the 67 lock icons in lockItemNo - 2
                                       order, the data of Main.LockItems

Rerun after editing the tables below (standard library only, deterministic):
  python3 tools/gen_canvas.py

Layout: a phone held landscape, designed at 1280 x 720 canvas units. The
canvas follows the window's height, so wider windows add room at the sides;
each element is pinned to the screen edge or centre it belongs to (HUD row
spread along the top, pads bottom-right, sticks bottom-left and right, menus
centred clear of the HUD row and the pads). Plain rectangles of colour stand
in for pictures.
"""
import os

import scene_data
from scene_data import ASSETS, nums, save_json, scene_object

REF_W, REF_H = 1280, 720
MATCH_HEIGHT = 1.0  # the canvas follows the window height

# ---------------------------------------------------------------------------
# Element tables
# ---------------------------------------------------------------------------

# Accessory list of the top menu, in list order. The first nine carry
# lockItemNo 2..10, the rest 15..68 (11..14 have no button).
ACCESSORIES = [
    "NekoMimi01", "NekoMimi02", "SatomiHair01", "BlackBlue", "Black", "BlackPink", "BlackWhite",
    "PinkBlue", "Pink",
    "SkyBlue", "Headphone", "Headphone (1)", "Headphone (2)", "Headphone (3)", "Headphone (4)",
    "Headphone (5)", "KohakuHair", "helmet", "HairBand", "SakuraHair", "NaokoHair", "LongSkirt",
    "zHair1", "zHair2", "PoliceCap",
    "Ribbon", "Ribbon (1)", "Ribbon (2)", "Ribbon (3)", "Ribbon (4)", "Ribbon (5)", "Ribbon (6)",
    "NekoMimi03", "AiHair", "RikoHair", "HoshiHair", "Scarf", "LongPonny", "Ponny",
    "XmasHat", "Mask", "Mask2", "Mask3", "LongTwin", "NurseCap", "BigRibbon", "VeryLong",
    "KazukoHair", "FayeHair", "HairBand2", "FoxEar", "WitchCap", "AkiHair",
    "AkiLong", "MerylHair", "TsuyuHair", "KaoruHair", "MasaHair", "RinHair", "FumikoHair",
    "EmikaHair", "MadokaHair", "JKhair",
]
UNLISTED_LOCK_ITEMS = [11, 12, 13, 14]  # slots with a lock icon but no button
LOCK_SLOTS = 67                         # lockItemNo 2..68

# A caption of None marks a number that the start-up binding looks for but
# that does nothing: the button exists, hidden.

# Top menu, left edge: two columns, rows from the top.
TOP_MENU_LEFT = [
    [(4, "<< 服装"), (15, "服装 >>")],
    [(6, "<< 发型"), (7, "发型 >>")],
    [(5, "发色"), (8, "瞳色")],
    [(9, "眼镜"), (19, "帽子")],
    [(18, "女孩1"), (20, "学生数\n全员")],
    [(13, "Turn +25"), (14, "Turn -25")],
    [(21, "背景\n左"), (3, None)],
    [(10, "Store"), (11, "Maker")],
    [(17, "Credits")],
]
# Top menu, bottom centre: the ways into play.
TOP_MENU_START = [(1, "(A)New Game"), (12, "新游戏"), (2, "Load Game1"), (16, "Load Game2")]

# Setup menu grid, rows from the top. Button20 is hidden by the game at start.
SETUP_MENU_GRID = [
    [(1, "保存游戏1"), (40, "保存游戏2"), (18, "回到游戏"), (12, "手动模式"), (14, "Speed +"),
     (15, "Speed -"), (23, "Japanese")],
    [(6, "服装 >>"), (31, "<< 服装"), (7, "发色"), (8, "<< 发型"), (9, "发型 >>"), (10, "瞳色"),
     (11, "眼镜")],
    [(17, "背景音乐:100%"), (52, "音效:100%"), (43, "低画质"), (46, "阴影 关"), (53, "轮廓 关"),
     (58, "发物理\n开"), (61, "帧数 关")],
    [(36, "相机旋转\n速度 = 1.0"), (45, "自动相机 关"), (38, "第一人称\n视野 关"), (25, "Xbox"),
     (26, "VR 关"), (59, "界面 关"), (60, "飞行")],
    [(13, "BloodNG"), (37, "血的衣服\nNG"), (21, "僵尸 1/h"), (57, "僵尸 开"), (49, "警察 2人"),
     (56, "车辆 5"), (44, "全员复活")],
    [(42, "自动攻击 关"), (54, "女子\n夏制服"), (55, "男子\n夏制服"), (50, "幽灵 5人"), (51, "聊天 关"),
     (39, "等待时间減少(30分)"), (20, "")],
]
SETUP_MENU_HIDDEN = [20]
SETUP_MENU_SPEED = "系统速度:1"
SETUP_MENU_NOTES = [("Text (3)", "观看视频广告\n会话等待时间减半(30分)"),
                    ("Text (5)", "地点的移动和时间的改变都转移到了\n'移动菜单。")]

# Warp, time and weather menu: (header text name, header caption, rows).
MOVE_SECTIONS = [
    ("Text", "场所移动", [
        [(2, "自己的座位"), (3, "运动场"), (4, "屋上"), (5, "游泳池"), (22, "小卖部"), (24, "正门"),
         (27, "住宅")],
        [(32, "视听室"), (33, "空手道场"), (34, "更衣室"), (35, "职员室"), (41, "体育館"), (47, "咖啡馆"),
         (48, "保健室")],
        [(50, "海"), (51, "山"), (56, "公园"), (58, "图书馆"), (60, "花园"), (61, "神社"), (62, "衣料品店")],
    ]),
    ("Text (1)", "时间更变", [
        [(16, "+1h"), (49, "-1h"), (19, "第二天"), (28, "午休"), (29, "活动時間"), (30, "下课后"),
         (59, "休假日")],
    ]),
    ("Text (2)", "天气", [
        [(52, "晴天"), (53, "雷雨"), (54, "雨"), (55, "天气雨"), (57, "Blizzard"), None, (18, "回到游戏")],
    ]),
]

# HUD buttons, spread along the top edge.
GAME_BUTTONS = [(1, "Setup"), (2, "Top Menu"), (3, None), (4, "Mission"), (5, "Bus"), (6, "HELP"),
                (7, "Phone"), (8, "Chat"), (9, "Ghost"), (10, "Move")]
# HUD lines: (name, centre, size, anchor, font size, alignment).
GAME_TEXTS = [
    ("Text", (130, 430), (244, 320), (0, 0.5), 14, "upper left"),
    ("StatusText", (324, 640), (632, 28), (0, 1), 16, "middle left"),
    ("StatusText2", (324, 611), (632, 26), (0, 1), 15, "middle left"),
    ("Message", (640, 582), (700, 50), (0.5, 1), 18, "middle center"),
    ("Timer", (1175, 640), (190, 28), (1, 1), 16, "middle right"),
    ("ActionStatic", (640, 272), (500, 32), (0.5, 0), 18, "middle center"),
    ("ActionText", (640, 236), (500, 32), (0.5, 0), 18, "middle center"),
    ("ActionText (1)", (640, 160), (500, 112), (0.5, 0), 18, "middle center"),
    ("ActionText (2)", (640, 84), (500, 32), (0.5, 0), 18, "middle center"),
]
# On-screen pads inside the "Joypad" group (240 x 340 at the bottom-right).
PADS = [("PadA", "A", (130, 60)), ("PadB", "B", (195, 125)), ("PadX", "X", (65, 125)),
        ("PadY", "Y", (130, 190)), ("PadL", "L", (65, 275)), ("PadR", "R", (195, 275))]
PAD_SIZE = 60
STICK_RADIUS = 100  # knob travel in canvas units
STICK_HIDDEN_SCALE = 0  # a stick shows under the finger only while touched
STICKS = [("JoystickL", "Joystick", "TouchAreaL", (150, 150), (0, 0)),
          ("JoystickR", "JoystickR", "TouchAreaR", (960, 400), (1, 0))]
# The two touch surfaces split the screen at 40 % of its width.
TOUCH_SPLIT = 0.4

# Talk window grid, rows from the top.
TALK_GRID = [
    [(1, "赞美"), (2, "说坏话"), (3, "付出"), (4, "接吻")],
    [(5, "加入委员会"), (6, "获取SNS"), (7, "告白"), (12, "拥抱")],
    [(9, "石头"), (10, "布"), (11, "剪刀"), (8, "取消")],
]

SMART_PHONE_BUTTONS = [(1, "Close"), (2, "Contacts"), (3, "My Timeline"), (4, "Camera")]
KAKUNIN_TEXT = "销毁中:剩余真的返回TopMenu吗?？"
KAKUNIN_BUTTONS = [(1, "Yes"), (2, "No")]
MISSION_HEADER = "在教师办公室里，校长会给你报酬。"
CHAT_BUTTONS = [("Button", "Send"), ("Button (1)", "Close"), ("Button (2)", "全世界")]
GHOST_BUTTONS = [("Button", "位置更新"), ("Button (1)", "全世界"), ("Button (2)", "Close")]
TALK_TITLE = "会话中"
LOADING_TEXT = "Now Loading..."

# Colours (r, g, b, a).
CLEAR = [1, 1, 1, 0]
WINDOW_BG = [0.1, 0.13, 0.24, 0.92]
DIALOG_BG = [0.2, 0.1, 0.16, 0.95]
LIST_BG = [0, 0, 0, 0.3]
LOADING_BG = [0.05, 0.05, 0.1, 1]
LIGHT_TEXT = [1, 1, 1, 1]
DARK_TEXT = [0.08, 0.08, 0.12, 1]
HUD_BUTTON = [1, 1, 1, 0.75]
TOP_BUTTON = [1, 0.82, 0.88, 0.95]
START_BUTTON = [1, 0.95, 0.55, 1]
SETUP_BUTTON = [0.75, 0.86, 1, 1]
WARP_BUTTON = [0.72, 0.95, 0.75, 1]
TIME_BUTTON = [1, 0.93, 0.6, 1]
WEATHER_BUTTON = [0.65, 0.92, 0.98, 1]
TALK_BUTTON = [1, 0.86, 0.72, 1]
PLAIN_BUTTON = [0.9, 0.9, 0.92, 1]
FIELD_BG = [1, 1, 1, 1]
ACCESSORY_BUTTON = [0.98, 0.9, 1, 1]
LOCK_ICON = [0.35, 0.3, 0.25, 0.9]
PAD_COLOUR = [1, 1, 1, 0.5]
STICK_BASE = [1, 1, 1, 0.25]
STICK_KNOB = [1, 1, 1, 0.6]
STICK_CURSOR = [1, 0.85, 0.3, 0.8]
PROMPT_BACKDROP = [0, 0, 0, 0.5]
SCOPE_SHADE = [0, 0, 0, 0.35]
PHONE_FRAME = [0.9, 0.95, 1, 0.15]
CROSSHAIR = [1, 0.25, 0.2, 0.9]
CROSSHAIR2 = [1, 1, 1, 0.9]

# Window places (centre in reference units, size).
MENU_CENTRE, MENU_SIZE = (640, 325), (720, 590)
PHONE_SIZE = (440, 590)
KAKUNIN_CENTRE, KAKUNIN_SIZE = (640, 360), (520, 240)
CHAT_CENTRE, CHAT_SIZE = (640, 400), (620, 420)
GHOST_CENTRE, GHOST_SIZE = (640, 530), (560, 160)
KUJI_CENTRE, KUJI_SIZE = (640, 360), (520, 360)
TALK_CENTRE, TALK_SIZE = (640, 175), (720, 310)

ACCESSORY_ROW_HEIGHT = 44
LIST_SPACING = 4

# ---------------------------------------------------------------------------
# Building blocks
# ---------------------------------------------------------------------------


def vec(*values):
    return nums(values)


def placed(centre, size, anchor=(0.5, 0.5), parent=(REF_W, REF_H)):
    """A fixed-size rectangle pinned to one point of its parent; centre and the
    parent size in the same units, measured from the parent's bottom-left."""
    ax, ay = anchor
    return {"anchorMin": vec(ax, ay), "anchorMax": vec(ax, ay), "pivot": vec(0.5, 0.5),
            "anchoredPosition": vec(centre[0] - ax * parent[0], centre[1] - ay * parent[1]),
            "sizeDelta": vec(*size)}


def stretched(anchor_min=(0, 0), anchor_max=(1, 1), inset=(0, 0)):
    return {"anchorMin": vec(*anchor_min), "anchorMax": vec(*anchor_max), "pivot": vec(0.5, 0.5),
            "anchoredPosition": vec(0, 0), "sizeDelta": vec(-2 * inset[0], -2 * inset[1])}


def top_row(height):
    """A row of a stacked list: full width, pinned to the top."""
    return {"anchorMin": vec(0, 1), "anchorMax": vec(1, 1), "pivot": vec(0.5, 1),
            "anchoredPosition": vec(0, 0), "sizeDelta": vec(0, height)}


def component(kind, fields=None, enabled=True):
    return scene_data.component(kind, fields, None if enabled else False)


def image(colour, raycast=True, enabled=True):
    return component("Image", {"sprite": "", "color": vec(*colour), "raycastTarget": raycast}, enabled)


def text_component(content, size, colour, alignment):
    return component("Text", {"text": content, "fontSize": size, "alignment": alignment,
                              "color": vec(*colour), "raycastTarget": False})


def node(name, rect, components=(), children=(), active=True, scale=None):
    return scene_object(name, scale=scale, components=[component("RectTransform", rect)] + list(components),
                        children=list(children), layer="UI", active=None if active else False)


def text_node(name, content, rect, size=16, colour=LIGHT_TEXT, alignment="middle center"):
    return node(name, rect, [text_component(content, size, colour, alignment)])


def button_node(name, caption, rect, colour, font=16, active=True):
    label = text_node("Text", caption or "", stretched(inset=(3, 2)), font, DARK_TEXT)
    return node(name, rect, [image(colour), component("Button", {"interactable": True})], [label],
                active=active and caption is not None)


def field_node(name, placeholder, rect):
    return node(name, rect, [image(FIELD_BG),
                             component("InputField", {"text": "", "placeholder": placeholder,
                                                      "characterLimit": 0})])


def scroll_view(panel, rect, rows=()):
    content = node("Content", top_row(0), children=rows)
    return node("ScrollView", rect,
                [image(LIST_BG),
                 component("ScrollRect", {"content": "./" + panel + "/ScrollView/Content",
                                          "horizontal": False, "vertical": True, "stackContent": True,
                                          "spacing": LIST_SPACING})],
                [content])


def window(name, centre, size, children, colour=WINDOW_BG):
    return node(name, placed(centre, size), [image(colour)], children, active=False)


def grid(rows, step, top_left_centre):
    """Button places of a grid: {number: centre}, rows from the top; None skips a cell."""
    places = {}
    x0, y0 = top_left_centre
    for r, row in enumerate(rows):
        for c, cell in enumerate(row):
            if cell is not None:
                places[cell[0]] = (x0 + c * step[0], y0 - r * step[1])
    return places


def numbered_buttons(entries, places, size, colour, parent, font=16, anchor=(0, 0)):
    """Buttons "Button<n>" in number order (the order the game binds them)."""
    out = []
    for number, caption in sorted(entries):
        out.append(button_node("Button%d" % number, caption, placed(places[number], size, anchor, parent),
                               colour, font))
    return out


def cells(rows):
    return [cell for row in rows for cell in row if cell is not None]


def lock_item_numbers():
    return list(range(2, 11)) + list(range(15, 69))


# ---------------------------------------------------------------------------
# Panels
# ---------------------------------------------------------------------------


def top_menu():
    size = (130, 52)
    places = {}
    for r, row in enumerate(TOP_MENU_LEFT):
        for c, (number, _) in enumerate(row):
            places[number] = (85 + c * 140, 650 - r * 60)
    left = numbered_buttons(cells(TOP_MENU_LEFT), places, size, TOP_BUTTON, (REF_W, REF_H), 16, (0, 1))
    start_places = {n: (395 + i * 170, 50) for i, (n, _) in enumerate(TOP_MENU_START)}
    start = numbered_buttons(TOP_MENU_START, start_places, (160, 60), START_BUTTON, (REF_W, REF_H), 18,
                             (0.5, 0))
    buttons = sorted(left + start, key=lambda b: int(b["name"][len("Button"):]))

    rows = []
    for name in ACCESSORIES:
        entry_button = button_node("Button", name, stretched(inset=(4, 2)), ACCESSORY_BUTTON, 15)
        lock = node("Lock", {"anchorMin": vec(1, 0.5), "anchorMax": vec(1, 0.5), "pivot": vec(1, 0.5),
                             "anchoredPosition": vec(-10, 0), "sizeDelta": vec(30, 30)},
                    [image(LOCK_ICON, raycast=False)])
        rows.append(node(name, top_row(ACCESSORY_ROW_HEIGHT), children=[entry_button, lock]))
    accessories = scroll_view("TopMenu", placed((1140, 400), (260, 600), (1, 0.5)), rows)
    unlisted = node("UnlistedLocks", placed((1140, 60), (140, 40), (1, 0)),
                    children=[node("Lock%d" % n, placed((17 + 35 * i, 20), (30, 30), (0, 0), (140, 40)),
                                   [image(LOCK_ICON, raycast=False)])
                              for i, n in enumerate(UNLISTED_LOCK_ITEMS)],
                    active=False)
    # The clear backdrop keeps touches of the title screen from the play sticks.
    return node("TopMenu", stretched(), [image(CLEAR)], [accessories] + buttons + [unlisted])


def setup_menu():
    w, _ = MENU_SIZE
    places = grid(SETUP_MENU_GRID, (100, 64), (60, 500))
    buttons = []
    for number, caption in sorted(cells(SETUP_MENU_GRID)):
        b = button_node("Button%d" % number, caption, placed(places[number], (94, 56), (0, 0), MENU_SIZE),
                        SETUP_BUTTON, 15)
        if number in SETUP_MENU_HIDDEN:
            b["active"] = False
        buttons.append(b)
    texts = [text_node("Speed", SETUP_MENU_SPEED, placed((200, 560), (360, 40), (0, 0), MENU_SIZE), 18,
                       alignment="middle left")]
    for i, (name, content) in enumerate(SETUP_MENU_NOTES):
        texts.append(text_node(name, content, placed((w / 4 + i * w / 2, 80), (w / 2 - 20, 90), (0, 0),
                                                     MENU_SIZE), 15))
    return window("SetupMenu", MENU_CENTRE, MENU_SIZE, texts + buttons)


def move_menu():
    w, _ = MENU_SIZE
    colours = [WARP_BUTTON, TIME_BUTTON, WEATHER_BUTTON]
    texts, entries, y = [], [], 560
    for (header, caption, rows), colour in zip(MOVE_SECTIONS, colours):
        texts.append(text_node(header, caption, placed((w / 2, y), (w - 40, 30), (0, 0), MENU_SIZE), 20))
        y -= 48
        for row in rows:
            for c, cell in enumerate(row):
                if cell is not None:
                    entries.append((cell[0], cell[1], (60 + c * 100, y), colour))
            y -= 64
        y -= 8
    buttons = [button_node("Button%d" % n, caption, placed(centre, (94, 56), (0, 0), MENU_SIZE), colour, 15)
               for n, caption, centre, colour in sorted(entries)]
    return window("Move", MENU_CENTRE, MENU_SIZE, texts + buttons)


def game_hud():
    screen = (REF_W, REF_H)
    children = [
        node("Scope", stretched(), [image(SCOPE_SHADE, raycast=False, enabled=False)]),
        node("SmartPhone", stretched(inset=(16, 16)), [image(PHONE_FRAME, raycast=False, enabled=False)]),
        node("Panel", placed((640, 180), (540, 230), (0.5, 0)), [image(PROMPT_BACKDROP, raycast=False,
                                                                        enabled=False)]),
        node("crosshair", placed((640, 360), (24, 24)), [image(CROSSHAIR, raycast=False)]),
        node("crosshair2", placed((640, 360), (24, 24)), [image(CROSSHAIR2, raycast=False)]),
    ]
    for name, centre, size, anchor, font, alignment in GAME_TEXTS:
        children.append(text_node(name, "", placed(centre, size, anchor), font, alignment=alignment))
    for name, kind, surface, centre, anchor in STICKS:
        diameter = 2 * STICK_RADIUS
        stick_parts = [
            node("Base", stretched(), [image(STICK_BASE, raycast=False)]),
            node("Stick", placed((STICK_RADIUS, STICK_RADIUS), (80, 80), (0, 0), (diameter, diameter)),
                 [image(STICK_KNOB, raycast=False)]),
            node("TouchCursor", placed((STICK_RADIUS, STICK_RADIUS), (40, 40), (0, 0), (diameter, diameter)),
                 [image(STICK_CURSOR, raycast=False)]),
        ]
        children.append(node(name, placed(centre, (diameter, diameter), anchor),
                             [component(kind, {"_cursor": "./Game/%s/TouchCursor" % name,
                                               "touchEventHandler": "./" + surface,
                                               "_radius": STICK_RADIUS})],
                             stick_parts, scale=STICK_HIDDEN_SCALE))
    pad_group = (240, 340)
    pads = [node(name, placed(centre, (PAD_SIZE, PAD_SIZE), (0, 0), pad_group),
                 [image(PAD_COLOUR), component("EventTrigger"), component("Joypad")],
                 [text_node("Text", label, stretched(), 24, DARK_TEXT)])
            for name, label, centre in PADS]
    children.append(node("Joypad", placed((REF_W - 120, 170), pad_group, (1, 0)), children=pads))
    for number, caption in GAME_BUTTONS:
        centre = (153 + (number - 1) * 114, 688)
        anchor = (centre[0] / REF_W, 1)
        children.append(button_node("Button%d" % number, caption, placed(centre, (100, 52), anchor, screen),
                                    HUD_BUTTON, 16))
    # No backdrop: touches fall through to the touch surfaces.
    return node("Game", stretched(), children=children, active=False)


def mission():
    w, _ = MENU_SIZE
    return window("Mission", MENU_CENTRE, MENU_SIZE, [
        text_node("Text", MISSION_HEADER, placed((300, 560), (580, 40), (0, 0), MENU_SIZE), 18,
                  alignment="middle left"),
        button_node("Button1", "Close", placed((650, 560), (100, 44), (0, 0), MENU_SIZE), PLAIN_BUTTON),
        scroll_view("Mission", placed((w / 2, 270), (w - 20, 510), (0, 0), MENU_SIZE)),
    ])


def kakunin():
    return window("Kakunin", KAKUNIN_CENTRE, KAKUNIN_SIZE, [
        text_node("Text", KAKUNIN_TEXT, placed((260, 160), (500, 120), (0, 0), KAKUNIN_SIZE), 18),
    ] + numbered_buttons(KAKUNIN_BUTTONS, {1: (140, 45), 2: (380, 45)}, (180, 56), PLAIN_BUTTON,
                         KAKUNIN_SIZE, 18), DIALOG_BG)


def smart_phone():
    w, _ = PHONE_SIZE
    places = {n: (64 + i * 104, 40) for i, (n, _) in enumerate(SMART_PHONE_BUTTONS)}
    return window("SmartPhone", MENU_CENTRE, PHONE_SIZE,
                  numbered_buttons(SMART_PHONE_BUTTONS, places, (96, 52), PLAIN_BUTTON, PHONE_SIZE, 15)
                  + [scroll_view("SmartPhone", placed((w / 2, 330), (w - 20, 500), (0, 0), PHONE_SIZE))])


def chat():
    places = {"Button": (555, 35), "Button (1)": (535, 385), "Button (2)": (330, 385)}
    sizes = {"Button": (110, 44), "Button (1)": (150, 40), "Button (2)": (140, 40)}
    buttons = [button_node(name, caption, placed(places[name], sizes[name], (0, 0), CHAT_SIZE), PLAIN_BUTTON)
               for name, caption in CHAT_BUTTONS]
    return window("Chat", CHAT_CENTRE, CHAT_SIZE, buttons + [
        field_node("NameField", "Name", placed((130, 385), (240, 40), (0, 0), CHAT_SIZE)),
        field_node("TextField", "Chat", placed((250, 35), (480, 44), (0, 0), CHAT_SIZE)),
        text_node("Text", "", placed((310, 215), (600, 280), (0, 0), CHAT_SIZE), 15, alignment="lower left"),
    ])


def ghost():
    places = {"Button": (150, 45), "Button (1)": (420, 115), "Button (2)": (420, 45)}
    sizes = {"Button": (270, 48), "Button (1)": (240, 44), "Button (2)": (240, 48)}
    buttons = [button_node(name, caption, placed(places[name], sizes[name], (0, 0), GHOST_SIZE), PLAIN_BUTTON)
               for name, caption in GHOST_BUTTONS]
    return window("Ghost", GHOST_CENTRE, GHOST_SIZE, buttons + [
        field_node("NameField", "Name", placed((150, 115), (270, 44), (0, 0), GHOST_SIZE)),
    ])


def kuji():
    digits = []
    for k in range(4):
        x = 170 + 60 * k
        digits.append(button_node("Button (%d)" % (k + 1), "+", placed((x, 245), (54, 44), (0, 0), KUJI_SIZE),
                                  PLAIN_BUTTON, 22))
    for k in range(4):
        x = 170 + 60 * k
        digits.append(button_node("Button (%d)" % (k + 5), "-", placed((x, 105), (54, 44), (0, 0), KUJI_SIZE),
                                  PLAIN_BUTTON, 22))
    return window("Kuji", KUJI_CENTRE, KUJI_SIZE, digits + [
        button_node("Button2", "Buy", placed((160, 40), (180, 50), (0, 0), KUJI_SIZE), START_BUTTON, 18),
        button_node("Button3", "Cancel", placed((360, 40), (180, 50), (0, 0), KUJI_SIZE), PLAIN_BUTTON, 18),
        text_node("Text", "", placed((260, 315), (500, 70), (0, 0), KUJI_SIZE), 16),
        text_node("Text (1)", "0000", placed((260, 175), (280, 80), (0, 0), KUJI_SIZE), 56),
    ], DIALOG_BG)


def loading():
    return node("LOADING", stretched(), [image(LOADING_BG)],
                [text_node("Text", LOADING_TEXT, placed((640, 360), (600, 80)), 32)], active=False)


def talk():
    places = grid(TALK_GRID, (96, 70), (378, 230))
    buttons = numbered_buttons(cells(TALK_GRID), places, (90, 60), TALK_BUTTON, TALK_SIZE, 16)
    return window("Talk", TALK_CENTRE, TALK_SIZE, [
        text_node("Text", TALK_TITLE, placed((120, 285), (220, 36), (0, 0), TALK_SIZE), 20,
                  alignment="middle left"),
        text_node("Text2", "", placed((165, 135), (310, 250), (0, 0), TALK_SIZE), 14, alignment="upper left"),
        text_node("Text3", "", placed((520, 285), (380, 36), (0, 0), TALK_SIZE), 14, alignment="middle left"),
    ] + buttons)


def touch_surfaces():
    return [
        node("TouchAreaL", stretched((0, 0), (TOUCH_SPLIT, 1)), [image(CLEAR), component("TouchEventHandler")]),
        node("TouchAreaR", stretched((TOUCH_SPLIT, 0), (1, 1)), [image(CLEAR), component("TouchEventHandlerR")]),
    ]


def canvas():
    panels = [top_menu(), setup_menu(), move_menu(), game_hud(), mission(), kakunin(), smart_phone(), chat(),
              ghost(), kuji(), loading(), talk()]
    fps = text_node("FPS", "", placed((48, 704), (88, 24), (0, 1)), 14, alignment="middle left")
    # The touch surfaces lie behind every panel, so a panel's own elements always
    # take a press first.
    return {"name": "Canvas", "layer": "UI",
            "components": [component("RectTransform", stretched()),
                           component("Canvas", {"referenceResolution": vec(REF_W, REF_H),
                                                "matchWidthOrHeight": MATCH_HEIGHT})],
            "children": touch_surfaces() + panels + [fps]}


# The rows the phone list instantiates under its Content at run time: "Node"
# shows one line; "Node2" adds the call, timeline and delete buttons (a contact
# row uses the first two as call and delete).
ROW_HEIGHT = 56
ROW_BUTTONS = ("通话", "动态", "删除")


def phone_row(name, buttons=()):
    width = PHONE_SIZE[0] - 20
    text_width = width - 16 - len(buttons) * 84
    text = text_node("Text", "", placed((8 + text_width / 2, ROW_HEIGHT / 2), (text_width, ROW_HEIGHT - 8), (0, 0),
                                       (width, ROW_HEIGHT)), 15, LIGHT_TEXT, "middle left")
    row_buttons = [button_node("Button" if i == 0 else "Button (%d)" % i, caption,
                               placed((width - 44 - (len(buttons) - 1 - i) * 84, ROW_HEIGHT / 2), (78, 44), (0, 0),
                                      (width, ROW_HEIGHT)), PLAIN_BUTTON, 14)
                   for i, caption in enumerate(buttons)]
    return node(name, top_row(ROW_HEIGHT), [image(LIST_BG, raycast=False)], [text] + row_buttons)


def lock_icon_paths():
    content = "/Canvas/TopMenu/ScrollView/Content/"
    by_number = {n: content + name + "/Lock" for n, name in zip(lock_item_numbers(), ACCESSORIES)}
    for n in UNLISTED_LOCK_ITEMS:
        by_number[n] = "/Canvas/TopMenu/UnlistedLocks/Lock%d" % n
    return [by_number[slot + 2] for slot in range(LOCK_SLOTS)]


def write(path, data):
    save_json(path, data, newline="\n")


def main():
    assert len(ACCESSORIES) == 63 and len(lock_item_numbers()) == 63
    folder = os.path.join(ASSETS, "templates", "ui")
    write(os.path.join(folder, "Canvas.json"), canvas())
    write(os.path.join(folder, "lock_icons.json"), {"LockItems": lock_icon_paths()})
    write(os.path.join(ASSETS, "templates", "Node.json"), phone_row("Node"))
    write(os.path.join(ASSETS, "templates", "Node2.json"), phone_row("Node2", ROW_BUTTONS))


if __name__ == "__main__":
    main()
