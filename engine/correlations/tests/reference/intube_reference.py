#!/usr/bin/env python3
"""Reference values of the in-tube correlations, in double precision.

An independent transcription of the published forms that the package's
in-tube routines use, for the states of the tests in the folder above
(ctsf01_test.cpp, ctsftp_test.cpp, cvoidf_test.cpp, cflpat_test.cpp,
cttins_test.cpp, ctssph_test.cpp), which quote the values it prints:
plain-tube friction (Hagen-Poiseuille laminar, Drew-Koo-McAdams turbulent),
the twisted-tape friction and heat transfer of Manglik and Bergles, the
two-phase multipliers, the void fraction, the horizontal flow-pattern
coordinates, and the single-phase in-tube coefficient (4.36 and a
Leveque term laminar, a Dittus-Boelter type fit turbulent, with mixed
convection). It also prints, for comparison, the classic forms that those
fits follow: Blasius and Prandtl-Karman friction, Dittus-Boelter and
Gnielinski heat transfer. Run: python3 intube_reference.py
"""
import math

PI = 3.14159

# Water near 300 K: density, specific heat, viscosity, conductivity, expansion.
WATER = dict(rho=996.5, cp=4180.0, mu=8.5e-4, k=0.61, beta=2.7e-4)


# --- Friction -------------------------------------------------------------
def plain(re, phase):
    if phase in (0, 1):
        return 16 / re if re <= 836 else 0.0035 + 0.264 * re ** -0.42
    if re <= 1448.88:
        return 16 / re
    if re <= 3000:
        return 0.011043
    return 0.0014 + 0.125 * re ** -0.32


def twisted_tape(re, d, pitch, thick):
    y, t = pitch / d, thick / d
    s1 = math.sqrt(1 + (PI / (2 * y)) ** 2)
    s2 = PI / (PI - 4 * t)
    s3 = (PI + 2 - 2 * t) / (PI - 4 * t)
    sw = re * s1 * s2 / math.sqrt(y)
    fl = 15.767 / re * s1 ** 2 * s2 * s3 ** 2 * (1 + 1e-6 * sw ** 2.55) ** 0.166667
    ft = 0.0791 / re ** 0.25 * s2 ** 1.75 * s3 ** 1.25 * (1 + 2.757 / y ** 1.29)
    r = ft / fl
    if r > 10:
        return ft
    if r < 0.1:
        return fl
    return (fl ** 10 + ft ** 10) ** 0.1


def prandtl_karman(re):
    """Smooth-tube Fanning factor: 1/sqrt(f) = 4 log10(Re sqrt(f)) - 0.4."""
    f = 0.005
    for _ in range(100):
        f = (4 * math.log10(re * math.sqrt(f)) - 0.4) ** -2
    return f


# --- Two-phase multipliers -------------------------------------------------
def asymptote(X):
    a1 = (0.25 * X) ** 2.5
    a2 = (0.0558 * X ** 0.667) ** 2.5
    return 0.0625 * (1 / a1 + 1 / a2) ** 0.8


def two_phase(D, W, A, x, muL, muG, rhoL, rhoG, duty, kind=8):
    reLO, reGO = W * D / (A * muL), W * D / (A * muG)
    reL, reG = (1 - x) * reLO, x * reGO
    fL, fG = plain(reL, 2), plain(reG, 2)
    X2 = (1 - x) ** 2 * rhoG * fL / (x ** 2 * rhoL * fG)
    X = math.sqrt(X2)
    rhoH = 1 / (x / rhoG + (1 - x) / rhoL)
    out = dict(reL=reL, reG=reG, fL=fL, X=X, phiA=asymptote(X))
    # C-coefficient method
    Y = rhoG / rhoL * (muL / muG) ** 0.2
    L = max(math.log10(Y) + 2.5, 0)
    gm = W / A
    if gm < 300:
        gm = 0.025 * (300 - gm) ** 2 + 300
    c1 = 2 + 32 * (1 - 0.16 * L * L) ** 3 / (1 + 0.005664 * gm ** 0.8)
    ch = math.sqrt(rhoL / rhoG) + math.sqrt(rhoG / rhoL)
    c2 = math.sqrt((rhoL / rhoG) ** 0.25 * rhoH / rhoG)
    out["C1"] = c1
    out["phiCcoef"] = 1 + max(c1, min(ch, c2)) / X + 1 / X2
    # Blend
    cb = 5 if reL <= 1500 else 10 if reL > 2500 else 5 + (reL - 1500) / 200
    phiC = 1 + cb / X + 1 / X2
    S = math.sqrt(rhoL / rhoH)
    K = 1 / (math.sqrt(rhoL / rhoG) - 1)
    V = (x / rhoG + S * (1 - x) / rhoL) * (((S - 1) ** 2 * K + 1) * (1 - x) / S + x)
    muM = (x * muG / rhoG + (1 - x) * muL / rhoL) / V
    reM = W * D / (A * muM)
    fM = 0.0067 + 0.145 * reM ** -0.3286
    phiT = fM / fL * V * rhoL / (1 - x) ** 2
    out.update(phiC=phiC, phiT=phiT)
    return out


