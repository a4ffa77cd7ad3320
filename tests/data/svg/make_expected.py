#!/usr/bin/python3
"""Expected SVG lines of the cylinder and valve symbols, worked out from the text of
record layouts, primitives and symbol geometry alone (not from the drawers under test).

Arithmetic: record fields are f32; each argument handed to a primitive is formed in long double
(numpy.longdouble, the x87 80-bit format) from the record's floats and the constants, in the
order the text writes it, and rounded once to f32. Every such value is also worked out exactly
(fractions) and rounded once to f32; the script stops if the two disagree, so the files do not
hang on a last-bit detail of the extended format.

Run with Debian's python3 and python3-numpy:  /usr/bin/python3 make_expected.py
It rewrites the cylinder_*.txt and valve_*.txt files beside it.
"""
from fractions import Fraction
import math
import os
import sys

import numpy as np

LD = np.longdouble
HERE = os.path.dirname(os.path.abspath(__file__))


class V:
    """A value carried both in long double and exactly."""

    def __init__(self, ld, exact):
        self.ld = ld
        self.ex = exact

    @staticmethod
    def const(text):
        return V(LD(text), Fraction(text))

    @staticmethod
    def f32(x):
        x = fraction_to_f32(Fraction(x)) if isinstance(x, str) else np.float32(x)
        return V(LD(x), Fraction(float(x)))

    def __add__(self, o):
        o = lift(o)
        return V(self.ld + o.ld, self.ex + o.ex)

    def __radd__(self, o):
        return lift(o) + self

    def __sub__(self, o):
        o = lift(o)
        return V(self.ld - o.ld, self.ex - o.ex)

    def __rsub__(self, o):
        return lift(o) - self

    def __mul__(self, o):
        o = lift(o)
        return V(self.ld * o.ld, self.ex * o.ex)

    def __rmul__(self, o):
        return lift(o) * self

    def __truediv__(self, o):
        o = lift(o)
        return V(self.ld / o.ld, self.ex / o.ex)


def lift(o):
    if isinstance(o, V):
        return o
    if isinstance(o, str):
        return V.const(o)
    if isinstance(o, int):
        return V(LD(o), Fraction(o))
    raise TypeError(o)


def fraction_to_f32(q):
    """Exact rational to the nearest f32, ties to even."""
    if q == 0:
        return np.float32(0)
    sign = -1 if q < 0 else 1
    q = abs(q)
    e = math.floor(math.log2(q.numerator) - math.log2(q.denominator))
    while Fraction(2) ** e > q:
        e -= 1
    while Fraction(2) ** (e + 1) <= q:
        e += 1
    scale = Fraction(2) ** (e - 23)
    m = q / scale
    n = math.floor(m)
    rest = m - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return np.float32(sign * float(n * scale))


def F32(v):
    """Rounds once to f32; both paths must agree."""
    if isinstance(v, np.float32):
        return v
    v = lift(v)
    a = np.float32(v.ld)
    b = fraction_to_f32(v.ex)
    if a != b:
        sys.exit(f"long double and exact differ: {a!r} {b!r} ({v.ex})")
    return a


def N(v):
    """SvgNumber: two decimals, ties away from zero, trailing zeros and point dropped."""
    v = np.float32(v)
    if v == 0:
        return "0"
    q = Fraction(float(v))
    h = math.floor(abs(q) * 100 + Fraction(1, 2))
    text = ("-" if q < 0 else "") + f"{h // 100}.{h % 100:02d}"
    text = text.rstrip("0")
    if text.endswith("."):
        text = text[:-1]
    return text


# ---- Primitives, SVG form at zoom 1 --------------------------------------------


