#!/usr/bin/env python3
"""Independent double-precision evaluation of the X-side bank correlations
and the flue-gas radiation for the cases of the X-side tests, written from
the published forms of the methods (not from the C++ code). Prints the
expected values that the tests hold; run it to check or refresh them:

    python3 engine/correlations/tests/reference/xside_reference.py
"""
import math

# The annular-fin bank of the tests: 1 in. tubes, 2.25 in. fins, 10 fins per
# inch of 0.4 mm, 2.5 in. triangular pitch, 4 rows, 1 m elements.
Do = 0.0254; Dr = 0.0254; Dt = 0.05715; t = 0.0004; p = 0.00254
s = p - t; H = (Dt - Dr) / 2; Pt = 0.0635; Pl = 0.055; rows = 4; L = 1.0
Nf = 1 / p
Af = Nf * (2 * math.pi / 4 * (Dt**2 - Dr**2) + math.pi * Dt * t)
Ab = math.pi * Dr * (1 - Nf * t)
# Air at 300 K, 3 m/s face velocity over one tube pitch and 1 m.
rho, cp, mu, k = 1.177, 1007.0, 1.85e-5, 0.0263
Pr = cp * mu / k
W = 3.0 * rho * Pt * L
A = (Pt - Dr - 2 * H * t / p) * L
print(f"Ab = {Ab:.7g}  Af = {Af:.7g}  W = {W:.7g}  A = {A:.7g}  Pr = {Pr:.7g}")


def schmidt(dt, dr):
    return (dt / dr - 1) * (dr / 2) * (1 + 0.35 * math.log(dt / dr))


def cxsf03(method, g, layout, Tb=300.0, Tw=300.0, kf=200.0, ax=None, pt=Pt):
    C, n, m2, a = {3: (0.205, 0.04, -0.368, -0.15) if method == 2 else (0.29, -0.367, 0, -0.17),
                   10: (0.195, -0.3, 0, -0.17)}[g]
    d = Dr if g in (3, 10) else Do
    G = W / A
    Re = G * d / mu
    AR = (Ab + Af) / (math.pi * Do)
    if method == 2:
        nf = int(1 / p)
        Kt = (mu / rho)**0.3 * 4.75 / (pt / Do - 1)**1.86 * rows * Pl / Do**1.3
        Sf = math.pi * (Dt**2 - Do**2) * (nf * rows) / (2 * Dt)
        De = (Dt - Do) * (nf * t) + Do
        Kf = 0.0265 * Sf * (Dt / (Dt - De))**1.7
        K = Kt + Kf
        gd = math.sqrt(Pl**2 + (pt / 2)**2) - Dt
        gt = pt - Dt
        if abs(gt) < 1e-5:
            gt = 1e-5
        hf = (Dt - d) / 2
        r = (gd + hf) / gt
        th = math.atan((pt / 2) / Pl)
        Kg = (rows - 1) * th * r
        Keff = K / (Dt / pt + (K / Kg)**(1 / 1.7) * (1 - Dt / pt))**1.7
        u = W / (L * pt * rho)
        ueff = (Keff / K)**(1 / 1.7) * u
        Reeff = ueff * rho * Do / mu
        j = C * Reeff**n * Re**m2 * AR**a
    elif method == 3:
        ax = A if ax is None else ax
        Rex = (W / ax) * d / mu
        C1 = 0.25 * Rex**-0.35
        i = 0.0254
        hs = (H / i) / (s / i)
        if layout == 3:
            C3 = 0.35 + 0.5 * math.exp(-0.35 * hs) if g == 10 else 0.2 + 0.65 * math.exp(-0.25 * hs)
            C5 = 1.1 - (0.75 - 1.5 * math.exp(-0.7 * rows)) * math.exp(-2 * Pl / pt)
        else:
            C3 = 0.55 + 0.45 * math.exp(-0.35 * hs) if g == 10 else 0.35 + 0.65 * math.exp(-0.25 * hs)
            C5 = 0.7 + (0.7 - 0.8 * math.exp(-0.15 * rows**2)) * math.exp(-Pl / pt)
        j = math.sqrt(Dt / d) * C1 * C3 * C5
    else:
        j = C * Re**n * AR**a
    h = j * cp * G * Pr**-0.6667
    if method == 3:
        X = math.sqrt(1.5 * h * Dt**2 / (2 * kf * t))
        x = min(2.638 * X * (1 - d / Dt)**1.023, 24)
        e = 0 if math.exp(x) > 1e10 else x**2 * math.exp(x) / (math.exp(x) - 1)**2
        Tf = Tw - (1 - e) * (Tw - Tb)
        Ts = (Tf + Tw) / 2
        F = lambda T: (T - 273.15) * 1.8 + 32
        h *= ((F(Tb) + 460) / (F(Ts) + 460))**0.25
        if layout == 3:
            h /= 1 + (pt - Dt) / (pt - d)
    elif layout == 3:
        h *= 0.5 if g == 10 else 0.666
    return h, n + 1


