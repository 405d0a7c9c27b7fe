// Conversions after reading: values of older versions into the items the
// current schema expects, and the warnings about changed definitions.

#include <string>

#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "platform/ui.h"

namespace keld::datamodel {

namespace {

// The first position (from 1) of the geometry table whose value belongs to
// record r, at or after `from`; -1 when there is none.
std::int16_t positionOf(ItemDataTypes& geom, std::int16_t record, std::int16_t from = 1) {
  for (std::int32_t p = from < 1 ? 1 : from; p < geom.Count(); ++p)
    if (geom.Item(0, static_cast<std::int16_t>(p))->iInpRecNum() == record)
      return static_cast<std::int16_t>(p);
  return -1;
}

// The KELD5 type code in the current numbering; 0 for a code the table lacks.
std::int16_t newFinCode(long oldCode) {
  static const std::int16_t table[] = {0, 6, 8, 8, 2, 5, 2, 3, 32};
  return oldCode >= 1 && oldCode <= 8 ? table[oldCode] : std::int16_t{0};
}

void clearValue(ItemDataType& v) {
  v.iIntVal(0);
  v.fFloatVal(0);
  v.sStrVal("");
}

void moveCode(ItemDataType&, ItemDataType& to, long oldCode) {
  const std::int16_t code = newFinCode(oldCode);
  if (code != 0) {
    to.iIntVal(code);
    to.sStrVal(integerText(code));
  }
}

void moveReal(ItemDataType& from, ItemDataType& to) {
  to.fFloatVal(from.fFloatVal());
  to.sStrVal(from.sStrVal());
  clearValue(from);
}

void keld5Geometry(DBDataSet& ds) {
  ItemDataTypes& g = *ds.gxtGeomData();
  auto at = [&](std::int16_t p, int n) {
    return p >= 0 && p + n < g.Count() ? g.Item(0, static_cast<std::int16_t>(p + n)) : nullptr;
  };
  const std::int16_t p105 = positionOf(g, 105);
  const std::int16_t L = p105 >= 0 && at(p105, 1) ? at(p105, 1)->iIntVal() : std::int16_t{0};
  const std::int16_t p110 = positionOf(g, 110);
  if (p110 >= 0) {
    const std::int16_t p141 = positionOf(g, 141, p110);
    if (p141 >= 0 && at(p110, 4) && at(p141, 1)) {
      moveCode(*at(p110, 3), *at(p141, 0), at(p110, 3)->iIntVal());
      clearValue(*at(p110, 3));
      moveReal(*at(p110, 4), *at(p141, 1));
    }
  }
  const std::int16_t p111 = positionOf(g, 111);
  if (p111 >= 0) {
    const std::int16_t p141 = positionOf(g, 141, p111);
    if (p141 >= 0 && at(p111, 5) && at(p141, 4)) {
      const float code = at(p111, 4)->fFloatVal();
      long old = 0;
      for (long k = 1; k <= 8; ++k)
        if (code == static_cast<float>(k)) old = k;
      moveCode(*at(p111, 4), *at(p141, 3), old);
      clearValue(*at(p111, 4));
      moveReal(*at(p111, 5), *at(p141, 4));
    }
  }
  const std::int16_t p113 = positionOf(g, 113);
  if (p113 >= 0 && p110 >= 0 && at(p110, 3)) {
    const std::int16_t n = g.Item(0, p113)->iIntVal();
    if (n >= 1 && n < L) {
      at(p110, 3)->iIntVal(2);
      at(p110, 3)->sStrVal("2");
    }
  }
  const std::int16_t p114 = positionOf(g, 114);
  if (p114 >= 0) {
    const std::int16_t p142 = positionOf(g, 142, p114);
    if (p142 >= 0 && at(p114, 5) && at(p142, 1)) {
      const float code = at(p114, 4)->fFloatVal();
      long old = 0;
      for (long k = 1; k <= 8; ++k)
        if (code == static_cast<float>(k)) old = k;
      moveCode(*at(p114, 4), *at(p142, 0), old);
      clearValue(*at(p114, 4));
      moveReal(*at(p114, 5), *at(p142, 1));
    }
  }
}

void qortEndlengths(DBDataSet& ds) {
  std::int16_t type = 0;
  ItemDataType shell, baffle, e2, e3, cut;
  ds.sb_getInputValue(102, 3, 0, 0, shell, type);
  ds.sb_getInputValue(103, 4, 0, 0, baffle, type);
  ds.sb_getInputValue(106, 2, 0, 0, e2, type);
  ds.sb_getInputValue(106, 3, 0, 0, e3, type);
  std::string s = trimBlanks(shell.sStrVal());
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::string b = trimBlanks(baffle.sStrVal());
  if (s == "e" && ds.CalculationMode() != 1 && (b == "1" || b == "*") &&
      (e2.fFloatVal() != 0 || e3.fFloatVal() != 0)) {
    platform::messageBox(
        "An older version of QORT has been used to generate the input file.\r\n"
        "The definition of endlengths changed in QORT5 for E-shells with a\r\n"
        "counter-current 1st tube pass (shellside inlet nearer rear head).\r\n"
        "Your input file has been re-interpreted. Check that the endlengths\r\n"
        "are as you require.",
        "", platform::kMbOk);
    ds.sb_PutInputValue(106, 2, 0, 0, e3, type, idsUser, true, false, false);
    ds.sb_PutInputValue(106, 3, 0, 0, e2, type, idsUser, true, false, false);
  }
  ds.sb_getInputValue(104, 4, 0, 0, cut, type);
  if (trimBlanks(cut.sStrVal()) == "*")
    platform::messageBox(
        "The default for baffle cut orientation is different in QORT4 and QORT5.\r\n"
        "This may lead to significant differences in calculated results if this item is not "
        "explicitly set.",
        "", platform::kMbOk);
}

}  // namespace

void convertAfterReading(DBDataSet& ds, bool bOldVersion, bool bOldQortFile) {
  const std::string& program = ds.ProgramName();
  if (program == "KELD" && bOldVersion) keld5Geometry(ds);
  if (program == "QORT" && bOldVersion) qortEndlengths(ds);
  (void)bOldQortFile;  // the mechanical link needs the XML form's Exchanger elements
}

}  // namespace keld::datamodel
