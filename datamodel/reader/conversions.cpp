// Conversions after reading: values of older versions and of sibling decks
// into the items the current schema expects, and the warnings about changed
// definitions.

#include <algorithm>
#include <string>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "platform/ui.h"

namespace keld::datamodel {

namespace {

// The first position (from 1) of the geometry table whose value belongs to
// record r, at or after `from`; -1 when there is none.
std::int16_t positionOf(ItemDataTypes& geom, std::int16_t record, std::int16_t from = 1) {
  // The search starts at 1 at the earliest, so position 0 is never returned and a caller may read
  // a result of 0 or more as found. The wider loop counter keeps p from wrapping before it reaches
  // Count().
  for (std::int32_t p = from < 1 ? 1 : from; p < geom.Count(); ++p)
    if (geom.Item(0, static_cast<std::int16_t>(p))->iInpRecNum() == record)
      return static_cast<std::int16_t>(p);
  return -1;
}

// The KELD5 type code in the current numbering; 0 for a code the table lacks.
std::int16_t newFinCode(long oldCode) {
  // Indexed by the old code, with entry 0 as filler. The mapping can't be reversed: old 2 and 3
  // both become 8, and old 4 and 6 both become 2.
  static const std::int16_t table[] = {0, 6, 8, 8, 2, 5, 2, 3, 32};
  return oldCode >= 1 && oldCode <= 8 ? table[oldCode] : std::int16_t{0};
}

// Empties all three forms of the value, so that no stale number or text is left beside the others.
// The item index stays, and with it the link to the definition.
void clearValue(ItemDataType& v) {
  v.iIntVal(0);
  v.fFloatVal(0);
  v.sStrVal("");
}

// Writes number and text together so that they agree. A code without a counterpart leaves the
// target as it was. The source is not touched here; callers clear it afterwards.
void moveCode(ItemDataType&, ItemDataType& to, long oldCode) {
  const std::int16_t code = newFinCode(oldCode);
  if (code != 0) {
    to.iIntVal(code);
    to.sStrVal(integerText(code));
  }
}

// The two items must be distinct, because the source is emptied at the end. The integer of the
// target is left alone.
void moveReal(ItemDataType& from, ItemDataType& to) {
  to.fFloatVal(from.fFloatVal());
  to.sStrVal(from.sStrVal());
  clearValue(from);
}

// Moves type codes and the real values beside them from records 110, 111 and 114 to records 141
// and 142. An item is addressed as its record's first position plus an offset, so the code relies
// on a record's items standing next to each other in the table.
void keld5Geometry(DBDataSet& ds) {
  ItemDataTypes& g = *ds.gxtGeomData();
  // Null for a position outside the table. The test of p itself matters: a missing record gives
  // -1, and -1 + 1 would otherwise name entry 0.
  auto at = [&](std::int16_t p, int n) {
    return p >= 0 && p + n < g.Count() ? g.Item(0, static_cast<std::int16_t>(p + n)) : nullptr;
  };
  const std::int16_t p105 = positionOf(g, 105);
  // Falls back to 0 when record 105 or its second entry is missing; the range test on record 113
  // below then fails for every n.
  const std::int16_t L = p105 >= 0 && at(p105, 1) ? at(p105, 1)->iIntVal() : std::int16_t{0};
  const std::int16_t p110 = positionOf(g, 110);
  if (p110 >= 0) {
    // Starting at p110 finds the first 141 entry that follows record 110, not one that stands
    // earlier in the table.
    const std::int16_t p141 = positionOf(g, 141, p110);
    // Testing the highest offset used in each record is enough, since the lower ones then lie
    // inside the table too.
    if (p141 >= 0 && at(p110, 4) && at(p141, 1)) {
      // The old code is read as an argument here, so the clearing has to come after this call.
      moveCode(*at(p110, 3), *at(p141, 0), at(p110, 3)->iIntVal());
      clearValue(*at(p110, 3));
      moveReal(*at(p110, 4), *at(p141, 1));
    }
  }
  const std::int16_t p111 = positionOf(g, 111);
  if (p111 >= 0) {
    const std::int16_t p141 = positionOf(g, 141, p111);
    if (p141 >= 0 && at(p111, 5) && at(p141, 4)) {
      // Here the old code is held as a real. Only exact whole numbers from 1 to 8 count: 4.0 gives
      // old = 4 and is stored as 2, while 2.5 matches nothing, old stays 0 and the target keeps
      // its value.
      const float code = at(p111, 4)->fFloatVal();
      long old = 0;
      for (long k = 1; k <= 8; ++k)
        if (code == static_cast<float>(k)) old = k;
      // Offsets 3 and 4 are used here and 0 and 1 for record 110, so the two moves don't overwrite
      // each other even if both searches end at the same record 141.
      moveCode(*at(p111, 4), *at(p141, 3), old);
      clearValue(*at(p111, 4));
      moveReal(*at(p111, 5), *at(p141, 4));
    }
  }
  const std::int16_t p113 = positionOf(g, 113);
  // Must follow the move out of record 110, which reads this same item as an old code and then
  // clears it; set earlier, the 2 would be converted and lost.
  if (p113 >= 0 && p110 >= 0 && at(p110, 3)) {
    const std::int16_t n = g.Item(0, p113)->iIntVal();
    // With L = 4, n = 1 to 3 sets the item to 2, while 0 or 4 leaves it alone.
    if (n >= 1 && n < L) {
      at(p110, 3)->iIntVal(2);
      at(p110, 3)->sStrVal("2");
    }
  }
  // Same pattern as for record 111, but the code and its real go to the first two entries of
  // record 142.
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

// Exchanges the two end lengths of record 106 where their meaning changed, and warns. It isn't
// repeatable: a second run on the same data would swap them back.
void qortEndlengths(DBDataSet& ds) {
  std::int16_t type = 0;
  ItemDataType shell, baffle, e2, e3, cut;
  ds.sb_getInputValue(102, 3, 0, 0, shell, type);
  ds.sb_getInputValue(103, 4, 0, 0, baffle, type);
  ds.sb_getInputValue(106, 2, 0, 0, e2, type);
  ds.sb_getInputValue(106, 3, 0, 0, e3, type);
  // Lower case is used for the comparison only, so "E" and "e" are both accepted; the stored text
  // is not changed.
  std::string s = trimBlanks(shell.sStrVal());
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::string b = trimBlanks(baffle.sStrVal());
  // A baffle entry of "*" counts like "1". When both lengths are zero the swap would change
  // nothing, so neither the message nor the writes are needed.
  if (s == "e" && ds.CalculationMode() != 1 && (b == "1" || b == "*") &&
      (e2.fFloatVal() != 0 || e3.fFloatVal() != 0)) {
    platform::messageBox(
        "An older version of QORT has been used to generate the input file.\r\n"
        "The definition of endlengths changed in QORT5 for E-shells with a\r\n"
        "counter-current 1st tube pass (shellside inlet nearer rear head).\r\n"
        "Your input file has been re-interpreted. Check that the endlengths\r\n"
        "are as you require.",
        "", platform::kMbOk);
    // Both lengths were read before this first write, which makes the exchange work without a
    // further copy: 100 and 250 become 250 and 100.
    ds.sb_PutInputValue(106, 2, 0, 0, e3, type, idsUser, true, false, false);
    ds.sb_PutInputValue(106, 3, 0, 0, e2, type, idsUser, true, false, false);
  }
  // Independent of the shell test above, so a deck can bring up both messages.
  ds.sb_getInputValue(104, 4, 0, 0, cut, type);
  if (trimBlanks(cut.sStrVal()) == "*")
    platform::messageBox(
        "The default for baffle cut orientation is different in QORT4 and QORT5.\r\n"
        "This may lead to significant differences in calculated results if this item is not "
        "explicitly set.",
        "", platform::kMbOk);
}

// ---- FURN ----

struct Furn {
  // Keeps a reference only; the data set must outlive this object.
  explicit Furn(DBDataSet& dataSet) : ds(dataSet) {}
  DBDataSet& ds;
  // Handed to every get and put of this struct, so a put passes on what stands here after the
  // latest get.
  std::int16_t inputType = 0;

  ItemDataType get(std::int16_t r, std::int16_t i) {
    ItemDataType v;
    ds.sb_getInputValue(r, i, 0, 0, v, inputType);
    return v;
  }
  void put(std::int16_t r, std::int16_t i, ItemDataType& v) {
    ds.sb_PutInputValue(r, i, 0, 0, v, inputType, idsUser, true, false, false);
  }
  void copy(std::int16_t fromRecord, std::int16_t fromItem, std::int16_t toRecord,
            std::int16_t toItem) {
    // The read comes first, so the write goes out with the input type left by reading the source
    // item. The source keeps its value.
    ItemDataType v = get(fromRecord, fromItem);
    put(toRecord, toItem, v);
  }

  // B: heater data of a FURN1 deck.
  void heaterData() {
    ItemDataType units = get(101, 2);
    std::int16_t three = 3;
    ds.sb_PutInputValue(801, 2, 0, 0, units, three, idsUser, true, false, false);
    // Column 8 of all fifty blocks gets the units number plus one: 0 becomes 1.
    for (std::int16_t k = 0; k <= 49; ++k)
      ds.UnitsCurrentBlocks(k, 8, add16(units.iIntVal(), 1));
    const std::string configuration = trimBlanks(get(0, 5).sStrVal());
    // The spelling must match exactly, apart from outer blanks. With any other configuration the
    // row count and the tube counts below are left as they are.
    const bool cylinder = configuration == "CYLIN" || configuration == "CYL+B";
    const bool cabin = configuration == "CABIN" || configuration == "CAB+B";
    if (cylinder || cabin) {
      const std::int16_t n = get(cylinder ? 120 : 130, 1).iIntVal();
      if (n >= 1) {
        // Any count above one is stored as "2"; zero or a negative count writes nothing.
        const std::string rows = n == 1 ? "1" : "2";
        ItemDataType v;
        std::int16_t item = 2;
        v.sStrVal(rows);
        // The number is looked up from the text, so both forms name the same entry of the item's
        // list.
        v.iIntVal(ds.GetEnumerationValue(16, item, rows));
        put(16, 2, v);
      }
    }
    const std::string section = trimBlanks(get(102, 2).sStrVal());
    const std::int16_t passes = cylinder ? 121 : 131;
    if (section == "2" && (cylinder || cabin)) copy(passes, 2, 803, 1);
    if (section == "1" && (cylinder || cabin)) {
      // Rows a to b of record 124 (cylinder, 2 to 21) or 134 (cabin, 1 to 20)
      // that hold no tubes take the pass's tube count.
      const std::int16_t low = cylinder ? 2 : 1, high = cylinder ? 21 : 20;
      // Both ends are forced into the record's items: for a cylinder, 5 to 30 becomes 5 to 21, and
      // a start of 0 becomes 2. An end below the start leaves the loop empty.
      const std::int16_t a = std::clamp(get(passes, 3).iIntVal(), low, high);
      const std::int16_t b = std::clamp(get(passes, 4).iIntVal(), low, high);
      const std::int16_t rows = cylinder ? 124 : 134;
      for (std::int16_t i = a; i <= b; ++i)
        if (get(rows, i).iIntVal() == 0) copy(passes, 2, rows, i);
    }
  }

  // C: the fuel and oxidant records of a deck written before records 161
  // and 173 existed, from the burner records.
  void fuelRecords() {
    ItemDataTypes& g = *ds.gxtGeomData();
    // An empty table gives -1, with which every lookup below fails and nothing is written.
    const std::int16_t last = to16(g.Count() - 1, "table size");
    auto read = [&](std::int16_t r, std::int16_t i, ItemDataType& v) {
      return sb_GetTableValue(last, g, r, i, 0, 0, ds, v, idsUser);
    };
    auto store = [&](std::int16_t r, std::int16_t i, ItemDataType& v) {
      sb_PutTableValue(last, g, r, i, 0, 0, ds, v, idsUser);
    };
    // Copies only if the source item exists; otherwise the target keeps its value. Unlike
    // moveReal, the source is not emptied.
    auto move = [&](std::int16_t fr, std::int16_t fi, std::int16_t tr, std::int16_t ti) {
      ItemDataType v;
      if (read(fr, fi, v)) store(tr, ti, v);
    };
    // The text is made from the value after narrowing to single precision, so number and text
    // agree.
    auto real = [](ItemDataType& v, double f) {
      v.fFloatVal(clampedSingle(f));
      v.sStrVal(generalText(v.fFloatVal()));
    };
    ItemDataType v;
    if (read(103, 2, v)) {
      ItemDataType kind;
      std::int16_t item = 2;
      // Carried over by its text, because the number has to be that of the same choice in the list
      // of record 173.
      const std::string shown = v.DisplayText();
      kind.sStrVal(shown);
      kind.iIntVal(ds.GetEnumerationValue(173, item, shown));
      store(173, 2, kind);
    }
    move(103, 4, 173, 4);
    // The burner multiplier: the count of record 103 times that of 102.
    std::int16_t n = 1;
    ItemDataType count;
    if (read(103, 1, count)) {
      // "*", blank and "0" stand for one burner, so n keeps its starting value of 1.
      const std::string t = trimBlanks(count.sStrVal());
      if (!(t == "*" || t.empty() || t == "0")) n = count.iIntVal();
    }
    ItemDataType multiplier;
    // A count of 3 and a multiplier of 2 give 6; a missing or zero multiplier leaves the count
    // alone.
    if (read(102, 3, multiplier) && multiplier.iIntVal() != 0) n = mul16(multiplier.iIntVal(), n);
    ItemDataType total;
    total.iIntVal(n);
    total.sStrVal(integerText(n));
    store(116, 4, total);
    ItemDataType duty;
    if (read(103, 3, duty)) {
      // Needs the final n from above. The product is formed in double precision and narrowed by
      // real: 2.5 with n = 6 is stored as 15.
      real(duty, static_cast<double>(duty.fFloatVal()) * n);
      store(173, 3, duty);
    }
    move(105, 2, 177, 2);
    move(105, 3, 178, 3);
    ItemDataType fraction;
    // Record 178 received the fraction itself; record 177 gets the remainder to one, so 0.25 there
    // means 0.75 here.
    if (read(105, 3, fraction)) {
      real(fraction, 1.0 - fraction.fFloatVal());
      store(177, 5, fraction);
    }
    for (std::int16_t i = 1; i <= 6; ++i)
      move(104, i, 175, i);
    move(103, 5, 174, 5);
    move(103, 6, 174, 6);
  }
};

// E: a QORT file of an older version whose XML form holds the exchanger's
// mechanical data links it.
void qortMechanicalLink(DBDataSet& ds) {
  std::int16_t type = 0;
  ItemDataType link;
  ds.sb_getInputValue(20, 3, 0, 0, link, type);
  // A link that is already set, whatever its number, is kept.
  if (link.iIntVal() != 0) return;
  link.iIntVal(1);
  link.sStrVal("1");
  ds.sb_PutInputValue(20, 3, 0, 0, link, type, idsUser, true, false, false);
}

// The entry of the table whose definition has the record and item, moved on
// six entries per index; -1 when there is none within positions 0 to iLast
// (or the index is negative).
long tableEntry(std::int16_t iLast, ItemDataTypes& table, std::int16_t record, std::int16_t item,
                std::int16_t index, DBDataSet& ds) {
  // The caller's limit can be larger than the table, so the smaller of the two bounds the search
  // and the result.
  const long last = std::min<long>(iLast, table.Count() - 1);
  if (index < 0) return -1;
  NewItemTypes& items = *ds.gxtItems();
  for (long p = 0; p <= last; ++p) {
    // Row 0 supplies the definitions, and the position found there is then used for every other
    // row as well.
    auto d = items.Item(table.Item(0, static_cast<std::int16_t>(p))->iItemIndex());
    if (d->iInpRecNum != record || d->iItemNumber != item) continue;
    // With p = 10 and index = 2 the result is 22. Only the first matching entry is tried, and the
    // entry reached is checked against the table's end but not for its record and item.
    const long at = p + 6L * index;
    return at >= 0 && at <= last ? at : -1;
  }
  return -1;
}

// Row 0 exists without a grid; further rows need one and run up to and including its width.
// Negative rows are refused.
bool rowFits(ItemDataTypes& table, std::int16_t row) {
  return row == 0 || (row > 0 && table.hasGrid() && row <= table.gridWidth());
}

}  // namespace

// On failure returns false before touching xtValue. On success it sets the fields that belong to
// the data type, and the others keep what the caller had in them.
bool sb_GetTableValue(std::int16_t iLast, ItemDataTypes& xtData, std::int16_t iRecord,
                      std::int16_t iItem, std::int16_t iIndex, std::int16_t iStep, DBDataSet& ds,
                      ItemDataType& xtValue, eItemDataSource) {
  const long at = tableEntry(iLast, xtData, iRecord, iItem, iIndex, ds);
  if (at < 0 || !rowFits(xtData, iStep)) return false;
  ItemDataTypePtr v = xtData.Item(iStep, static_cast<std::int16_t>(at));
  auto d = ds.gxtItems()->Item(v->iItemIndex());
  xtValue.iItemIndex(v->iItemIndex());
  switch (d->iDataType) {
  case 0: xtValue.iIntVal(v->iIntVal()); break;
  case 1:
    xtValue.iIntVal(v->iIntVal());
    xtValue.sStrVal(v->sStrVal());
    break;
  case 2:
    xtValue.fFloatVal(v->fFloatVal());
    xtValue.sStrVal(v->sStrVal());
    break;
  case 3: {
    xtValue.iIntVal(v->iIntVal());
    // A number outside the item's entries has no stored text.
    const bool known = v->iIntVal() >= 0 && v->iIntVal() < d->iEnumCount;
    // The text comes from the enumeration list, not from the item: with a list starting at 40, the
    // value 2 takes entry 42.
    xtValue.sStrVal(
        known ? trimBlanks(ds.gxtEnums()->Item(add16(d->iEnumIndex, v->iIntVal()))->sStoredVal)
              : std::string());
    break;
  }
  default:
    xtValue.sStrVal(v->sStrVal());
    xtValue.iIntVal(v->iIntVal());
    break;
  }
  return true;
}

bool sb_PutTableValue(std::int16_t iLast, ItemDataTypes& xtData, std::int16_t iRecord,
                      std::int16_t iItem, std::int16_t iIndex, std::int16_t iStep, DBDataSet& ds,
                      ItemDataType& xtValue, eItemDataSource idsSource) {
  const long at = tableEntry(iLast, xtData, iRecord, iItem, iIndex, ds);
  if (at < 0 || !rowFits(xtData, iStep)) return false;
  ItemDataTypePtr v = xtData.Item(iStep, static_cast<std::int16_t>(at));
  sb_TransferItemValue(*v, xtValue, ds, false, false, 0);
  // Set after the transfer, so the item ends up with the caller's source.
  v->Source(idsSource);
  return true;
}

// Picks the conversions by exact program name and by what the reader found. The conditions are
// separate: a FURN deck can go through both of its steps, heater data first, and the fuel step
// depends on the missing fuel lines and not on the version.
void convertAfterReading(DBDataSet& ds, const ReadOutcome& read) {
  const std::string& program = ds.ProgramName();
  if (program == "KELD" && read.bOldVersion) keld5Geometry(ds);
  if (program == "FURN" && read.bOldVersion) Furn{ds}.heaterData();
  if (program == "FURN" && !read.bFurnFuelLines) Furn{ds}.fuelRecords();
  if (program == "QORT" && read.bOldVersion) qortEndlengths(ds);
  if (program == "QORT" && read.bOldQortFile && read.bExchangerData) qortMechanicalLink(ds);
}

}  // namespace keld::datamodel