# --- Twisted-tape heat transfer --------------------------------------------
def graetz_length(x1, x2):
    if x1 < 1e-4:
        L = x2
    elif abs(x1 - x2) <= 1e-4:
        L = (1.5 * abs(x1 * x2) ** (1 / 6)) ** 3
    else:
        L = (abs(x2 - x1) / (abs(x2) ** (2 / 3) - abs(x1) ** (2 / 3))) ** 3
    return max(L, 0.001)


def cttins(G, d, x1, x2, code, Tw, muw, p, T, pitch, thick):
    pr = p["cp"] * p["mu"] / p["k"]
    L = graetz_length(x1, x2)
    y = pitch / d
    s1 = math.sqrt((PI / (2 * y)) ** 2 + 1)
    s2 = PI / (PI - 4 * thick / d)
    s3 = (PI + 2 - 2 * thick / d) / (PI - 4 * thick / d)
    re = G * d / p["mu"]
    regime = 1 if re <= 3500 else 2 if re <= 1e4 else 3
    nul = nut = 0
    if regime <= 2:
        rel = re if regime == 1 else 3500
        sw = rel * s1 * s2 / math.sqrt(y)
        gz = PI / 4 * d * d * G * p["cp"] / (p["k"] * L)
        ra = max(abs(T - Tw) * d ** 3 * p["rho"] ** 2 * 9.805 * p["beta"] * pr / p["mu"] ** 2, 0)
        nul = 4.612 * (((1 + 0.0951 * gz ** 0.894) ** 2.5 + 6.413e-9 * (sw * pr ** 0.391) ** 3.835) ** 2
                       + 2.132e-14 * (rel * s2 * ra) ** 2.23) ** 0.1 * (p["mu"] / muw) ** 0.14
    if regime >= 2:
        ret = 1e4 if regime == 2 else re
        phi = {-1: (p["mu"] / muw) ** 0.3, 1: (p["mu"] / muw) ** 0.18,
               -2: (T / Tw) ** 0.15, 2: (T / Tw) ** 0.45}[code]
        nut = 0.023 * ret ** 0.8 * pr ** 0.4 * s2 ** 0.8 * s3 ** 0.2 * (1 + 0.769 / y) * phi
    k = p["k"]
    if regime == 1:
        return nul * k / d
    if regime == 2:
        return k / d * (nul + (nut - nul) * (re - 3500) / 6500)
    return nut * k / d


