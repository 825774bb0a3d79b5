"""The trade table and its surroundings: the background, the table top, the bot, the two
hands, both sets of table buttons, the fairness slider and the bot's refusal bubble."""

import math

import icons as I
import palette as P
import style as St
import svg as S
from manifest import Entry

# World sprites are drawn at 192 reference pixels per world unit (the camera's half-height
# of 5 units over 960 pixels).
PX = 192


def background():
    """The soft backdrop behind every screen: a gentle sky-to-peach wash with big pale
    bubbles and a sprinkle of confetti."""
    doc = S.Svg(1080, 1920)
    wash = doc.linear([(0, "#DDF1FF"), (0.45, P.LAVENDER), (1, P.PEACH)])
    doc.add(S.rect(0, 0, 1080, 1920, fill=wash))
    for x, y, r, c in ((120, 260, 220, P.WHITE), (980, 640, 260, P.WHITE),
                       (60, 1180, 180, P.WHITE), (900, 1500, 240, "#FFEAF4"),
                       (420, 1780, 200, P.WHITE), (640, 120, 150, "#FFF6D8")):
        doc.add(S.circle(x, y, r, fill=c, opacity=0.35))
    colours = [P.PINK, P.YELLOW, P.SKY, P.GREEN, P.PURPLE, P.ORANGE]
    bits = {c: [] for c in colours}
    k = 0
    for j in range(9):
        for i in range(5):
            x = 90 + i * 220 + (110 if j % 2 else 0) + ((j * 37 + i * 53) % 60) - 30
            y = 100 + j * 215 + ((i * 71 + j * 29) % 80) - 40
            c = colours[k % len(colours)]
            k += 1
            if k % 3 == 0:
                bits[c].append(S.circle(x, y, 9))
            elif k % 3 == 1:
                bits[c].append(S.rect(x - 7, y - 16, 14, 32, 7))
            else:
                bits[c].append(S.rect(x - 16, y - 7, 32, 14, 7))
    for c, elems in bits.items():
        doc.add(S.group(elems, fill=c, opacity=0.33))
    return doc.text()


def table_top():
    """The play table: a candy-caramel rim round two felt mats, the bot's (lilac, far side)
    and the player's (mint, near side), split by a dashed line where the player's pile stops
    (world y 2.6)."""
    w, h = 1080, 1240
    doc = S.Svg(w, h)
    split = (5.0 - 2.45) * PX  # the line between the halves (table y 2.45; the top is at 5.0)
    # Shadow under the table, then the rim.
    doc.add(S.rect(16, 40, w - 32, h, 90, fill=P.SHADOW, opacity=0.18))
    rim = doc.linear([(0, "#FFD19A"), (1, "#F5A65B")])
    doc.add(S.rect(20, 20, w - 40, h + 60, 90, fill="#A8602A", stroke="#A8602A",
                   stroke_width=10))
    doc.add(S.rect(20, 20, w - 40, h + 60, 90, fill=rim))
    doc.add(S.rect(44, 30, w - 88, 26, 13, fill=P.WHITE, opacity=0.35))
    # The two mats.
    bot = doc.linear([(0, "#E3D4FF"), (1, P.LILAC)])
    you = doc.linear([(0, P.MINT), (1, "#8FE3C4")])
    doc.add(S.rect(58, 62, w - 116, split - 62 - 10, 60, fill="#8A6CC8"))
    doc.add(S.rect(62, 66, w - 124, split - 70 - 10, 56, fill=bot))
    doc.add(S.rect(58, split + 10, w - 116, h - split + 60, 60, fill="#4FAE8C"))
    doc.add(S.rect(62, split + 14, w - 124, h - split + 60, 56, fill=you))
    # Felt dots.
    for j in range(8):
        for i in range(7):
            x = 130 + i * 137 + (68 if j % 2 else 0)
            y = 110 + j * 150
            if x > w - 100 or abs(y - split) < 50:
                continue
            doc.add(S.circle(x, y, 10, fill=P.WHITE, opacity=0.25))
    # The dashed line that ends the player's side.
    doc.add(S.path("M110 %sL%s %s" % (S.num(split), S.num(w - 110), S.num(split)), fill="none",
                   stroke=P.WHITE, stroke_width=12, stroke_linecap="round",
                   stroke_dasharray="2 34", opacity=0.9))
    return doc.text()