class Svg:
    def __init__(self):
        self.lines = []

    def line(self, x1, y1, x2, y2):
        x1, y1, x2, y2 = (F32(a) for a in (x1, y1, x2, y2))
        self.lines.append(
            f'   <line x1= "{N(x1)}" y1= "{N(y1)}" x2 ="{N(x2)}" y2= "{N(y2)}"  stroke="black"    />'
        )

    def rect(self, x1, y1, x2, y2):
        x1, y1, x2, y2 = (F32(a) for a in (x1, y1, x2, y2))
        self.line(x1, y1, x1, y2)
        self.line(x2, y1, x2, y2)
        self.line(x1, y1, x2, y1)
        self.line(x1, y2, x2, y2)

    def zigzag_h(self, forward, x1, y, x2, h):
        x1, y, x2, h = (V.f32(F32(a)) for a in (x1, y, x2, h))
        step = (x2 - x1) / 3
        s = 1 if forward else -1
        top = y - h / 2
        bottom = y + h / 2
        for i in range(3):
            a = x1 + lift(i) * lift(s) * step
            b = x1 + V.const(str(i + 0.5)) * lift(s) * step
            c = x1 + lift(i + 1) * lift(s) * step
            self.line(a, top, b, bottom)
            self.line(b, bottom, c, top)

    def triangle_down(self, x, y):
        x, y = V.f32(F32(x)), V.f32(F32(y))
        left, right, apex = x - "3.12", x + "3.12", y + "5.304"
        self.line(left, y, right, y)
        self.line(left, y, x, apex)
        self.line(right, y, x, apex)

    def arc(self, cx, cy, a0, a1, r):
        # Only the long double path: cos and sin have no exact form.
        cx, cy, r = (LD(F32(a)) for a in (cx, cy, r))
        pi = LD("3.141592653589793238462643383279502884")
        A0 = np.float32(pi * LD(a0) / LD(180))
        A1 = np.float32(pi * LD(a1) / LD(180))
        step = (LD(A1) - LD(A0)) / LD(20)
        P = (np.float32(cx + r * np.cos(LD(A0))), np.float32(cy - r * np.sin(LD(A0))))
        for i in range(1, 21):
            a = LD(A0) + LD(i) * step
            Q = (np.float32(cx + r * np.cos(a)), np.float32(cy - r * np.sin(a)))
            self.line(P[0], P[1], Q[0], Q[1])
            P = Q


# ---- Records as the constructors leave them -----------------------------------------------


def cylinder_record(kind, x, y, p):
    X, Y = V.f32(x), V.f32(y)
    if kind == 7:
        ports = [(X + "30.6", Y - "7.8"), (X + "30.6", Y - "148.2")]
    else:
        ports = [(X + "7.8", Y + "30.6"), (X + "148.2", Y + "30.6")]
    return dict(X=X, Y=Y, p=p, kind=kind, ports=[(F32(a), F32(b)) for a, b in ports])


# ---- Cylinders ------------------------------------------------------------------------------


def cylinder_body(svg, X, Y, p, cushioned):
    s = (lift(p) - 1) * "15.6"
    F = lift(12 if cushioned else 0)
    svg.line(X, Y + 21, X + 156, Y + 21)
    svg.line(X, Y - 21, X + 156, Y - 21)
    svg.line(X + 156, Y - 21, X + 156, Y - "4.8")
    svg.line(X + 156, Y + 21, X + 156, Y + "4.8")
    svg.rect(X + s, Y - 21, X + s + "15.6", Y + 21)
    svg.rect(X + s, Y - F, X + s - F / 5, Y + F)
    svg.rect(X + lift(p) * "15.6", Y - F, X + lift(p) * "15.6" + F / 5, Y + F)
    svg.rect(X + lift(p) * "15.6" + F / 5, Y - "4.8", X + s + "171.6", Y + "4.8")
    svg.rect(X + s + "171.6", Y - "7.2", X + s + "187.2", Y + "7.2")
    svg.line(X + "7.8", Y + 21, X + "7.8", Y + "30.6")
    svg.line(X + "148.2", Y + 21, X + "148.2", Y + "30.6")


