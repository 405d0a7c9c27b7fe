#pragma once
// Property table stores for the tests and benchmarks of the evaluation
// entries, built from property data lines as a deck gives them: the lines go
// through the property line reader, and the input tables are then copied
// into the store and completed as the property package driver does for
// levels whose tables come from input.

#include <initializer_list>
#include <string>
#include <vector>

namespace keld::engine::fixtures {

// Stream 1, one liquid-only level of water at 1.01325 bar (275 K to the
// saturation temperature), no vapour table; its property lines.
void buildLiquidWater();
const std::vector<std::string>& liquidWaterLines();

// The store built from property lines of the test's own.
void buildFromLines(const std::vector<std::string>& lines);

// Stream 1, one vapour-only level of steam at 1.01325 bar, no liquid table.
void buildSteam();

// Stream 1, a two-component hydrocarbon mixture condensing over 60 K, with
// two-phase levels at 5 bar (level 1: bubble 300 K, dew 360 K) and 10 bar
// (level 2: bubble 325 K, dew 385 K): liquid, T-H-X and vapour tables,
// phase enthalpies, phase molecular weights and phase compositions.
void buildTwoLevelMixture();

// Stream 1, water at 1.01325 bar as a narrow-boiling pure fluid: bubble
// point 373.10 K, dew point 373.15 K.
void buildPureWater();

// The bubble and dew temperatures (K) and pressures (N/m2) of the mixture's
// two levels, as its deck lines give them.
inline constexpr float kMixP1 = 5.0e5f;
inline constexpr float kMixP2 = 10.0e5f;
inline constexpr float kMixBubble1 = 300.0f;
inline constexpr float kMixDew1 = 360.0f;
inline constexpr float kMixBubble2 = 325.0f;
inline constexpr float kMixDew2 = 385.0f;
inline constexpr float kWaterP = 101325.0f;
inline constexpr float kWaterBubble = 373.10f;
inline constexpr float kWaterDew = 373.15f;

// Reads property lines into the property input block through the property
// line reader, as the deck reader hands them over: a clearing call first,
// then records 302 and 402 with the values split by the line splitter, every
// other record split again by the reader.
void readPropertyLines(std::initializer_list<std::string> lines);
void readPropertyLines(const std::vector<std::string>& lines);

// Copies the tables of every stream set read into the property table store
// as the stream data check does (group 1 rows as the liquid property table,
// group 2 as the T-H-X columns, group 3 as the vapour table, each converted
// from the set's units), with the level's stream, pressure, phase, data
// source and stream type, and the stream's level ranges.
void copyInputTablesToStore();

// Completes the levels copied from input as the property package driver
// does: pressure modes, bubble and dew indices, the phase-split table from
// the T-H-X points with their phase enthalpies, molecular weights and
// compositions, latent heats, curve slopes, bubble- and dew-point slopes in
// ln P between the levels of a stream, phase molecular weights at the
// property table points and the mass-transfer data.
void completeInputLevels();

}  // namespace keld::engine::fixtures