ROBOT_FACES = ("idle", "thinking", "pleased", "refusing", "sad")
GLOW = "#8FF6FF"  # the screen face's light


def robot_face(doc, face):
    """The robot's screen face: its eyes and mouth drawn in the screen's cyan light."""
    def eye(x, y=230, rx=22, ry=32, look=(0, 0)):
        doc.add(S.ellipse(x, y, rx + 8, ry + 8, fill="#7CF3FF", opacity=0.35))
        doc.add(S.ellipse(x, y, rx, ry, fill=GLOW))
        doc.add(S.ellipse(x - 7 + look[0], y - 12 + look[1], 7, 10, fill=P.WHITE))

    def line(d, width=12):
        doc.add(S.path(d, fill="none", stroke=GLOW, stroke_width=width, stroke_linecap="round",
                       stroke_linejoin="round"))

    def blush(opacity=0.6):
        doc.add(S.ellipse(176, 300, 22, 12, fill=P.PINK, opacity=opacity),
                S.ellipse(384, 300, 22, 12, fill=P.PINK, opacity=opacity))

    if face == "idle":
        for x in (220, 340):
            eye(x)
        doc.add(S.path("M236 296 Q280 330 324 296", fill="none", stroke=GLOW, stroke_width=12,
                       stroke_linecap="round"))
        blush()
    elif face == "thinking":
        # Looking up to one side, one brow raised, the mouth pushed aside.
        for x in (224, 344):
            eye(x, 226, 20, 30, look=(12, -6))
        line("M196 176 Q220 160 246 170", 9)
        line("M318 184 L368 180", 9)
        line("M250 306 Q268 298 286 306 Q302 314 316 304", 10)
        for i, x in enumerate((380, 400, 420)):
            doc.add(S.circle(x, 330 - 10 * i, 5 + i, fill=GLOW, opacity=0.8))
    elif face == "pleased":
        # Eyes shut in two happy arcs over a wide open smile.
        line("M192 240 Q220 196 248 240", 14)
        line("M312 240 Q340 196 368 240", 14)
        doc.add(S.path("M222 282 L338 282 Q330 338 280 338 Q230 338 222 282Z", fill=GLOW,
                       stroke=GLOW, stroke_width=8, stroke_linejoin="round"))
        doc.add(S.path("M246 314 Q280 300 314 314 Q300 330 280 330 Q260 330 246 314Z",
                       fill="#FF8FC4"))
        blush(0.85)
    elif face == "refusing":
        # Narrowed eyes under cross brows, the mouth a firm frown.
        for x in (220, 340):
            eye(x, 240, 22, 18)
        line("M186 196 L248 214", 12)
        line("M374 196 L312 214", 12)
        line("M238 318 Q280 290 322 318")
    elif face == "sad":
        # Drooping brows, low eyes, a tear and a wobbly frown.
        for x in (220, 340):
            eye(x, 244, 20, 26, look=(0, 6))
        line("M190 200 L246 186", 10)
        line("M370 200 L314 186", 10)
        line("M236 326 Q258 304 280 312 Q302 304 324 326", 11)
        doc.add(S.path("M200 272 Q190 290 192 300 Q194 312 204 312 Q214 312 214 300 "
                       "Q214 290 200 272Z", fill="#BDEBFF", stroke="#6FC8F0", stroke_width=3))
        blush(0.3)
    else:
        raise ValueError(face)


