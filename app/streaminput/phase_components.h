#pragma once
// The rules of the phase components dialog (fPPPphaseComponents) for the
// current stream (giCurrentStream) and pressure level
// (giCurrentPressureLevel), apart from its grids: the list of databank
// components, the count box, which point columns can take fractions, what
// the dialog opens with and what OK stores.
//
// Stored per stream and level: the number of phase components (record 304
// item 27), the composition basis (304 item 26: 1 mass, 2 mole), each phase
// component's identification, molecular weight and diffusion parameter in
// the phase-component table (addressed through phaseComponentSlot), and its
// liquid and vapour fraction at each point of the enthalpy table in the
// phase-composition table. 1E+30 there means not given. The two tables come
// as the families of PropertyLineTables (phaseComponent, phaseComposition).
//
// The identification is the position of the chosen list entry - 1: the first
// entry gives -1, the second (the user's own component, whose molecular
// weight and diffusion parameter are typed) 0, entry n gives n - 1.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/streaminput/readpp.h"
#include "datamodel/model/schema.h"

namespace keld::app {

inline constexpr std::int16_t kMaxPhaseComponents = 20;
// The point columns of the composition grid.
inline constexpr std::int16_t kPhaseCompositionPoints = 24;
// The help topic of the dialog.
inline constexpr std::int32_t kHelpPhaseComponents = 7207;
// The entry of the user's own component.
inline constexpr int kOwnComponentEntry = 1;

// The entries of the identification list: the trimmed display texts of the
// enumeration of the phase-component schema's first item. Where the schema
// gives none (the identifier is a component number), "Not set", "User
// defined" and the component databank's names, so that entry n + 1 is
// component n.
std::vector<std::string> fn_vPhaseComponentEntries(const PropertyLineFamily& components,
                                                   datamodel::EnumTypes& enums);

// The count a count-box text asks for: the number at the start of the text
// (0 when there is none), rounded to the nearest whole number, halves to the
// even neighbour; nothing for a number above 20 or below 0.
std::optional<std::int16_t> fn_iPhaseComponentCount(const std::string& text);
inline constexpr const char* kPhaseComponentCountMessage =
    "Maximum number of components that can be defined is 20";

// The first point (1 to 24) whose temperature is empty: that point and every
// later one cannot take fractions. 1 when no point has a temperature, 25 when
// all do.
int fn_iFirstUnusablePoint(const std::vector<std::string>& temperatures);
inline constexpr const char* kNoTemperaturesTitle = "Temperatures for Enthalpies";
// The two-part message of a property table without any temperature.
std::string fn_sNoTemperaturesMessage();

// Columns 2 and 3 (molecular weight, diffusion parameter) are editable only
// with the user's own component chosen.
inline bool fn_bPhaseComponentOwnData(int entry) { return entry == kOwnComponentEntry; }

struct PhaseComponentRow {
  int entry = 0;  // position in the identification list
  std::string molecularWeight, diffusionParameter;
};

// What the dialog shows and OK stores.
struct PhaseComponentsData {
  std::string countText;  // the count box
  std::int16_t count = 0;  // the last accepted count N
  bool mole = false;       // the basis: "Mole" chosen
  std::array<PhaseComponentRow, kMaxPhaseComponents> rows{};
  // Fractions by component (from 0) and point (from 0), as texts.
  std::array<std::array<std::string, kPhaseCompositionPoints>, kMaxPhaseComponents> liquid{},
      vapour{};
};

// The stored values of the current stream and level. A stored count outside
// 0 to 20 is refused (the message is the caller's) and shows 0 components.
struct LoadedPhaseComponents {
  PhaseComponentsData data;
  bool countRefused = false;
};
LoadedPhaseComponents sb_LoadPhaseData(const PropertyLineTables& tables);

// The points a composition record type holds in the dialog: its own count,
// at most 24.
std::int16_t fn_iPhaseCompositionPoints(const PropertyLineFamily& compositions);

// OK's store (the count stored is N; the box's text with it when it asks
// for N). The input file holds at most 9 phase components a stream and
// pressure level: a larger count is refused with that message (returned) and
// nothing is stored. Otherwise stores the count, the basis, every phase
// component (all 20 cleared to 1E+30 first, then the first N) and every
// composition (all cleared, then the first N); a text that is no number
// stores 0, as the locale-safe conversion reads it, and one beyond the
// single range is refused before anything is stored.
std::optional<std::string> sb_StorePhaseData(const PropertyLineTables& tables,
                                            const PhaseComponentsData& data);

}  // namespace keld::app