# --- Single-phase in-tube heat transfer -------------------------------------
def ctssph(mode, G, D, x, L, direction, heating, Tw, muW, p, Tb, h=0.0):
    """Returns (NuL, NuT, h, passes) of the correlation path."""
    muB, k = p["mu"], p["k"]
    pr = p["cp"] * p["mu"] / k
    natural = mode == 1 and p["beta"] >= 1e-10
    gr1 = p["beta"] * 9.81 * D ** 3 * p["rho"] ** 2 / p["mu"] ** 2 if natural else 0
    re = G * D / p["mu"]
    ftr = max(1 / ((2200 / re) ** 5 + 1), 0.1)
    lp = max(abs(L), 0.001)
    gz = PI * D * re * pr / (4 * lp)
    nud = 1.9 * gz ** 0.33333
    nul0 = (4.36 ** 3 + nud ** 3) ** 0.33333
    nut0 = 0.02246 * re ** 0.795 * pr ** (0.495 - 0.0225 * math.log(pr))
    phi = {-1: (muB / muW) ** 0.25, 1: (muB / muW) ** 0.11, -2: 1.0, 2: (Tb / Tw) ** 0.47}[heating]
    psi = (muB / muW) ** (0.14 if heating < 0 else 0.11)
    horizontal = direction == 0
    aided = (direction > 0) == (heating > 0)
    nuli = nul0
    h0 = h
    for n in range(1, 11):
        nut = nut0 * phi
        if mode == 0:
            return nul0, nut, max(nut, 4.23) * k / D, n
        nulc = (4.36 ** 3 + (psi * nud) ** 3) ** 0.33333
        if x > 0.001:
            xp = min(x, 0.9 * lp)
            gzx = max(L, 0.001) * gz / xp
            nulx = (4.36 ** 3 + (psi * 1.9 * gzx ** 0.33333) ** 3) ** 0.33333
            nulc = (lp * nulc - xp * nulx) / (lp - xp)
        if n == 1 and h0 < 0.001:
            h = max(nulc, nut) * k / D
        q = (Tw - Tb) * h
        grq = 0
        if not natural:
            nul = nulc
        else:
            gr = abs(Tb - Tw) * gr1
            grq = abs(q) * gr1 * D / k
            if horizontal:
                nun = psi * 0.354 * (gr * pr) ** 0.25
                nul = (nulc ** 3 + nun ** 3) ** 0.33333
            else:
                ra = gr * pr * (D / lp) * (muB / muW)
                N = 0.0722 * ra ** 0.84 if aided else max(-0.0722 * ra ** 0.75, -0.6002 * gz)
                for _ in range(10):
                    yy = PI * nuli / gz
                    F = 1 / (1 + 0.5 * yy + 0.11 * yy ** 2 + 0.008 * yy ** 3)
                    nxt = (nul0 ** 3 + 5.36 * N * F) ** 0.33333
                    ch, nuli = nxt / nuli, nxt
                    if 0.999 <= ch <= 1.001:
                        break
                if nulc > nul0 and nuli > nul0:
                    nuli = max(nulc, nuli)
                elif nulc < nul0 and nuli < nul0:
                    nuli = min(nulc, nuli)
                else:
                    r1 = nuli / nul0
                    r3 = r1 ** 3 * nulc / nul0
                    if (r1 >= 1 and r3 < 1) or (r1 < 1 and r3 > 1):
                        nuli *= r3
                nul = nuli
        if mode == 2:
            return nul, nut, max(nul, nut) * k / D, n
        if horizontal:
            nutr = math.exp((min(re, 10000) - 2200) / 730) * nul
            nut = (1 / nut ** 2 + 1 / nutr ** 2) ** -0.5
            nu = max(nul, nut)
        elif aided:
            bo = grq * 1e6 / (pr ** 0.8 * max(re, 0.01) ** 3.425)
            f1 = 1 / (1 + 0.05 * bo ** 2) if bo < 1e10 else 0
            f2 = 0.2 if bo <= 1 else 2 * (math.log10(bo) + 0.2) / (math.log10(bo) + 2)
            nut = max(f1, f2, 0.6) * nut * ftr
            nu = max(nul, nut)
        else:
            nut = ftr * nut
            nu = (nul ** 3 + nut ** 3) ** 0.33333
        hn = nu * k / D
        settled = abs(hn - h) < 0.01 * hn
        h = hn
        if settled or not natural:
            return nul, nut, h, n
    return nul, nut, h, 11


def dittus_boelter(re, pr, n):
    return 0.023 * re ** 0.8 * pr ** n


def gnielinski(re, pr):
    f = (1.58 * math.log(re) - 3.28) ** -2  # Fanning, Petukhov
    return (f / 2) * (re - 1000) * pr / (1 + 12.7 * math.sqrt(f / 2) * (pr ** (2 / 3) - 1))


# --- Friction of the other channel kinds ------------------------------------
def rectangular(re, a, depth):
    c = a / depth
    cc = max(c, 0.4)
    A, B = (13.54, 64.51) if c < 4 else (19.12, 16.59)
    m = max((4 - cc) / 12, 0)
    n = 1 + m * re / (re + 1)
    return max(plain(re, 0), (A * cc + B) / (2 * c * re ** n))