def robot(face="idle"):
    """The bot: a friendly robot whose screen face looks over its pile of toys; `face` is
    one of ROBOT_FACES."""
    doc = S.Svg(560, 440)
    # Antenna.
    doc.add(St.stroke_line("M280 80 L280 34", P.INK, 18), St.stroke_line("M280 80 L280 34",
                                                                        "#9AA3B8", 9))
    doc.add(St.candy(doc, [S.circle(280, 28, 22)], P.PINK, width=7))
    # Ears.
    for x in (56, 504):
        doc.add(St.candy(doc, [S.rect(x - 34, 170, 68, 110, 30)], P.PURPLE, width=8))
        doc.add(S.circle(x, 225, 14, fill="#DDE2EC", stroke=P.INK, stroke_width=4))
    # Head.
    doc.add(St.candy(doc, [S.rect(70, 70, 420, 350, 110)], P.LILAC, line="#6A4FB0", width=10))
    doc.add(St.gloss(170, 110, 70, 20, rotate=-8, opacity=0.5))
    # The screen face.
    screen = doc.linear([(0, "#3A3170"), (1, "#221C47")])
    doc.add(S.rect(120, 140, 320, 220, 70, fill="#6A4FB0"))
    doc.add(S.rect(128, 148, 304, 204, 64, fill=screen))
    robot_face(doc, face)
    doc.add(S.rect(150, 160, 140, 18, 9, fill=P.WHITE, opacity=0.12))
    # Bolts.
    for x, y in ((112, 112), (448, 112), (112, 378), (448, 378)):
        doc.add(S.circle(x, y, 9, fill="#DDE2EC", stroke="#6A4FB0", stroke_width=3))
    return doc.text()


def user_hand():
    """The player's hand coming up from below, index finger pointing up. The fingertip is at
    (128, 170) of 256 x 512: 86 units above the middle."""
    doc = S.Svg(256, 512)
    skin, line = "#FFD3B4", "#C77B55"
    # Sleeve and cuff.
    sleeve = doc.linear([(0, P.SKY), (1, P.BLUE)], x1=0, y1=0, x2=100, y2=0)
    doc.add(S.rect(58, 350, 140, 190, 20, fill="#2F4FB8", stroke="#2F4FB8", stroke_width=10,
                   stroke_linejoin="round"))
    doc.add(S.rect(58, 350, 140, 190, 20, fill=sleeve))
    for y in (410, 460):
        doc.add(S.rect(58, y, 140, 16, fill=P.WHITE, opacity=0.55))
    # Hand: palm and pointing finger as one piece, then the curled fingers and the thumb.
    # One gradient in user space lights the whole hand from the top left.
    lit = doc.linear([(0, "#FFE6D4"), (0.6, skin), (1, "#F2B894")], 60, 160, 200, 360,
                     user=True)
    palm = [S.ellipse(128, 300, 62, 58), S.rect(106, 160, 44, 150, 22)]
    doc.add(S.group(palm, fill=line, stroke=line, stroke_width=9))
    doc.add(S.group(palm, fill=lit))
    for y in (270, 300, 330):
        knuckle = [S.rect(148, y - 15, 50, 30, 15)]
        doc.add(S.group(knuckle, fill=line, stroke=line, stroke_width=7))
        doc.add(S.group(knuckle, fill=lit))
    thumb = [S.rect(62, 264, 60, 32, 16, transform="rotate(-35 92 280)")]
    doc.add(S.group(thumb, fill=line, stroke=line, stroke_width=7))
    doc.add(S.group(thumb, fill=lit))
    doc.add(S.rect(116, 166, 24, 20, 10, fill=P.WHITE, opacity=0.6))  # fingernail
    doc.add(St.candy(doc, [S.rect(54, 336, 148, 36, 18)], P.WHITE, line="#7C8FC8", width=7))
    return doc.text()


