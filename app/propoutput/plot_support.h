#pragma once
// What the property, profile and fin plots share: their colour tables and
// line patterns, a new graph over the whole plot and the geometry a plot
// takes over from the window it replaces.

#include <algorithm>
#include <array>
#include <cstdint>

#include "app/propoutput/plot_view.h"

namespace keld::app::plotsupport {

constexpr std::uint32_t rgb(int r, int g, int b) {
  return std::uint32_t(r) + 256u * std::uint32_t(g) + 65536u * std::uint32_t(b);
}
// The curves' colours: blue, green, cyan, red, magenta, brown, grey,
// yellow; tables of 16 entries repeat these eight.
constexpr std::array<std::uint32_t, 8> kCurveColours = {
    rgb(0, 0, 255),   rgb(0, 255, 0),  rgb(0, 255, 255),   rgb(255, 0, 0),
    rgb(255, 0, 255), rgb(128, 64, 0), rgb(128, 128, 128), rgb(255, 255, 0)};
// Solid, solid two pixels wide, dashed, dotted.
constexpr std::uint32_t kSolid = 0xFFFF, kSolidWide = 0x2FFFF, kDashed = 0xFF00, kDotted = 0xCCCC;

// Entry c (from 1) of a colour table, going round beyond its end.
template <std::size_t N> std::uint32_t colourOf(const std::array<std::uint32_t, N>& table, int c) {
  return table[std::size_t(std::max(0, c - 1)) % N];
}

inline PlotGraph& newGraph(PlotWindowView& window) {
  return window.PlotControl().Plot().AddArea(0, 1, 0, 1, nullptr).View().Graph();
}

// Takes over each value above 0, then shows the window.
inline void applyGeometry(PlotWindowView& window, const PlotGeometry& g) {
  if (g.width > 0) window.Width(g.width);
  if (g.height > 0) window.Height(g.height);
  if (g.left > 0) window.Left(g.left);
  if (g.top > 0) window.Top(g.top);
  window.Show();
}

inline void hideSteps(PlotWindowView& window) {
  window.bNextStream().Visible(false);
  window.bPrevStream().Visible(false);
  window.bNextPressure().Visible(false);
  window.bPrevPressure().Visible(false);
}

}  // namespace keld::app::plotsupport
