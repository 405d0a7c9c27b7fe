#pragma once
// The fixed vocabulary of the property output: names, unit quantities,
// number formats and plot flags of the property codes (1 to 18), the
// captions and formats of the heat-release and composition tables, the
// data-source and phase-type captions of composition rows, a few messages
// and the captions of the property windows' buttons.
//
// sb_InitPPOutputCaptions fills the texts, sb_InitPPOutputFormats the
// formats and codes and the copies of the caption tables; the results menu
// runs both, in this order, before it reads a results file. Both assign
// constants only: running them again leaves the same contents.
//
// Tables indexed by unit set run 0 to 3 (1 SI, 2 British, 3 Metric; set 0
// empty). Unit quantities are those of gsResultUnitLabels, 0 = no unit.
// Formats are number patterns for formatNumberPattern.

#include <array>
#include <cstdint>
#include <string>

namespace keld::app {

inline constexpr int kPropCodeCount = 18;  // property codes 1 to 18
inline constexpr int kThxColumnCount = 4;
inline constexpr int kCompColumnCount = 6;

template <std::size_t N> using PPTexts = std::array<std::string, N + 1>;
template <std::size_t N> using PPFormats = std::array<std::array<std::string, 4>, N + 1>;

// The caption tables sb_InitPPOutputCaptions fills and sb_InitPPOutputFormats
// copies from.
extern PPTexts<kPropCodeCount> gsPropNameCaptions;
extern PPTexts<kCompColumnCount> gsCompCaptionTexts;

// By property code 0 to 18.
extern PPTexts<kPropCodeCount> gsPropQuantityNames;
extern std::array<std::int16_t, kPropCodeCount + 1> giPropUnitQty;
extern PPFormats<kPropCodeCount> gsPropFormats;  // [code][unit set]
extern std::array<bool, kPropCodeCount + 1> giPropPlottable;

// Heat-release table, columns 1 to 4.
extern PPTexts<kThxColumnCount> gsThxCaptions;
extern std::array<std::int16_t, kThxColumnCount + 1> giPPTwoPhaseColumn;  // property code
extern PPFormats<kThxColumnCount> gsThxFormats;

// Composition table, columns 1 to 6.
extern PPTexts<kCompColumnCount> gsCompColumnCaptions;
extern std::array<std::int16_t, kCompColumnCount + 1> giCompUnitQty;
extern PPFormats<kCompColumnCount> gsCompFormats;

extern PPTexts<3> gsPressureFormats;  // by unit set
extern PPTexts<7> gsDataSourceNames;  // by data-source code 0 to 7
extern PPTexts<2> gsPhaseTypeNames;   // by phase-type code 0 to 2 (element 0 used)
extern PPTexts<2> gsPPMessages;
extern PPTexts<2> gsProfileTempCaptions;
extern PPTexts<2> gsProfileTempShortCaptions;
extern std::int16_t giProfileDistanceProp;
extern std::int16_t giProfileWallProp;
// The engines by giRunEngineCode modulo 10.
extern PPTexts<4> gsEngineKeys;

extern std::string gsCapClose, gsCapPlot, gsCapCancel, gsCapNextPressure, gsCapPrevPressure,
    gsCapMorePoints, gsCapFewerPoints, gsCapNextStream, gsCapPrevStream, gsCapRedistributors;

// The texts; reads string resources 1038, 1039 and 1040 (fn_sResString).
void sb_InitPPOutputCaptions();
// The formats and codes, and the quantity names and composition captions
// copied from the caption tables.
void sb_InitPPOutputFormats();

}  // namespace keld::app
