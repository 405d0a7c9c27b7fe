#!/usr/bin/env python3
"""The tube-side coefficient and the duty of a lube-oil cooler in laminar flow,
computed in double precision from two published mean Nusselt numbers of a
tube of heated length L from its thermal entry, independently of the
engine's code:

  - Sieder and Tate, Ind. Eng. Chem. 28 (1936) 1429-1435:
        Nu = 1.86 (Re Pr D / L)^(1/3) (mu / mu_w)^0.14
  - Hausen, Z. VDI Beiheft Verfahrenstech. 4 (1943) 91-98 (as given by
    Incropera and DeWitt, Fundamentals of Heat and Mass Transfer, eq. 8.57,
    and Kakac, Shah and Aung, Handbook of Single-Phase Convective Heat
    Transfer, 1987, ch. 3):
        Nu = 3.66 + 0.0668 Gz / (1 + 0.04 Gz^(2/3)),  Gz = Re Pr D / L

The oil has constant properties (870 kg/m3, 2.0 kJ/kg K, 30 cP, 0.13 W/m K),
so mu / mu_w = 1. The cooler is the first case of examples/aircooler.KDI
without its inserts, enhancement and air inlet distribution: two bundles of
four rows in four passes of 23 tubes, 25.4 mm tubes of 21.18 mm inside
diameter, 5.944 m effective length (the heated length of a pass: each pass
runs from header to header), 36000 kg/h of oil entering at 95 C, 220000 kg/h
of air entering at 30 C, the passes against the air (the first pass in the
row at the air outlet).

The duty follows from the overall coefficient on the bare tube surface,
1 / U = 1 / h_t + R_ft + R_w + 1 / h_x + R_fx with the tube-side coefficient
referred to the outside diameter, and a march over the bundle: every row a
crossflow of the tube's elements with the air unmixed, the stream mixed in
each header, the air passing the rows in turn. The X-side coefficient
(1067 W/m2 K on the bare surface), the fouling and wall resistances
(0.00042, 0.0002 and 0.000045 m2 K/W) are those the engine prints for this
bundle, the humid air's heat capacity that of dry air at 313 K (Incropera and
DeWitt, Table A.4, 1007.5 J/kg K) with the water vapour's of its humidity
ratio at 30 C and 50 % relative humidity (0.0134 kg/kg; ASHRAE Handbook
Fundamentals 2017, ch. 1, 1.86 kJ/kg K): 1017 J/kg K per kg of humid air.

    python3 engine/assembly/tests/reference/laminar_oil_cooler.py

prints, for each method, the coefficient referred to the outside diameter
(W/m2 K) and the duty (kW).
"""
import math

rho, cp, mu, k = 870.0, 2000.0, 0.030, 0.13
Di, Do = 0.02118, 0.0254
L = 5.944
bundles, rows, perRow = 2, 4, 23
oil = 36000.0 / 3600.0           # kg/s
air = 220000.0 / 3600.0          # kg/s
cpAir = (1007.5 + 0.0134 * 1860.0) / 1.0134
Tin, TairIn = 95.0, 30.0
hx, Rft, Rw, Rfx = 1067.0, 0.00042, 0.000045, 0.0002

W = oil / (bundles * perRow)     # kg/s per tube
Re = 4.0 * W / (math.pi * Di * mu)
Pr = cp * mu / k
Gz = Re * Pr * Di / L


def sieder_tate():
    return 1.86 * Gz ** (1.0 / 3.0)


def hausen():
    return 3.66 + 0.0668 * Gz / (1.0 + 0.04 * Gz ** (2.0 / 3.0))


def duty(ht_outside, segments=400, sweeps=200):
    """The bundle's duty, W, for the tube-side coefficient on the outside
    surface: one column of tubes (one tube per row) with its share of the
    air, the rows marched segment by segment."""
    U = 1.0 / (1.0 / ht_outside + Rft + Rw + 1.0 / hx + Rfx)
    dx = L / segments
    UA = U * math.pi * Do * dx
    Ct = W * cp
    Ca = air / (bundles * perRow) * cpAir / segments   # per segment of the column
    airGain = 1.0 - math.exp(-UA / Ca)
    # Air temperature entering row r (1 the air inlet row) at segment j.
    Ta = [[TairIn] * segments for _ in range(rows + 1)]
    Tout = Tin
    for _ in range(sweeps):
        heat = [[0.0] * segments for _ in range(rows + 1)]
        T = Tin
        for p in range(1, rows + 1):           # pass p lies in row rows + 1 - p
            r = rows + 1 - p
            order = range(segments) if p % 2 == 1 else range(segments - 1, -1, -1)
            for j in order:
                q = (T - Ta[r][j]) * airGain * Ca
                heat[r][j] = q
                T -= q / Ct
        Tout = T
        for r in range(1, rows):
            for j in range(segments):
                Ta[r + 1][j] = Ta[r][j] + heat[r][j] / Ca
    return (Tin - Tout) * oil * cp


for name, nu in (("Sieder-Tate", sieder_tate()), ("Hausen", hausen())):
    h_inside = nu * k / Di
    h_out = h_inside * Di / Do
    print("%-12s Re %.1f Pr %.1f Gz %.1f Nu %.3f h %.2f W/m2 K duty %.1f kW"
          % (name, Re, Pr, Gz, nu, h_out, duty(h_out) / 1000.0))