print(f"Schmidt height {schmidt(Dt, Dr):.7g}")
for case in [(1, 3, 1), (1, 3, 3), (2, 3, 1), (3, 3, 1), (3, 3, 3), (3, 10, 3)]:
    print("CXSF03 method %d type %d layout %d: h = %.7g  nout = %.7g" % (case + cxsf03(*case)))
print("CXSF03 method 3 Tb 600 Tw 350: h = %.7g" % cxsf03(3, 3, 1, Tb=600.0, Tw=350.0)[0])
print("CXSF03 method 2 touching fins (Pt = Dt): h = %.7g" % cxsf03(2, 3, 1, pt=Dt)[0])

# Briggs and Young (1963): Nu = 0.134 Re^0.681 Pr^(1/3) (s/l)^0.2 (s/t)^0.1134 on the
# root diameter with the mass flux in the minimum flow area.
Re = (W / A) * Dr / mu
nu = 0.134 * Re**0.681 * Pr**(1 / 3) * (s / H)**0.2 * (s / t)**0.1134
print(f"Briggs and Young: Re = {Re:.6g}  h = {nu * k / Dr:.7g}")

# Kern and Kraus, exact annular fin (Bessel functions) for the reference fin.
def annular_fin_efficiency(r1, r2, t, k, h):
    # Corrected tip radius r2c = r2 + t/2 is not used: the reference value is for an
    # insulated tip; I and K from series.
    from math import factorial
    def I(nu, x):
        return sum((x / 2)**(2 * m + nu) / (factorial(m) * math.gamma(m + nu + 1)) for m in range(60))
    def K(nu, x):
        # K1 and K0 by numerical integration of their integral forms.
        N = 20000; tmax = 20.0; dt = tmax / N
        return sum(math.exp(-x * math.cosh((i + 0.5) * dt)) * math.cosh(nu * (i + 0.5) * dt) * dt
                   for i in range(N))
    m = math.sqrt(2 * h / (k * t))
    num = I(1, m * r2) * K(1, m * r1) - K(1, m * r2) * I(1, m * r1)
    den = I(0, m * r1) * K(1, m * r2) + K(0, m * r1) * I(1, m * r2)
    return 2 * r1 / (m * (r2**2 - r1**2)) * num / den

eta = annular_fin_efficiency(0.0127, 0.028575, 0.00038, 200.0, 58.0)
print(f"Exact annular fin efficiency (insulated tip): {eta:.5f}")

# Plain tubes: Zukauskas (1972), Nu = C Re^m Pr^0.36 (Pr/Prw)^0.25, many rows, 1E3 < Re < 2E5:
# in-line 0.27 Re^0.63, staggered 0.35 (St/Sl)^0.2 Re^0.6.
Re = 1.0e4; Pr7 = 0.7
print("Zukauskas in-line Nu = %.6g  staggered (St/Sl = 1.1547) Nu = %.6g" %
      (0.27 * Re**0.63 * Pr7**0.36, 0.35 * 1.1547**0.2 * Re**0.6 * Pr7**0.36))
print("package plain tubes in-line Nu = %.6g  other Nu = %.6g" %
      (0.211 * Re**0.651 * Pr7**0.34, 0.273 * Re**0.635 * Pr7**0.34))