def cylinder_body_vertical(svg, X, Y, p):
    s = (lift(p) - 1) * "15.6"
    F = lift(0)
    svg.line(X + 21, Y, X + 21, Y - 156)
    svg.line(X - 21, Y, X - 21, Y - 156)
    svg.line(X - 21, Y - 156, X - "4.8", Y - 156)
    svg.line(X + 21, Y - 156, X + "4.8", Y - 156)
    svg.rect(X - 21, Y - s, X + 21, Y - s - "15.6")
    svg.rect(X - "4.8", Y - lift(p) * "15.6" - F / 5, X + "4.8", Y - s - "171.6")
    svg.rect(X - "7.2", Y - s - "171.6", X + "7.2", Y - s - "187.2")
    svg.line(X + 21, Y - "7.8", X + "30.6", Y - "7.8")
    svg.line(X + 21, Y - "148.2", X + "30.6", Y - "148.2")


def draw_cylinder(rec):
    svg = Svg()
    svg.lines.append("<g>")
    X, Y, p, kind = rec["X"], rec["Y"], rec["p"], rec["kind"]
    s = (lift(p) - 1) * "15.6"
    if kind in (0, 3, 5):
        svg.line(X, Y - 21, X, Y + 21)
        cylinder_body(svg, X, Y, p, kind == 5)
        if kind == 0:
            svg.triangle_down(X + "148.2", Y + "30.6")
    elif kind == 1:
        svg.line(X, Y - 21, X, Y + 21)
        cylinder_body(svg, X, Y, p, False)
        svg.zigzag_h(True, X + s + "15.6", Y, X + 156, lift(28))
        svg.triangle_down(X + "148.2", Y + "30.6")
    elif kind == 2:
        svg.line(X, Y - 21, X, Y + 21)
        cylinder_body(svg, X, Y, 11 - p, False)
        svg.zigzag_h(True, X, Y, X + (10 - lift(p)) * "15.6", lift(28))
        svg.triangle_down(X + "7.8", Y + "30.6")
    elif kind in (4, 6):
        e = V.const("2.4") if kind == 6 else lift(0)
        svg.line(X, Y - 21, X, Y - "4.8")
        svg.line(X, Y + 21, X, Y + "4.8")
        cylinder_body(svg, X, Y, p, kind == 6)
        svg.rect(X + s - 156, Y - "4.8", X + s - e, Y + "4.8")
        svg.rect(X + s - "171.6", Y - "7.2", X + s - 156, Y + "7.2")
    elif kind == 7:
        svg.line(X - 21, Y, X + 21, Y)
        cylinder_body_vertical(svg, X, Y, p)
    # Port marks are filled squares: painted, never written to the SVG.
    svg.lines.append("</g>")
    return svg.lines


# ---- Valves ---------------------------------------------------------------------------------


def valve_records(vtype, left_kind, right_kind, pos, x, y):
    X, Y = V.f32(x), V.f32(y)
    three = vtype in (5, 6)
    px = F32(X - 54 if three else X - 18)
    qx = F32(X + 162 if three else X + 126)
    left = dict(X=X, Y=Y, pos=pos, kind=left_kind)
    right = dict(X=V.f32(F32(X + (108 if three else 72))), Y=Y, pos=pos, kind=right_kind)
    return dict(X=X, Y=Y, type=vtype, pos=pos, left_kind=left_kind, right_kind=right_kind,
                px=V.f32(px), qx=V.f32(qx), left=left, right=right)


def flow_up(svg, Y, x):
    svg.line(x, Y + 18, x, Y - 18)
    svg.line(x, Y - 18, x - "1.8", Y - "10.8")
    svg.line(x, Y - 18, x + "1.8", Y - "10.8")


def flow_down(svg, Y, x):
    svg.line(x, Y + 18, x, Y - 18)
    svg.line(x, Y + 18, x - "1.8", Y + "10.8")
    svg.line(x, Y + 18, x + "1.8", Y + "10.8")


def closed_bottom(svg, Y, x):
    svg.line(x, Y + 18, x, Y + "10.8")
    svg.line(x - "3.6", Y + "10.8", x + "3.6", Y + "10.8")


