/*
 * Turns a component name into the code number that a data source uses for it. PPCODE strips
 * leading blanks and cuts the name to a five-character key, componentNumber looks the key up among
 * names, formulas and synonyms, and the source then selects the number itself or a column of the
 * table. A code of 0 means that the source takes no code here or the name was not found.
 */
#include "engine/propdata/ppcode.h"

#include <array>
#include <string>

#include "engine/common/fixed_text.h"

namespace keld::engine {

namespace {

// The row position plus one is the component number, which source 3 returns and kSynonyms refers
// to, so rows must not be moved or inserted. Name and formula hold at most the five characters
// that are compared.
struct Component {
  const char* name;
  const char* formula;
  int dippr;  // DIPPR code (source 7)
  int ppds;   // PPDS code (sources 4 and 5)
};

// The forty databank components in their databank order.
constexpr std::array<Component, 40> kComponents{{
    {"WATER", "H2O", 1921, 63},   {"AIR", "LUFT", 915, 3},      {"HYDRO", "H2", 902, 38},
    {"HELIU", "HE", 913, 449},    {"NITRO", "N2", 905, 51},     {"OXYGE", "O2", 901, 55},
    {"CHLOR", "CL2", 918, 154},   {"ARGON", "AR", 914, 362},    {"AMMON", "NH3", 1911, 70},
    {"HCHLO", "HCL", 1904, 155},  {"HSULP", "H2S", 1922, 163},  {"CMONO", "CO", 908, 13},
    {"CDIOX", "CO2", 909, 77},    {"SDIOX", "SO2", 910, 228},   {"METHA", "CH4", 1, 41},
    {"ETHAN", "C2H6", 2, 30},     {"PROPA", "C3H8", 3, 57},     {"BUTAN", "C4H10", 5, 8},
    {"ISOBU", "CCH34", 4, 48},    {"PENTA", "C5H12", 7, 56},    {"HEXAN", "C6H14", 11, 37},
    {"HEPTA", "C7H16", 17, 35},   {"OCTAN", "C8H18", 27, 53},   {"NONAN", "C9H20", 46, 52},
    {"DECAN", "C10H2", 56, 20},   {"ETHEN", "C2H4", 201, 34},   {"PROPE", "C3H6", 202, 58},
    {"BUTEN", "C4H8", 204, 9},    {"BUTAD", "C4H6", 303, 7},    {"CYCLO", "C6H12", 137, 15},
    {"BENZE", "C6H6", 501, 5},    {"TOLUE", "C7H8", 502, 61},   {"METHO", "CH3OH", 1101, 146},
    {"ETHOL", "C2H5O", 1102, 93}, {"ETHGL", "C2H4O", 1201, 96}, {"R12", "CCL2F", 1601, 431},
    {"R13", "CCLF3", 1606, 433},  {"R22", "CCLF2", 1604, 369},  {"R113", "C2CL3", 2655, 443},
    {"R114", "C2CL4", 1609, 435},
}};

// An alternative key and the one-based row of kComponents it stands for.
struct Synonym {
  const char* key;
  int number;
};
constexpr std::array<Synonym, 11> kSynonyms{{
    {"STEAM", 1},
    {"ETHYL", 26},
    {"PROPY", 27},
    {"BUT-1", 28},
    {"BUTA-", 29},
    {"C-HEX", 30},
    {"H20", 1},
    {"MEOH", 33},
    {"ALCOH", 34},
    {"ETOH", 34},
    {"GLYCO", 35},
}};

// The forty-component number of the key, 0 when it is not known ("PETRO",
// the petroleum-fraction key, is known and gives 0 as well).
int componentNumber(const std::string& key) {
  // The first match wins, in the order names, formulas, synonyms. Comparison is exact, so keys
  // must be in capitals, and shorter entries are padded with blanks to match the padded key.
  for (std::size_t i = 0; i < kComponents.size(); ++i) {
    if (key == fixedText(kComponents[i].name, 5)) return static_cast<int>(i) + 1;
  }
  for (std::size_t i = 0; i < kComponents.size(); ++i) {
    if (key == fixedText(kComponents[i].formula, 5)) return static_cast<int>(i) + 1;
  }
  for (const Synonym& s : kSynonyms) {
    if (key == fixedText(s.key, 5)) return s.number;
  }
  return 0;
}

}  // namespace

void PPCODE(int source, std::string_view name, int& code) {
  code = 0;
  if (source != 3 && source != 4 && source != 5 && source != 7) return;
  const std::string field = fixedText(name, 20);
  const std::size_t first = field.find_first_not_of(' ');
  // A blank name has to leave here, since substr would throw on npos.
  if (first == std::string::npos) return;
  const int number = componentNumber(fixedText(std::string_view(field).substr(first), 5));
  // Guards the index below: an unknown key gives 0, which would become a huge unsigned subscript.
  if (number < 1 || number > 40) return;
  const Component& c = kComponents[static_cast<std::size_t>(number - 1)];
  // "  BENZENE" has the key "BENZE" and number 31, so source 3 gives 31, source 7 gives 501, and
  // sources 4 and 5 give 5.
  code = source == 7 ? c.dippr : (source == 3 ? number : c.ppds);
}

}  // namespace keld::engine