def bot_hand():
    """The bot's hand coming down from above, a robot finger pointing down. The fingertip is
    at (128, 342) of 256 x 512: 86 units below the middle."""
    doc = S.Svg(256, 512)
    metal = doc.linear([(0, "#C9CFE0"), (0.5, "#F2F4FA"), (1, "#A9B1C8")], x1=0, y1=0, x2=100,
                       y2=0)
    # Arm segments with joints.
    doc.add(St.candy(doc, [S.rect(82, -30, 92, 150, 30)], P.PURPLE, line="#5B3AA8", width=9))
    doc.add(St.candy(doc, [S.circle(128, 128, 30)], P.LILAC, line="#5B3AA8", width=8))
    doc.add(S.circle(128, 128, 10, fill="#5B3AA8"))
    doc.add(St.candy(doc, [S.rect(90, 140, 76, 70, 24)], P.PURPLE, line="#5B3AA8", width=9))
    # The hand: a rounded metal mitt with a pointing finger.
    doc.add(S.rect(66, 196, 124, 110, 44, fill="#5E6680", stroke="#5E6680", stroke_width=10,
                   stroke_linejoin="round"))
    doc.add(S.rect(106, 230, 44, 120, 22, fill="#5E6680", stroke="#5E6680", stroke_width=10))
    doc.add(S.rect(66, 196, 124, 110, 44, fill=metal))
    doc.add(S.rect(106, 230, 44, 120, 22, fill=metal))
    for x in (76, 152):
        doc.add(S.rect(x, 270, 30, 40, 15, fill=metal, stroke="#5E6680", stroke_width=6))
    doc.add(S.path("M112 296 L144 296", stroke="#8B93AA", stroke_width=4, stroke_linecap="round"))
    doc.add(S.circle(128, 332, 10, fill="#7CF3FF", stroke="#3A8FA8", stroke_width=3))
    doc.add(S.rect(80, 206, 60, 14, 7, fill=P.WHITE, opacity=0.6))
    return doc.text()


def table_button(kind, bot=False):
    """One of the three table buttons: add more (orange, plus), trade (green, swap arrows),
    cancel (red, cross). The player's are round candy buttons; the bot's are the robot's own
    lilac metal plates with bolts, the action a small coloured lamp in the middle, so they
    never read as copies of the player's."""
    colour = {"add": P.ORANGE, "trade": P.GREEN, "cancel": P.RED}[kind]
    icon = {"add": I.plus, "trade": I.swap, "cancel": I.cross}[kind]
    doc = S.Svg(256, 256)
    if not bot:
        doc.add(St.round_button(doc, 128, 120, 108, colour, width=8))
        doc.add(icon(128, 112, 120))
    else:
        plate = P.PURPLE
        doc.add(St.button(doc, 24, 24, 208, 200, plate, radius=52, width=8))
        doc.add(S.rect(46, 42, 164, 138, 36, fill="none", stroke=P.WHITE, stroke_width=4,
                       opacity=0.4))
        for x, y in ((48, 46), (208, 46), (48, 178), (208, 178)):
            doc.add(S.circle(x, y, 7, fill="#DDE2EC", stroke=P.darker(plate, 0.45),
                             stroke_width=2.5))
        doc.add(St.round_button(doc, 128, 112, 62, colour, width=6))
        doc.add(icon(128, 106, 70))
    return doc.text()


def slider_piece(colour, line):
    """A rounded bar that stretches (nine-sliced): the fairness slider's track and fill."""
    doc = S.Svg(240, 64)
    face = doc.linear([(0, P.lighter(colour, 0.35)), (0.55, colour), (1, P.darker(colour, 0.1))])
    doc.add(S.rect(0, 0, 240, 64, 32, fill=line))
    doc.add(S.rect(5, 5, 230, 54, 27, fill=face))
    doc.add(S.rect(26, 11, 188, 13, 6.5, fill=P.WHITE, opacity=0.35))
    return doc.text()