def closed_top(svg, Y, x):
    svg.line(x, Y - 18, x, Y - "10.8")
    svg.line(x - "3.6", Y - "10.8", x + "3.6", Y - "10.8")


def diagonal_down(svg, x, y):
    svg.line(x, y, x + "21.6", y + 36)
    svg.line(x + "21.6", y + 36, x + "20.4", y + "28.8")
    svg.line(x + "21.6", y + 36, x + "15.48", y + "32.4")


def diagonal_up(svg, x, y):
    svg.line(x, y, x + "21.6", y - 36)
    svg.line(x + "21.6", y - 36, x + "20.4", y - "28.8")
    svg.line(x + "21.6", y - 36, x + "15.48", y - "32.4")


def steep_right(svg, x, y):
    svg.line(x, y, x + "10.8", y - 36)
    svg.line(x + "10.8", y - 36, x + 12, y - "28.8")
    svg.line(x + "10.8", y - 36, x + "5.76", y - "31.32")


def steep_left(svg, x, y):
    svg.line(x, y, x - "10.8", y - 36)
    svg.line(x - "10.8", y - 36, x - 12, y - "28.8")
    svg.line(x - "10.8", y - 36, x - "5.76", y - "31.32")


def box(svg, pattern, bx, Y):
    svg.rect(bx, Y - 18, bx + 36, Y + 18)
    if pattern == "A":
        flow_up(svg, Y, bx + "7.2")
        flow_down(svg, Y, bx + "28.8")
    elif pattern == "B":
        flow_up(svg, Y, bx + 18)
    elif pattern == "C":
        flow_up(svg, Y, bx + "7.2")
        closed_bottom(svg, Y, bx + "28.8")
    elif pattern == "D":
        closed_bottom(svg, Y, bx + 18)
        closed_top(svg, Y, bx + 18)
    elif pattern == "E":
        closed_bottom(svg, Y, bx + "7.2")
        diagonal_down(svg, bx + "7.2", Y - 18)
    elif pattern == "F":
        diagonal_down(svg, bx + "7.2", Y - 18)
        diagonal_up(svg, bx + "7.2", Y + 18)
    elif pattern == "G":
        flow_down(svg, Y, bx + "7.2")
        closed_bottom(svg, Y, bx + "28.8")
        steep_right(svg, bx + 18, Y + 18)
    elif pattern == "H":
        flow_down(svg, Y, bx + "28.8")
        closed_bottom(svg, Y, bx + "7.2")
        steep_left(svg, bx + 18, Y + 18)
    elif pattern == "I":
        closed_bottom(svg, Y, bx + "7.2")
        closed_bottom(svg, Y, bx + "28.8")
        closed_top(svg, Y, bx + "7.2")
        closed_top(svg, Y, bx + "28.8")
    elif pattern == "J":
        flow_down(svg, Y, bx + "7.2")
        flow_down(svg, Y, bx + "28.8")
        closed_bottom(svg, Y, bx + 18)
    else:
        raise ValueError(pattern)


def exhaust(svg, x, Y):
    svg.line(x, Y + 18, x, Y + "22.5")
    svg.triangle_down(x, Y + "22.5")