def low_fin_bank(re, layout, dR=0.0254, dT=0.0572, s=0.0023, h=0.0159, pT=0.0635, pL=0.055,
                 aB=0.5):
    low = re < 100
    res = (100 if low else re) * dR / aB
    f = (3.805 * res ** -0.2336 * (s / dT) ** 0.2512 * (dR / dT) ** 0.7292 * (h / s) ** 0.7593
         * (pT / pL) ** 0.3791 * (dR / pT) ** 0.7085)
    if low:
        f *= 100 / re
    return f * 0.666 if layout == 3 else f


# --- Void fraction and the horizontal flow-pattern map ----------------------
def void_fraction(G, x, rl, rv, ml, mv, d, s):
    X = x * rl / ((1 - x) * rv)
    Y = math.log10(rv / rl) + 0.2 * math.log10(ml / mv)
    Z = max(math.log10(abs(G)), 1)
    if s > 0.999:
        K = 1.482
    elif abs(s) < 0.001:
        K = 1.667
    elif s < -0.999:
        K = 1.081
    else:
        th = math.atan(s / math.sqrt(1 - s * s)) * 180 / PI
        w = 2 * s * math.sqrt(1 - s * s)
        K = 1.667 - 0.00206 * th + 0.247 * w if th > 0 else 1.667 + 0.00652 * th + 0.772 * w
    E = -K * Y * (1 + (1 + 0.1377 * Z) * (Y + 4.007) * 0.1292 * Y * (1 - 0.3792 * math.log10(X))) / (Z + 0.7563)
    S = max(10 ** E, 1)
    return S, 1 / (S / X + 1)


def horizontal_map(rl, rg, ml, x, G, fL, fG, D, g=9.807):
    jG, jL = G * x / rg, G * (1 - x) / rl
    dPL = 4 * fL * G * G * (1 - x) ** 2 / (2 * rl * D)
    F = math.sqrt(rg / ((rl - rg) * g * D)) * jG
    return dict(X=math.sqrt(fL * rg / (fG * rl)) * (1 - x) / x, F=F,
                K=F * math.sqrt(rl * jL * D / ml), T=math.sqrt(dPL / ((rl - rg) * g)))