def cxradc(h, y1, y2, geo, kf, Tg, Tw, codes):
    D, Dt_, p_, ang = geo[0], geo[1], geo[2], geo[3]
    t_, n_, Ne, w = geo[7], geo[8], geo[9], geo[10]
    c1, c2, c3 = codes
    pi = 3.1415927
    tg = Tg - 273.15; tw = Tw - 273.15
    if c1 == 1:
        St, Sl = p_, ang
    else:
        th = pi * ang / 180
        St = 2 * math.sin(th) * p_; Sl = math.cos(th) * p_
        if c1 == 6:
            B = (Dt_ - D) * t_ * n_
            al = pi * (30 if ang < 37.5 else 45 if ang < 52.5 else 60) / 180
            if Sl / D >= 0.5 * math.sqrt(2 * St / D + 1):
                p1 = math.sin(th) * p_ / math.sin(al); p2 = D / 2 + math.sin(th) * p_ + B / 2
            else:
                p1 = ((2 * p_ - D - B) / 2) / math.sin(al); p2 = p_
            g1 = 2 * math.sin(al) * p1 - D - B; d1 = 2 * ((p1 - D) - B)
            g2 = 2 * math.sin(al) * p2 - D - B; d2 = 2 * ((p2 - D) - B)
            pp = None
            if g1 <= d1: pp = p1
            if g2 >= d2: pp = p2
            if pp is None: pp = (p1 + p2) / 2
            St = 2 * math.sin(al) * pp; Sl = math.cos(al) * pp
    f = (Dt_ - D) / 2
    if c2 == 6:
        P, S = {1: (2 * (t_ + w), t_ * w), 5: (pi * t_, pi / 4 * t_**2)}[c3]
        AR = P * f * Ne * n_ / (pi * D) + 1
    else:
        AR = ((f + t_) / D + 1) * (2 * n_ * f) + 1
    def ratio(ht):
        if c2 == 6:
            m = math.sqrt(ht * P / (S * kf)); b = ht / kf; R = (b + m) / (m - b); e = math.exp(m * f)
            return (R + 1) / (1 / e + R * e)
        r = D / Dt_; X = math.sqrt(ht * Dt_**2 / (2 * kf * t_)); x = 2.683 * X * (1 - r)**1.023
        return x**2 * math.exp(x) / (math.exp(x) - 1)**2
    Lb = 0.089 * St * Sl / D - 0.07 * D
    Tf = tw + (tg - tw) / 2
    for it in range(1, 101):
        Ts = (tw + Tf) / 2
        a = 0.0244 * (tg + Ts) - 10.05
        V = 22.4 * Tg / 273.15
        pb = (8314.41 * y1 * Tg / V + 8314.41 * y2 * Tg / V) * 1e-5
        hr = a * 8.14 * math.sqrt(pb * Lb) * AR**-0.75
        Tn = tw + (tg - tw) * (1 - ratio(1.5 * h + hr))
        if abs(Tf - Tn) <= 1:
            return hr, Tn + 273.15, it
        Tf = Tn
    return hr, Tf + 273.15, 0


geoStag = [Dr, Dt, Pt, math.degrees(math.atan((Pt / 2) / Pl)), 0, 0, rows, t, 1 / p, 0, 0, 0, 0, H]
print("CXRADC annular staggered: hr = %.7g  Tf = %.7g  passes %d" %
      cxradc(50.0, 0.1, 0.15, geoStag, 200.0, 900.0, 500.0, (4, 3, 1)))
geoLine = [Dr, Dt, Pt, Pl, 0, 0, rows, t, 1 / p, 0, 0, 0, 0, H]
print("CXRADC annular in-line: hr = %.7g  Tf = %.7g  passes %d" %
      cxradc(50.0, 0.1, 0.15, geoLine, 200.0, 1100.0, 450.0, (1, 3, 1)))
geoStud = [Do, 0.0554, 0.0635, 40.0, 0, 0, rows, 0.0127, 100.0, 12, 0.00635, 0, 0, 0.015]
print("CXRADC studs, other layout at 40 degrees: hr = %.7g  Tf = %.7g  passes %d" %
      cxradc(60.0, 0.08, 0.12, geoStud, 40.0, 1000.0, 550.0, (6, 6, 1)))
for ang in (37.5, 52.5, 37.4, 52.4):
    g = list(geoStud); g[3] = ang
    print("CXRADC studs, other layout at %.1f degrees: hr = %.7g  Tf = %.7g  passes %d" %
          ((ang,) + cxradc(60.0, 0.08, 0.12, g, 40.0, 1000.0, 550.0, (6, 6, 1))))
print("CXRADC annular staggered, cold wall (unclamped): hr = %.7g  Tf = %.7g  passes %d" %
      cxradc(50.0, 0.1, 0.15, geoStag, 200.0, 680.0, 100.0, (4, 3, 1)))