def draw_actuator(svg, a, d):
    AX, AY = a["X"], a["Y"]
    XX = AX + d
    k = a["kind"]
    if k == 0:
        svg.line(XX, AY - "5.25", XX - 26, AY - "5.25")
        svg.line(XX, AY + "5.25", XX - 26, AY + "5.25")
        svg.line(XX - 26, AY - 7, XX - 26, AY + 7)
        svg.arc(XX - 26, AY, 90, 270, lift(7))
    elif k == 2:
        if a["pos"] == 1:
            svg.zigzag_h(True, XX, AY, XX + 36, V.const("10.5"))
        else:
            svg.zigzag_h(True, XX, AY, XX + 9, V.const("10.5"))
    elif k == 4:
        svg.rect(XX - 18, AY - 6, XX, AY + 6)
        svg.line(XX - 18, AY - 6, XX - 12, AY)
        svg.line(XX - 18, AY + 6, XX - 12, AY)
    elif k == 5:
        svg.rect(XX + 18, AY - 6, XX, AY + 6)
        svg.line(XX + 18, AY - 6, XX + 12, AY)
        svg.line(XX + 18, AY + 6, XX + 12, AY)
    elif k == 6:
        svg.line(XX, AY + "2.88", XX + "23.04", AY + "2.88")
        svg.line(XX + "23.04", AY + "2.88", XX + "23.04", AY - "2.88")
        svg.line(XX + "23.04", AY - "2.88", XX + "17.28", AY - "2.88")
        svg.line(XX + "14.4", AY, XX + "17.28", AY - "2.88")
        svg.line(XX + "14.4", AY, XX + "11.52", AY - "2.88")
        svg.line(XX + "8.64", AY, XX + "11.52", AY - "2.88")
        svg.line(XX + "8.64", AY, XX + "5.76", AY - "2.88")
        svg.line(XX, AY - "2.88", XX + "5.76", AY - "2.88")


TYPES = {
    0: (["C", "E"], ["64.8"], False),
    1: (["A", "F"], ["64.8"], False),
    2: (["H", "G"], ["64.8", "43.2"], True),
    3: (["B", "D"], [], False),
    4: (["D", "B"], [], False),
    5: (["A", "I", "F"], ["64.8"], False),
    6: (["H", "J", "G"], ["64.8", "43.2"], False),
}


def draw_valve(v, left=True, right=True):
    svg = Svg()
    svg.lines.append("<g>")
    X, Y, t, pos = v["X"], v["Y"], v["type"], v["pos"]
    d = lift({1: 0, 2: 36, 3: -36}.get(pos, 0))
    if t in TYPES:
        boxes, exhausts, moving = TYPES[t]
        offsets = [None, 36, 72]
        for i, pattern in enumerate(boxes):
            bx = X + d if i == 0 else X + d + offsets[i]
            box(svg, pattern, bx, Y)
        for e in exhausts:
            exhaust(svg, X + e + d if moving else X + e, Y)
    if v["left_kind"] in (4, 5):
        px = v["px"]
        if t in (0, 1, 2, 3, 4):
            svg.line(px, Y, px + d, Y)
        elif t in (5, 6):
            svg.line(px, Y, px + d + 36, Y)
    if v["right_kind"] in (4, 5):
        qx = v["qx"]
        if t in (0, 1, 2, 3, 4):
            svg.line(qx - d, Y, qx - 36, Y)
        elif t in (5, 6):
            svg.line(qx + d - 36, Y, qx, Y)
    if left:
        draw_actuator(svg, v["left"], d)
    if right:
        draw_actuator(svg, v["right"], d)
    if t in (5, 6):
        nine = lift(9)
        if pos == 3:
            svg.zigzag_h(True, X - 9 + d, Y + 12, X + d, nine)
        else:
            svg.zigzag_h(True, X - 36 + d, Y + 12, X + d, nine)
        if pos == 2:
            svg.zigzag_h(True, X + 108 + d, Y + 12, X + 117 + d, nine)
        else:
            svg.zigzag_h(True, X + 108 + d, Y + 12, X + 144 + d, nine)
    svg.lines.append("</g>")
    return svg.lines


# ---- The cases (the C++ tests build the same records) ---------------------------------------

CX, CY = "123.4", "217.7"  # cylinder anchor
VX, VY = "101.7", "230.3"  # valve anchor

CYLINDER_CASES = [
    # (file, kind, RodPosition)
    ("cylinder_kind0_p5", 0, 5),
    ("cylinder_kind1_p4", 1, 4),
    ("cylinder_kind2_p3", 2, 3),
    ("cylinder_kind2_p9", 2, 9),
    ("cylinder_kind3_p2", 3, 2),
    ("cylinder_kind3_p9", 3, 9),
    ("cylinder_kind4_p6", 4, 6),
    ("cylinder_kind5_p7", 5, 7),
    ("cylinder_kind6_p3", 6, 3),
    ("cylinder_kind7_p5", 7, 5),
    ("cylinder_kind7_p2", 7, 2),
    ("cylinder_kind8_p5", 8, 5),
]