def main():
    water, oil = WATER, dict(rho=850.0, cp=2000.0, mu=0.02, k=0.13, beta=7e-4)
    air = dict(rho=1.177, cp=1007.0, mu=1.85e-5, k=0.0263, beta=3.33e-3)
    gas = dict(rho=50.0, cp=2500.0, mu=1.5e-5, k=0.03, beta=5e-3)
    print("ctsf01_test: plain tube (16/Re = Hagen-Poiseuille; turbulent Drew-Koo-McAdams)")
    for re in (100, 836, 837, 1000, 1e4, 1e5):
        print(f"  phase 0 Re {re:g}: {plain(re, 0):.7g}   Blasius {0.0791 * re ** -0.25:.5g}")
    for re in (1448.88, 2000, 3000, 3001, 1e4, 1e5, 1e6):
        print(f"  phase 2 Re {re:g}: {plain(re, 2):.7g}   Prandtl-Karman {prandtl_karman(re):.5g}"
              f" ({plain(re, 2) / prandtl_karman(re) - 1:+.2%})")
    print(f"  gaps Re 80: {11 / 80:.7g}, Re 1000: {0.28 * 1000 ** -0.162:.7g}")
    print(f"  rectangular Re 100, a/b 0.5: {rectangular(100, 0.005, 0.01):.7g},"
          f" a/b2 0.25: {rectangular(100, 0.005, 0.02):.7g}")
    print(f"  banks: layout 1 Re 50 {9.66 * 50 ** -0.73:.7g}, layout 2 {0.75 * 9.66 * 50 ** -0.73:.7g},"
          f" in line Re 20/500/5000/1e5 {13.3 * 20 ** -0.966:.7g} {5.623 * 500 ** -0.73:.7g}"
          f" {0.0144 * 5000 ** 0.15:.7g} {1e5 ** -0.26:.7g}, layout 4 Re 50 {5.623 * 50 ** -0.73:.7g}")
    print(f"  low-fin bank Re 1000 {low_fin_bank(1000, 1):.7g}, Re 50 {low_fin_bank(50, 1):.7g},"
          f" in line {low_fin_bank(1000, 3):.7g}")
    print("  jumps at switch points (f above / f below - 1):",
          f"gaps 80 {0.28 * 80 ** -0.162 / (11 / 80) - 1:+.6f},",
          f"layout 1 at 10 {9.66 * 10 ** -0.73 / (17.4 * 10 ** -0.99) - 1:+.6f},",
          f"layout 4 at 25 {5.623 * 25 ** -0.73 / (11 * 25 ** -0.939) - 1:+.6f},",
          f"in line at 37.5 {5.623 * 37.5 ** -0.73 / (13.3 * 37.5 ** -0.966) - 1:+.6f}")
    print("  twisted tape D 0.02, pitch 0.1, thickness 0.001:",
          ", ".join(f"Re {re:g} {twisted_tape(re, 0.02, 0.1, 0.001):.7g}" for re in (100, 1000, 5000, 3e4)))

    print("ctsftp_test: D 0.02, x 0.3, rhoL 600, rhoG 30")
    D, A = 0.02, 0.7854 * 0.02 ** 2
    for gm in (100, 300):
        r = two_phase(D, gm * A, A, 0.3, 2e-4, 1.2e-5, 600, 30, 1)
        print(f"  C-coefficient Gm {gm}: phi2 {r['phiCcoef']:.7g} f {r['fL'] * 0.49 * r['phiCcoef']:.7g}")
    for wd in (0.45, 0.78):
        r = two_phase(D, wd * A / D, A, 0.3, 2.1e-4, 9e-5, 600, 30, 2)
        print(f"  blend ReL {r['reL']:.6g} ReG {r['reG']:.6g}: phiC {r['phiC']:.7g}"
              f" phiT {r['phiT']:.7g} phiA {r['phiA']:.7g}")
    W = 1000 * A
    reLO, reGO = W * D / (A * 2e-4), W * D / (A * 1.2e-5)
    fLO, fGO = 0.28 * reLO ** -0.162, 0.28 * reGO ** -0.162
    R = fGO / fLO * 600 / 30
    B = min(0.3 + 0.15 * math.sqrt(0.3), 1) if R < 1 else 0.3 + 0.15 * math.sqrt(0.3)
    print(f"  liquid-only route (kind 2) Gm 1000: fLO {fLO:.7g} phi2 {max((R - 1) * B + 1, 1e-6):.7g}")
    for rho, mu, ph in ((600, 2e-4, 0), (30, 1.2e-5, 1)):
        G = 0.05 / A
        f = plain(G * D / mu, ph)
        print(f"  single-phase gradient, phase {ph}, W 0.05: {-4 * f * G * G / (2 * rho * D):.7g}")

    print("cvoidf_test: G 500, x 0.2, rhoL 800, rhoV 20, muL 2e-4, muV 1.2e-5, d 0.02")
    for s in (0, 0.5, -0.5, 0.999, 0.9991, -0.9991):
        S, a = void_fraction(500, 0.2, 800, 20, 2e-4, 1.2e-5, 0.02, s)
        print(f"  sine {s}: S {S:.7g} alpha {a:.7g}")
    S, a = void_fraction(10000, 0.2, 800, 20, 2e-4, 1.2e-5, 0.02, 0)
    print(f"  G 10000: S {S:.7g} alpha {a:.7g}")

    print("cflpat_test: horizontal map, rhoL 600, rhoG 30, muL 2e-4, D 0.02")
    for x, G, fL, fG in ((0.3, 300, 0.008, 0.005), (0.05, 50, 0.008, 0.005),
                         (0.01, 2000, 0.008, 0.005), (0.6, 30, 0.02, 0.01), (0.6, 10, 0.02, 0.01)):
        m = horizontal_map(600, 30, 2e-4, x, G, fL, fG, 0.02)
        print(f"  x {x} G {G}: " + " ".join(f"{k} {v:.7g}" for k, v in m.items()))

    print("cttins_test: tape pitch 0.1, thickness 0.001, d 0.02, T 300")
    for re in (500, 3500, 7000, 1e4, 3e4):
        print(f"  water heated Re {re:g}: h {cttins(re * water['mu'] / 0.02, 0.02, 1, 1, 1, 320, 6.5e-4, water, 300, 0.1, 0.001):.7g}")
    print(f"  water cooled Re 3e4: {cttins(3e4 * water['mu'] / 0.02, 0.02, 0, 2, -1, 280, 1.1e-3, water, 300, 0.1, 0.001):.7g},"
          f" Re 500: {cttins(500 * water['mu'] / 0.02, 0.02, 0, 2, -1, 280, 1.1e-3, water, 300, 0.1, 0.001):.7g}")
    for code, Tw in ((2, 350), (-2, 280)):
        print(f"  air code {code} Re 3e4: {cttins(3e4 * air['mu'] / 0.02, 0.02, 0, 2, code, Tw, 2e-5, air, 300, 0.1, 0.001):.7g}")
    print(f"  oil, pitch 1.0, G 100: x1 = x2 = 1 {cttins(100, 0.02, 1, 1, 1, 320, 0.012, oil, 300, 1.0, 0.001):.7g},"
          f" L 2 {cttins(100, 0.02, 0, 2, 1, 320, 0.012, oil, 300, 1.0, 0.001):.7g}")

    print("ctssph_test: D 0.02, L 3, Tb 300 (NuL, NuT before the floor of 1, h, passes)")
    cases = [("mode 0 Re 1e4", 0, 1e4, 0, 0, 1, 320, 6.5e-4, water),
             ("mode 0 Re 100", 0, 100, 0, 0, 1, 320, 6.5e-4, water),
             ("mode 3 horizontal Re 500", 3, 500, 0, 0, 1, 320, 6.5e-4, water),
             ("mode 3 horizontal Re 3e4", 3, 3e4, 0, 0, 1, 320, 6.5e-4, water),
             ("mode 2 Re 500", 2, 500, 0, 0, 1, 320, 6.5e-4, water),
             ("mode 1 horizontal Re 500", 1, 500, 0, 0, 1, 320, 6.5e-4, water),
             ("heated upflow Re 500", 1, 500, 0, 1, 1, 320, 6.5e-4, water),
             ("cooled downflow Re 500", 1, 500, 0, -1, -1, 280, 1.1e-3, water),
             ("cooled upflow Re 500", 1, 500, 0, 1, -1, 280, 1.1e-3, water),
             ("heated downflow Re 500", 1, 500, 0, -1, 1, 320, 6.5e-4, water),
             ("heated upflow Re 5000", 1, 5000, 0, 1, 1, 320, 6.5e-4, water),
             ("beyond x 1, Re 500", 3, 500, 1.0, 0, 1, 320, 6.5e-4, water),
             ("air heated Re 2e4", 3, 2e4, 0, 0, 2, 350, 2e-5, air),
             ("air cooled Re 2e4", 3, 2e4, 0, 0, -2, 280, 1.7e-5, air)]
    for name, mode, re, x, d, hc, Tw, muW, p in cases:
        r = ctssph(mode, re * p["mu"] / 0.02, 0.02, x, 3, d, hc, Tw, muW, p, 300)
        print(f"  {name}: NuL {r[0]:.7g} NuT {r[1]:.7g} h {r[2]:.7g} passes {r[3]}")
    for h0 in (0.0, 1e4):
        r = ctssph(1, 3e4 * gas["mu"] / 0.03, 0.03, 0, 1, 1, 1, 310, gas["mu"], gas, 300, h0)
        print(f"  dense gas, heated upflow Re 3e4, D 0.03, L 1, start {h0:g}: h {r[2]:.7g} passes {r[3]}")
    pr = water["cp"] * water["mu"] / water["k"]
    for re in (1e4, 3e4, 1e5, 3e5):
        nut0 = 0.02246 * re ** 0.795 * pr ** (0.495 - 0.0225 * math.log(pr))
        print(f"  water Re {re:g}: NuT {nut0:.6g}, Dittus-Boelter {dittus_boelter(re, pr, 0.4):.5g}"
              f" ({nut0 / dittus_boelter(re, pr, 0.4) - 1:+.1%}), Gnielinski {gnielinski(re, pr):.5g}"
              f" ({nut0 / gnielinski(re, pr) - 1:+.1%})")


if __name__ == "__main__":
    main()
