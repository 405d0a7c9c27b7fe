#!/usr/bin/env python3
"""Reference values of the tube-side nozzle and header drops and of the nozzle
sizing, in double precision, for the cases of tube_side_local_drops_test.cpp.
Run it and compare with the constants there; each function is written from
the method's formulas independently of the C++ code (pi exact here, where the
engine uses 0.7853975 for pi/4)."""
import math


def nozzle_diameter(w, n, rho):
    """First of 0.05, 0.10, ... 1.00 m with rho v^2 <= 6000 Pa, else 1.00 m."""
    for i in range(1, 21):
        d = 0.05 * i
        v = w / (n * rho * math.pi / 4 * d * d)
        if rho * v * v <= 6000.0:
            return d
    return 1.0


def end_drops(w, rho, mu, n, d, header_area, dh, run_length):
    """Nozzle and header drops at the inlet (PDTS1, PDTS2) and the outlet
    (PDTS4, PDTS3) of the same geometry."""
    an = n * math.pi / 4 * d * d
    ah = 2 * n * header_area
    sigma = an / ah
    gn = w / an
    gh = w / ah
    re = gh * dh / mu
    f = 0.022 / re ** 0.05
    length = run_length / (2 * n)
    friction = 4 * f * length / ((3 - 0.05) * dh)
    head_n = gn * gn / (2 * rho)
    head_h = gh * gh / (2 * rho)
    return {
        "PDTS1": (sigma ** 2 + 0.05) * head_n,
        "PDTS2": (1 - friction) * head_h,
        "PDTS3": (1 + friction) * head_h,
        "PDTS4": (1.5 - sigma ** 2) * head_n,
        "rho v^2": rho * (w / (rho * an)) ** 2,
    }


if __name__ == "__main__":
    for case in [(5, 1, 998), (10, 2, 998), (50, 1, 998), (2, 1, 5.0), (0.1, 1, 1.2),
                 (3000, 1, 1.0)]:
        print("nozzle", case, round(nozzle_diameter(*case), 2))
    print(end_drops(5.0, 998.0, 1.0e-3, 1, 0.1, 0.02, 4 * 0.02 / 0.6, 1.0))