# Far from the origin, where an f32 step is about 0.0005 and the rounding order shows.
FAR_CYLINDER_CASES = [
    # (file, kind, RodPosition, X, Y)
    ("cylinder_kind6_p4_far", 6, 4, "301234.56", "287654.33"),
    ("cylinder_kind1_p8_far", 1, 8, "301234.56", "287654.33"),
    ("cylinder_kind7_p9_far", 7, 9, "276543.21", "299999.99"),
]

VALVE_CASES = [
    # (file, type, left kind, right kind, SpoolPosition)
    ("valve_type0_pos1", 0, 0, 6, 1),
    ("valve_type0_pos2", 0, 4, 2, 2),
    ("valve_type1_pos1", 1, 4, 5, 1),
    ("valve_type1_pos2", 1, 4, 5, 2),
    ("valve_type2_pos1", 2, 4, 2, 1),
    ("valve_type2_pos2", 2, 4, 5, 2),
    ("valve_type3_pos1", 3, 0, 2, 1),
    ("valve_type3_pos2", 3, 0, 2, 2),
    ("valve_type4_pos1", 4, 0, 6, 1),
    ("valve_type4_pos2", 4, 0, 6, 2),
    ("valve_type5_pos1", 5, 4, 5, 1),
    ("valve_type5_pos2", 5, 4, 5, 2),
    ("valve_type5_pos3", 5, 4, 5, 3),
    ("valve_type6_pos1", 6, 4, 5, 1),
    ("valve_type6_pos2", 6, 4, 5, 2),
    ("valve_type6_pos3", 6, 4, 5, 3),
    # Actuators that draw nothing, an unknown type, a position a damaged file may hold.
    ("valve_type0_actuators1_3", 0, 1, 3, 1),
    ("valve_type0_actuators7_200", 0, 7, 200, 2),
    ("valve_type9_pos2", 9, 4, 5, 2),
    ("valve_type1_pos0", 1, 4, 5, 0),
]

FAR_VALVE_CASES = [
    # (file, type, left kind, right kind, SpoolPosition, X, Y)
    ("valve_type6_pos3_far", 6, 4, 5, 3, "297531.87", "286420.13"),
    ("valve_type2_pos2_far", 2, 0, 2, 2, "297531.87", "286420.13"),
    ("valve_type0_pos1_far", 0, 0, 6, 1, "297531.87", "286420.13"),
]


def write(name, lines):
    with open(os.path.join(HERE, name + ".txt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    for name, kind, p in CYLINDER_CASES:
        write(name, draw_cylinder(cylinder_record(kind, CX, CY, p)))
    for name, t, lk, rk, pos in VALVE_CASES:
        write(name, draw_valve(valve_records(t, lk, rk, pos, VX, VY)))
    for name, kind, p, x, y in FAR_CYLINDER_CASES:
        write(name, draw_cylinder(cylinder_record(kind, x, y, p)))
    for name, t, lk, rk, pos, x, y in FAR_VALVE_CASES:
        write(name, draw_valve(valve_records(t, lk, rk, pos, x, y)))
    # The return spring follows the actuator record's copy of the position (here 1, while the
    # valve stands in position 2).
    v = valve_records(0, 4, 2, 2, VX, VY)
    v["right"]["pos"] = 1
    write("valve_type0_pos2_spring_copy1", draw_valve(v))
    # A valve whose actuator references are both outside the table: no actuator is drawn.
    write("valve_type0_pos2_no_actuators",
          draw_valve(valve_records(0, 4, 5, 2, VX, VY), left=False, right=False))


if __name__ == "__main__":
    main()