def slider_frame():
    """Drawn over the slider: a dark rounded frame, end caps with the two sides' faces, and
    the mark of a fair trade in the middle. 900 x 140: the bar runs from x 110 to 790,
    y 38 to 102."""
    doc = S.Svg(900, 140)
    doc.add(S.rect(102, 30, 696, 80, 40, fill="none", stroke=P.INK, stroke_width=10))
    doc.add(S.path("M450 14 L466 36 L434 36Z", fill=P.WHITE, stroke=P.INK, stroke_width=6,
                   stroke_linejoin="round"))
    doc.add(S.rect(444, 40, 12, 60, 6, fill=P.WHITE, opacity=0.85))
    doc.add(S.circle(70, 70, 62, fill=P.WHITE, stroke=P.INK, stroke_width=8))
    doc.add(I.robot_head(doc, 70, 74, 92))
    doc.add(S.circle(830, 70, 62, fill=P.WHITE, stroke=P.INK, stroke_width=8))
    doc.add(I.kid_face(doc, 830, 70, 100))
    return doc.text()


def slider_handle():
    doc = S.Svg(128, 128)
    doc.add(St.round_button(doc, 64, 60, 54, P.WHITE, line=P.INK, width=6))
    doc.add(I.scale(64, 56, 74))
    return doc.text()


def bot_no_bubble():
    """The bot's refusal: a speech bubble whose tail points up to the robot, with two cross
    puffs of annoyance; the message is written by the game in the middle."""
    doc = S.Svg(620, 300)
    body = "M70 70 Q70 44 100 44 L250 44 L292 12 L300 44 L540 44 Q570 44 570 74 L570 230 " \
           "Q570 260 540 260 L100 260 Q70 260 70 230Z"

    def sh(dy, grow, col, op):
        return S.path(body, fill=col, opacity=op, transform="translate(0 %s)" % S.num(dy))
    doc.add(St.drop_shadow(sh, 12))
    doc.add(S.path(body, fill=P.RED, stroke=P.RED, stroke_width=14, stroke_linejoin="round"))
    face = doc.linear([(0, P.WHITE), (1, "#FFE3E6")])
    doc.add(S.path(body, fill=face))
    for x, y, a in ((56, 48, -20), (584, 60, 25)):
        g = []
        for k in range(4):
            t = math.radians(a + 90 * k)
            g.append(St.stroke_line("M%s %sQ%s %s %s %s" % (
                S.num(x + 10 * math.cos(t)), S.num(y + 10 * math.sin(t)),
                S.num(x + 14 * math.cos(t + 0.8)), S.num(y + 14 * math.sin(t + 0.8)),
                S.num(x + 24 * math.cos(t + 0.2)), S.num(y + 24 * math.sin(t + 0.2))),
                P.RED, 8))
        doc.add(g)
    return doc.text()


