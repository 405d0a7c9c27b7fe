#!/usr/bin/env python3
"""Reference values of the X-side tube-row pressure-drop correlations, in double
precision, for the cases of xside_row_pressure_test.cpp. Run it and compare
with the constants there; each function is written from the published form
independently of the C++ code."""
import math

XL, XT, DIAG = 0.052, 0.060, math.hypot(0.052, 0.030)


def high_fin(c, re, x, g, rho):
    if x > 4.0:
        f = c * (1.8 * re ** -0.2 + 150.0 / re) * x ** 0.35
    else:
        f = c * 13.5 * re ** -0.3 * x ** -0.42
    return f * g * g / (2 * rho)


def tube_in_plate(re, x, g, rho, inline):
    f = (1.35 * re ** -0.2 + 110.0 / re) * x ** 0.35
    if inline:
        f *= 0.6
    return f * g * g / (2 * rho)


def bundle(do, dr, dt, n, pl, pt, nf, t, zdtue, nsteps, flow, rho, mu):
    ls = zdtue / nsteps
    nu = mu / rho
    k1 = 4.75 * n * pl * nu ** 0.3 / (do ** 1.3 * (pt / do - 1) ** 1.86)
    af = math.pi * (dt * dt - do * do) * nf * n / (2 * dt)
    de = do + (dt - do) * nf * t
    k2 = 0.0265 * af * (dt / (dt - de)) ** 1.7
    k = k1 + k2
    sd = math.sqrt(pl * pl + 0.25 * pt * pt) - dt
    st = pt - dt
    h = (dt - dr) / 2
    r = (sd + h) / st
    y = (n - 1) * math.atan(0.5 * pt / pl) * r
    ke = k / (dt / pt + (1 - dt / pt) * (k / y) ** (1 / 1.7)) ** 1.7
    v = flow / (rho * ls * pt)
    return 1.081 * ke * v ** 1.7 * rho / n


def low_fin(dr, dt, rho, g, h, re, s, pl, pt, inline):
    a = (s / dt) ** 0.2512
    b = (dr / dt) ** 0.7292 * (h / s) ** 0.7593
    c = (pt / pl) ** 0.3791 * (dr / pt) ** 0.7085
    f = 1.1037 * a * b * c * 200 / re if re < 200 else 3.805 * re ** -0.2336 * a * b * c
    if inline:
        f *= 0.666
    return 4 * f * g * g / (2 * rho)


def plain(do, rho, gf, re, layout, n, pitch, pl):
    a = pitch / do
    if layout in (3, 4):
        s = math.sqrt(3.61 * re ** -0.7 * (1 + 5 * re ** -0.8) ** 2
                      + 0.0625 * (1 - re / (re + 1e4)) ** 2 + 0.01)
        q = 2 * math.sqrt(3) * a * a / math.pi - re / (re + 10)
        k = s * q / (a - 1) ** 3
    else:
        x = 1.0
        if layout == 2:
            b = (a - 1) / a
            c1 = 9.75 * math.log10(b) + 10
            c2 = 1.6 - 0.86 * b
            c3 = 10 ** (2.4 * b - 0.03)
            c4 = 1.56 * b
            c5 = 2.2 * b ** 3.35 - 0.11
            d1 = c5 * (1 - (re / (re + 1e4)) ** 2) + c4
            d2 = (c1 * re / (re + 100)) ** 2
            d3 = (1 - re / (re + 400)) ** 2
            x = 1 / math.sqrt(1 / (c3 * d3 + d1) + 1 / (d2 + c2))
        r = re / (re + 1e4)
        e = 1 / (1 + 3 * r) ** 2 + 4 * r * r / (1 + 0.6 * r) ** 2
        s = math.sqrt(49 * re ** -1.95 + (0.1 * re / (re + 100)) ** 2 / e)
        q = 4 * a * a / math.pi - re / (re + 1000)
        k = x * s * q / (a - 1) ** 3
    return k * (n - 1) * (pl / do) * gf * gf / (2 * rho) / n


if __name__ == "__main__":
    rho = 1.2
    print("high fin X=4.333 Re=3000 G=5:", high_fin(1.0, 3000, XL / 0.012, 5.0, rho))
    print("high fin X=4 Re=3000 G=5:", high_fin(1.0, 3000, 4.0, 5.0, rho))
    print("serrated in-line X=4.333:", high_fin(0.84, 3000, XL / 0.012, 5.0, rho))
    print("stud 12 X=4.333:", high_fin(0.91, 3000, XL / 0.012, 5.0, rho))
    print("tube-in-plate X=4.333:", tube_in_plate(3000, XL / 0.012, 5.0, rho, False))
    print("bundle:", bundle(0.0254, 0.0254, 0.0572, 4, XL, XT, 394.0, 0.0004, 9.0, 10,
                             0.2, rho, 1.85e-5))
    print("low fin Re 5000:", low_fin(0.0190, 0.0222, rho, 8.0, 0.0016, 5000.0, 0.0011,
                                      0.040, 0.048, False))
    print("low fin Re 200:", 3.805 * 200 ** -0.2336)
    for layout in (1, 2, 3, 4):
        print("plain layout", layout, plain(0.0254, rho, 6.0, 1e4, layout, 8, DIAG, XL))
    # Euler number per row (dp / (rho u_max^2 / 2)) of the staggered bank, for
    # the plausibility check against the published bank charts.
    a = DIAG / 0.0254
    print("pitch ratio", a)
