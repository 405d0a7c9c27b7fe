#!/usr/bin/env python3
"""Reference values of the boiling correlations, in double precision.

An independent transcription of the published forms that the package's
boiling routines follow, for the saturated-water state of the tests in the
folder above (channel_boiling_test.cpp, pool_boiling_test.cpp), which quote
the values it prints:
  - Chen (1966): h = F hl + S hFZ, hl Dittus-Boelter for the liquid
    fraction, F = 2.35 (1/Xtt + 0.213)^0.736, S = 1 / (1 + 2.53E-6
    Re_tp^1.17), Re_tp = Re_l F^1.25; Forster-Zuber (1955)
    hFZ = 0.00122 k^0.79 cp^0.45 rho^0.49 / (sigma^0.5 mu^0.29 hfg^0.24
    rhoV^0.24) dT^0.24 dp^0.75, dp from the Clausius-Clapeyron slope of the
    bubble temperature against ln P;
  - Zuber's pool-boiling critical heat flux with the Lienhard-Dhir (1973)
    cylinder factors: 0.118 rhoV^0.5 hfg (sigma g drho)^0.25 for R' >= 1.17,
    0.123 R'^-0.25 in place of 0.118 below;
  - Bromley (1950) film boiling on a horizontal tube, 0.62, with the latent
    heat hfg + 0.68 cpV dT;
  - Berenson (1961) film boiling on a flat surface, 0.425, with the Laplace
    length and the latent heat hfg + 0.5 cpV dT.
Run: python3 boiling_reference.py
"""
import math

G_POOL = 9.807

# Saturated water and steam at 1.01325 bar (373.15 K).
W = dict(rhoL=958.4, cpL=4216.0, muL=2.82e-4, kL=0.679, sigma=0.0589,
         slope=29.3, hfg=2.257e6, rhoV=0.598, cpV=2080.0, muV=1.227e-5,
         kV=0.0251, P=1.01325e5)


def chen(x, G, d, dT, w=W):
    rel = (1 - x) * G * d / w['muL']
    pr = w['cpL'] * w['muL'] / w['kL']
    hl = 0.023 * rel ** 0.8 * pr ** 0.4 * w['kL'] / d
    inv_xtt = (x / (1 - x)) ** 0.9 * math.sqrt(w['rhoL'] / w['rhoV']) * \
        (w['muV'] / w['muL']) ** 0.1
    F = 2.35 * (inv_xtt + 0.213) ** 0.736 if inv_xtt > 0.1 else 1.0
    S = 1 / (1 + 2.53e-6 * (rel * F ** 1.25) ** 1.17)
    dp = w['P'] * (math.exp(dT / w['slope']) - 1)
    hfz = 0.00122 * w['kL'] ** 0.79 * w['cpL'] ** 0.45 * w['rhoL'] ** 0.49 / (
        w['sigma'] ** 0.5 * w['muL'] ** 0.29 * w['hfg'] ** 0.24 *
        w['rhoV'] ** 0.24) * dT ** 0.24 * dp ** 0.75
    return F * hl + S * hfz, hfz


def zuber_lienhard_dhir(D, w=W):
    drho = w['rhoL'] - w['rhoV']
    rp = D / 2 / math.sqrt(w['sigma'] / (G_POOL * drho))
    c = 0.118 if rp >= 1.17 else 0.123 * rp ** -0.25
    return c * math.sqrt(w['rhoV']) * w['hfg'] * (w['sigma'] * G_POOL * drho) ** 0.25


def bromley(D, dT, w=W):
    hfgp = w['hfg'] + 0.68 * w['cpV'] * dT
    return 0.62 * (w['kV'] ** 3 * (w['rhoL'] - w['rhoV']) * w['rhoV'] * G_POOL * hfgp /
                   (dT * D * w['muV'])) ** 0.25


def berenson(dT, w=W):
    drho = w['rhoL'] - w['rhoV']
    lb = math.sqrt(w['sigma'] / (G_POOL * drho))
    hfgp = w['hfg'] + 0.5 * w['cpV'] * dT
    return 0.425 * (w['kV'] ** 3 * w['rhoV'] * G_POOL * drho * hfgp /
                    (w['muV'] * dT * lb)) ** 0.25


if __name__ == '__main__':
    for x in (0.05, 0.2, 0.6):
        h, hfz = chen(x, 300.0, 0.02, 10.0)
        print(f"Chen, G 300, d 0.02, dT 10 K, x {x}: h = {h:.6g}, hFZ = {hfz:.6g}")
    for D in (0.001, 0.025):
        print(f"Zuber / Lienhard-Dhir, D {D}: qc = {zuber_lienhard_dhir(D):.6g}")
    print(f"Bromley, D 0.02, dT 300 K: h = {bromley(0.02, 300.0):.6g}")
    print(f"Berenson, dT 300 K: h = {berenson(300.0):.6g}")
