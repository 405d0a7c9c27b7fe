#!/usr/bin/env python3
"""The X-side film coefficient of the example deck's bundle (examples/aircooler.KDI,
first case), computed in double precision from the published forms of two
methods, independently of the engine's code:

  - the effective-velocity j-factor method that the deck selects (X-side
    method 2 of record 110), for annular fins;
  - for comparison, Briggs and Young, Chem. Eng. Prog. Symp. Ser. 59 (41),
    1963, 1-10: Nu = 0.134 Re^0.681 Pr^(1/3) (s/l)^0.2 (s/t)^0.1134 for
    helically finned tubes in staggered banks (standard deviation 5.1 % over
    their data, Re 1100 to 18000).

Both give the coefficient on the finned surface at the mass flux of the
minimum free-flow section. The bundle: 25.4 mm tubes with 57.15 mm extruded
fins, 433 fins/m of 0.4 mm, 63.5 mm triangular pitch (30 degrees), 4 rows of
23 tubes, 5.944 m effective length in 10 elements; 220000 kg/h of air over
two bundles. Air at 40 C and 1 bar: Incropera and DeWitt, Fundamentals of
Heat and Mass Transfer, Table A.4, linear between 300 K and 350 K.

    python3 engine/assembly/tests/reference/example_bundle_xside.py
"""
import math

Do = Dr = 0.0254
Dt = 0.05715
t = 0.0004
Nf = 433.0
p = 1.0 / Nf
s = p - t
H = (Dt - Dr) / 2
Pt = 0.0635
Pl = Pt * math.cos(math.radians(30.0))
rows, perRow = 4, 23
steps = 10
L = 5.944 / steps
W = 220000.0 / 3600.0 / 2 / (perRow * steps)  # kg/s through one pitch of one element

# Air at 313.15 K.
f = (313.15 - 300.0) / 50.0
rho = 1.1614 + f * (0.9950 - 1.1614)
cp = 1007.0 + f * (1009.0 - 1007.0)
mu = (184.6 + f * (208.2 - 184.6)) * 1e-7
k = (26.3e-3 + f * (30.0e-3 - 26.3e-3))
Pr = cp * mu / k

# Surfaces per metre and the free-flow area of one pitch of one element (the
# transverse gap: the diagonal one is wider at this pitch).
Af = Nf * (2 * math.pi / 4 * (Dt**2 - Dr**2) + math.pi * Dt * t)
Ab = math.pi * Dr * (1 - Nf * t)
gap = Pt - Dr - 2 * H * t * Nf
diagonal = 2 * (math.hypot(Pl, Pt / 2) - Dr - 2 * H * t * Nf)
assert diagonal > gap
A = gap * L
G = W / A
Re = G * Dr / mu

# Effective-velocity method, annular fins: C = 0.205, n = 0.04, m2 = -0.368,
# a = -0.15.
AR = (Ab + Af) / (math.pi * Do)
nf = int(1 / p)
Kt = (mu / rho)**0.3 * 4.75 / (Pt / Do - 1)**1.86 * rows * Pl / Do**1.3
Sf = math.pi * (Dt**2 - Do**2) * (nf * rows) / (2 * Dt)
De = (Dt - Do) * (nf * t) + Do
Kf = 0.0265 * Sf * (Dt / (Dt - De))**1.7
K = Kt + Kf
gd = math.hypot(Pl, Pt / 2) - Dt
gt = Pt - Dt
hf = (Dt - Dr) / 2
r = (gd + hf) / gt
theta = math.atan((Pt / 2) / Pl)
Kg = (rows - 1) * theta * r
Keff = K / (Dt / Pt + (K / Kg)**(1 / 1.7) * (1 - Dt / Pt))**1.7
u = W / (L * Pt * rho)
Reeff = (Keff / K)**(1 / 1.7) * u * rho * Do / mu
j = 0.205 * Reeff**0.04 * Re**-0.368 * AR**-0.15
hMethod = j * cp * G * Pr**(-0.6667)

# Briggs and Young.
hBY = 0.134 * Re**0.681 * Pr**(1 / 3) * (s / H)**0.2 * (s / t)**0.1134 * k / Dr

print(f"W = {W:.6g} kg/s  A = {A:.6g} m2  G = {G:.6g} kg/m2 s  Re = {Re:.6g}  Pr = {Pr:.5g}")
print(f"rho = {rho:.5g}  cp = {cp:.5g}  mu = {mu:.5g}  k = {k:.5g}")
print(f"effective-velocity method: h = {hMethod:.5g} W/m2 K")
print(f"Briggs and Young:          h = {hBY:.5g} W/m2 K ({100 * (hMethod / hBY - 1):+.1f} %)")
