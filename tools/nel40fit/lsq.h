#pragma once
// Small least-squares solvers of the fit tool: weighted linear least squares by
// Householder QR, and a Levenberg-Marquardt loop with a numerical Jacobian.

#include <cmath>
#include <functional>
#include <vector>

namespace nel40fit {

// Solves min sum_i (w_i (a_i . x - b_i))^2 for x (a given row by row). Returns
// false when the columns are dependent.
inline bool linearFit(const std::vector<std::vector<double>>& a, const std::vector<double>& b,
                      const std::vector<double>& w, std::vector<double>& x) {
  const std::size_t m = a.size();
  if (m == 0) return false;
  const std::size_t n = a[0].size();
  if (m < n) return false;
  std::vector<std::vector<double>> q(m, std::vector<double>(n));
  std::vector<double> r(m);
  // Column scaling keeps the powers of small quantities well conditioned.
  std::vector<double> scale(n, 0.0);
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t j = 0; j < n; ++j)
      scale[j] = std::max(scale[j], std::fabs(a[i][j] * w[i]));
  for (std::size_t j = 0; j < n; ++j)
    if (scale[j] == 0.0) return false;
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = 0; j < n; ++j)
      q[i][j] = a[i][j] * w[i] / scale[j];
    r[i] = b[i] * w[i];
  }
  for (std::size_t k = 0; k < n; ++k) {
    double norm = 0.0;
    for (std::size_t i = k; i < m; ++i)
      norm += q[i][k] * q[i][k];
    norm = std::sqrt(norm);
    if (norm < 1e-14) return false;
    const double alpha = q[k][k] > 0 ? -norm : norm;
    std::vector<double> v(m, 0.0);
    for (std::size_t i = k; i < m; ++i)
      v[i] = q[i][k];
    v[k] -= alpha;
    double vv = 0.0;
    for (std::size_t i = k; i < m; ++i)
      vv += v[i] * v[i];
    for (std::size_t j = k; j < n; ++j) {
      double d = 0.0;
      for (std::size_t i = k; i < m; ++i)
        d += v[i] * q[i][j];
      for (std::size_t i = k; i < m; ++i)
        q[i][j] -= 2.0 * d / vv * v[i];
    }
    double d = 0.0;
    for (std::size_t i = k; i < m; ++i)
      d += v[i] * r[i];
    for (std::size_t i = k; i < m; ++i)
      r[i] -= 2.0 * d / vv * v[i];
  }
  x.assign(n, 0.0);
  for (std::size_t k = n; k-- > 0;) {
    double s = r[k];
    for (std::size_t j = k + 1; j < n; ++j)
      s -= q[k][j] * x[j];
    x[k] = s / q[k][k];
  }
  for (std::size_t j = 0; j < n; ++j)
    x[j] /= scale[j];
  return true;
}

// Minimax variant of linearFit: Lawson's iteration of weighted least squares,
// which drives the largest weighted residual down. Returns the solution with
// the smallest largest residual met on the way.
inline bool minimaxFit(const std::vector<std::vector<double>>& a, const std::vector<double>& b,
                       const std::vector<double>& w, std::vector<double>& x, int iterations = 60) {
  const std::size_t m = a.size();
  std::vector<double> lw(m, 1.0 / static_cast<double>(m)), ww(m);
  double bestMax = INFINITY;
  std::vector<double> best;
  for (int it = 0; it < iterations; ++it) {
    for (std::size_t i = 0; i < m; ++i)
      ww[i] = w[i] * std::sqrt(lw[i]);
    std::vector<double> xi;
    if (!linearFit(a, b, ww, xi)) break;
    double mx = 0.0, sum = 0.0;
    std::vector<double> res(m);
    for (std::size_t i = 0; i < m; ++i) {
      double v = -b[i];
      for (std::size_t j = 0; j < xi.size(); ++j)
        v += a[i][j] * xi[j];
      res[i] = std::fabs(v * w[i]);
      mx = std::max(mx, res[i]);
    }
    if (mx < bestMax) {
      bestMax = mx;
      best = xi;
    }
    for (std::size_t i = 0; i < m; ++i) {
      lw[i] *= res[i] + 1e-300;
      sum += lw[i];
    }
    if (sum <= 0.0) break;
    for (double& v : lw)
      v /= sum;
  }
  if (best.empty()) return false;
  x = best;
  return true;
}

// Residual function of a nonlinear fit: fills r from the parameters p and
// returns false where p is outside the form's domain.
using Residuals = std::function<bool(const std::vector<double>& p, std::vector<double>& r)>;

inline double sumSquares(const std::vector<double>& r) {
  double s = 0.0;
  for (double v : r)
    s += v * v;
  return s;
}

// Levenberg-Marquardt from the start p; returns the sum of squares reached
// (infinity when the start is outside the domain).
inline double levenbergMarquardt(const Residuals& f, std::vector<double>& p, int iterations = 200) {
  std::vector<double> r;
  if (!f(p, r)) return INFINITY;
  double s = sumSquares(r);
  double lambda = 1e-3;
  const std::size_t n = p.size(), m = r.size();
  for (int it = 0; it < iterations; ++it) {
    std::vector<std::vector<double>> jac(m, std::vector<double>(n));
    bool ok = true;
    for (std::size_t j = 0; j < n && ok; ++j) {
      std::vector<double> q = p, rq;
      const double h = 1e-7 * std::max(std::fabs(p[j]), 1e-6);
      q[j] += h;
      if (!f(q, rq)) {
        q[j] = p[j] - h;
        if (!f(q, rq)) ok = false;
        for (std::size_t i = 0; ok && i < m; ++i)
          jac[i][j] = (r[i] - rq[i]) / h;
        continue;
      }
      for (std::size_t i = 0; i < m; ++i)
        jac[i][j] = (rq[i] - r[i]) / h;
    }
    if (!ok) break;
    bool improved = false;
    for (int tries = 0; tries < 20; ++tries) {
      // Normal equations with Marquardt damping, solved by Gaussian elimination.
      std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
      for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < n; ++j) {
          for (std::size_t k = 0; k < n; ++k)
            a[j][k] += jac[i][j] * jac[i][k];
          a[j][n] -= jac[i][j] * r[i];
        }
      for (std::size_t j = 0; j < n; ++j)
        a[j][j] *= 1.0 + lambda;
      bool singular = false;
      for (std::size_t c = 0; c < n; ++c) {
        std::size_t piv = c;
        for (std::size_t k = c + 1; k < n; ++k)
          if (std::fabs(a[k][c]) > std::fabs(a[piv][c])) piv = k;
        std::swap(a[c], a[piv]);
        if (std::fabs(a[c][c]) < 1e-300) {
          singular = true;
          break;
        }
        for (std::size_t k = 0; k < n; ++k) {
          if (k == c) continue;
          const double fct = a[k][c] / a[c][c];
          for (std::size_t l = c; l <= n; ++l)
            a[k][l] -= fct * a[c][l];
        }
      }
      if (singular) {
        lambda *= 10;
        continue;
      }
      std::vector<double> q(n), rq;
      for (std::size_t j = 0; j < n; ++j)
        q[j] = p[j] + a[j][n] / a[j][j];
      if (f(q, rq)) {
        const double sq = sumSquares(rq);
        if (sq < s) {
          const bool converged = (s - sq) < 1e-14 * s;
          p = q;
          r = rq;
          s = sq;
          lambda = std::max(lambda / 10, 1e-12);
          improved = !converged;
          break;
        }
      }
      lambda *= 10;
    }
    if (!improved) break;
  }
  return s;
}

}  // namespace nel40fit