def entries():
    return [
        Entry("table/background.svg", background,
              "The soft backdrop: sky-to-peach wash, pale bubbles, a sprinkle of confetti.",
              "behind every screen (world, lowest sorting order; or a full-screen canvas "
              "image)", "1080 x 1920 (full screen; 5.625 x 10 world units)"),
        Entry("table/table_top.svg", table_top,
              "The play table: caramel rim, the bot's lilac mat (far) and the player's mint "
              "mat (near), dashed line at world y 2.6 (the player's pile cap).",
              "`TradeTable`, below the toys and buttons; its drop collider covers it",
              "1080 x 1240 from screen y 680 to the top (centre world (0, 1.77), 5.625 x 6.46 "
              "units); the bottom edge hides under the shelf"),
        Entry("table/robot.svg", robot,
              "The bot: a lilac robot with a screen face, cyan eyes and a smile.",
              "the bot's side, behind `BotHolder`'s pile (lower sorting order than the toys)",
              "560 x 440 (2.9 x 2.3 units), centred at about world (0, 4.3)"),
        Entry("table/robot_thinking.svg", lambda: robot("thinking"),
              "The bot thinking: eyes up to one side, a brow raised, thought dots.",
              "the robot's face while the player's hand is out (`RobotFace`)", "560 x 440"),
        Entry("table/robot_pleased.svg", lambda: robot("pleased"),
              "The bot pleased: happy shut eyes, a wide open smile, rosy cheeks.",
              "the robot's face when it accepts or adds a toy (`RobotFace`)", "560 x 440"),
        Entry("table/robot_refusing.svg", lambda: robot("refusing"),
              "The bot refusing: narrowed eyes under cross brows, a firm frown.",
              "the robot's face as it says \"No way!\", shaking its head (`RobotFace`)",
              "560 x 440"),
        Entry("table/robot_sad.svg", lambda: robot("sad"),
              "The bot sad: drooping brows, a tear, a wobbly frown.",
              "the robot's face when the player cancels (`RobotFace`)", "560 x 440"),
        Entry("table/user_hand.svg", user_hand,
              "The player's hand from below, index finger up, blue sleeve.",
              "`UserHand` (parked at y -8, stops at y -0.8)",
              "230 x 460 (1.2 x 2.4 units)",
              note="Fingertip at (128, 170) of the 256 x 512 view: with the sprite's centre "
                   "as pivot it lies 0.4 units above the hand's position, so at y -0.8 it "
                   "presses a button at y -0.5."),
        Entry("table/bot_hand.svg", bot_hand,
              "The bot's hand from above: purple robot arm, metal mitt, finger down.",
              "`BotHand` (parked at y 9, stops 0.4 above the button)",
              "230 x 460 (1.2 x 2.4 units)",
              note="Fingertip at (128, 342): 0.4 units below the centre pivot, so it lands on "
                   "the button's centre."),
        Entry("table/btn_add.svg", lambda: table_button("add"),
              "Player's add-more button: orange, round, plus.",
              "`UserAdd` (sprite + box collider), row at world y -0.5", "200 x 200 (1.04 units)"),
        Entry("table/btn_trade.svg", lambda: table_button("trade"),
              "Player's trade button: green, round, two chasing arrows.",
              "`UserAccept`", "200 x 200 (1.04 units)"),
        Entry("table/btn_cancel.svg", lambda: table_button("cancel"),
              "Player's cancel button: red, round, cross.",
              "`UserRefuse`", "200 x 200 (1.04 units)"),
        Entry("table/bot_btn_add.svg", lambda: table_button("add", True),
              "Bot's add-more button: orange robot plate with bolts, plus.",
              "the bot's add button, row near world y 3", "170 x 170 (0.9 units)"),
        Entry("table/bot_btn_trade.svg", lambda: table_button("trade", True),
              "Bot's accept button: green robot plate, chasing arrows.",
              "the bot's accept button", "170 x 170 (0.9 units)"),
        Entry("table/bot_btn_cancel.svg", lambda: table_button("cancel", True),
              "Bot's cancel button: red robot plate, cross.",
              "the bot's cancel button", "170 x 170 (0.9 units)"),
        Entry("table/slider_track.svg", lambda: slider_piece("#6FE0C0", "#2E8F74"),
              "Fairness slider background: the player's mint bar.",
              "`FairnessSlider` background (the part of the bar the fill leaves)",
              "680 x 64 inside the frame", slices=(32, 32, 32, 32)),
        Entry("table/slider_fill.svg", lambda: slider_piece(P.PURPLE, "#5B3AA8"),
              "Fairness slider fill: the bot's purple bar.",
              "`FairnessSlider` fill: grows with the value, so a fuller bar means the bot's "
              "side is worth more", "value x 680 by 64", slices=(32, 32, 32, 32)),
        Entry("table/slider_frame.svg", slider_frame,
              "Frame over the slider: outline, a fair-trade mark in the middle, the robot's "
              "face at the fill's start (left) and the player's face at the end (right).",
              "over `FairnessSlider`, around world y 0.3", "900 x 140",
              note="The bar runs from x 110 to 790 and y 38 to 102 of the frame; flip the "
                   "frame if the fill starts at the right."),
        Entry("table/slider_handle.svg", slider_handle,
              "Slider knob: a white button with a balance.", "`FairnessSlider` handle",
              "110 x 110"),
        Entry("table/bot_no_bubble.svg", bot_no_bubble,
              "The bot's refusal: a white speech bubble with a red edge, tail pointing up at "
              "the robot, two puffs of annoyance; room for the message in the middle "
              "(about 440 x 160).", "`BotAngryMessage` (self-hiding notice)", "620 x 300"),
    ]
