/*
 * Holds one input value as an integer, a real and a 60-character text, stored separately, with its
 * source and identity. The plain setters change one form and mark the value as the user's; the
 * SetTANDIN setters pass a gate that protects user entries and then store number and text
 * together. Numeric changes raise Modified when bEventIfModified is set, while text changes and
 * clearing do not. Code that replaces the text must also renew the trimmed extent, on which the
 * blank tests rely.
 */
#include "datamodel/model/item_data.h"

#include <cfloat>
#include <cmath>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::datamodel {

// A new value's text is NULs, which are no blanks: all of it is its trimmed text.
ItemDataType::ItemDataType() : trimLength_(kTextWidth), sStrVal_(kTextWidth, '\0') {}

std::atomic<std::uint64_t> ItemDataType::identityCount_{0};

static_assert(ItemDataType::kTextWidth <= 255, "the trimmed extent is held in bytes");

void ItemDataType::storeText(std::string_view text) {
  if (text.size() > kTextWidth) text = text.substr(0, kTextWidth);
  sStrVal_.assign(text.data(), text.size());
  sStrVal_.resize(kTextWidth, ' ');
  // The padding is blanks: the trimmed text is that of the part stored.
  const std::string_view t = trimmedBlanks(text);
  // The offset holds for sStrVal_ too, because the text was copied to its start: two blanks and
  // "AB" give offset 2, length 2.
  trimFrom_ = static_cast<std::uint8_t>(t.empty() ? 0 : t.data() - text.data());
  trimLength_ = static_cast<std::uint8_t>(t.size());
}

void ItemDataType::iIntVal(std::int16_t v) {
  // An equal number returns before the source changes, so a default stays a default.
  if (v == iIntVal_) return;
  iIntVal_ = v;
  source_ = idsUser;
  storedModified();
}

// The difference and the tolerance, each rounded to single; formed in double
// so that two reals near the ends of the single range cannot overflow.
bool ItemDataType::realChanged(float oldValue, float newValue) {
  double d = std::fabs(static_cast<double>(newValue) - oldValue);
  // The tolerance is relative: from 100 to 100.0001 the difference of 0.0001 is within 0.0002 and
  // is no change, while 100.001 is one.
  double t =
      (std::fabs(static_cast<double>(oldValue)) + std::fabs(static_cast<double>(newValue))) * 1E-6;
  // A difference beyond the single range cannot be converted to float, so it is settled here.
  if (d > FLT_MAX) return true;
  return static_cast<float>(d) > static_cast<float>(t);
}

void ItemDataType::fFloatVal(float v) {
  // A blank text lets even an equal number through, so storing 0 in a blank item still marks it as
  // the user's.
  if (trimLength_ != 0 && !realChanged(fFloatVal_, v)) return;
  fFloatVal_ = v;
  source_ = idsUser;
  storedModified();
}

void ItemDataType::sStrVal(const std::string& v) {
  const std::string_view next = trimmedBlanks(v);
  if (next == sStrValTrimmed()) return;
  // Blank text written over a new value's NULs replaces them but leaves the source as it was.
  if (!(next.empty() && sStrVal_[0] == '\0')) source_ = idsUser;
  storeText(v);
}

bool ItemDataType::passesOtherProgramGate(eItemDataSource idsSrc, bool bForceUpdate) const {
  // A user value that is not blank yields to another source only when the update is forced.
  return trimLength_ == 0 || idsSrc == idsUser || source_ != idsUser || bForceUpdate;
}

void ItemDataType::SetTANDINIntVal(std::int16_t iVal, eItemDataSource idsSrc, bool bForceUpdate) {
  if (!passesOtherProgramGate(idsSrc, bForceUpdate)) return;
  if (!bForceUpdate && iVal == iIntVal_) return;
  iIntVal_ = iVal;
  storeText(integerText(iVal));
  source_ = idsSrc;
  storedModified();
}

void ItemDataType::SetTANDINFloatVal(float fVal, eItemDataSource idsSrc, bool bForceUpdate) {
  if (!passesOtherProgramGate(idsSrc, bForceUpdate)) return;
  if (!bForceUpdate && !realChanged(fFloatVal_, fVal)) return;
  fFloatVal_ = fVal;
  // sFileStrVal formats fFloatVal_, so the new number must be stored first.
  storeText(sFileStrVal(false));
  source_ = idsSrc;
  storedModified();
}

void ItemDataType::SetTANDINEnumVal(std::int16_t iVal, DBDataSet& objDB, eItemDataSource idsSrc,
                                    bool bForceUpdate) {
  if (!passesOtherProgramGate(idsSrc, bForceUpdate)) return;
  if (!bForceUpdate && iVal == iIntVal_) return;
  auto d = objDB.gxtItems()->Item(id_.index);
  // The choice counts from the definition's iEnumIndex: 40 and iVal 2 read entry 42. The lookup
  // precedes the stores, so an error here leaves the value unchanged.
  std::string text = objDB.gxtEnums()->Item(add16(iVal, d->iEnumIndex))->sStoredVal;
  iIntVal_ = iVal;
  storeText(text);
  source_ = idsSrc;
  storedModified();
}

std::string ItemDataType::sFileStrVal(bool bCheckForDefaults) const {
  if (bCheckForDefaults && trimLength_ == 0) return "*";
  std::string text = generalText(fFloatVal_);
  if (text.size() < 10) return text;
  if (text.find('E') != std::string::npos || text.find('e') != std::string::npos)
    return trimBlanks(exponent3Text(fFloatVal_));
  return trimBlanks(fixed3Text(fFloatVal_));
}

std::string ItemDataType::DisplayText() const {
  if (sStrVal_[0] == '*') return "[Default]";
  if (sStrVal_[0] == '\0') return integerText(iIntVal_);
  return std::string(sStrValTrimmed());
}

bool ItemDataType::IsValidUserFloat(bool bAcceptClones) const {
  if (!isNumericText(sStrVal_)) return false;
  if (source_ == idsUser) return true;
  if (source_ == idsUserClone) return bAcceptClones;
  return false;
}

void ItemDataType::ClearValue(eItemDataSource idsSrc) {
  if (trimLength_ == 0 && source_ == idsDefault) return;
  storeText({});
  iIntVal_ = 0;
  fFloatVal_ = 0;
  source_ = idsSrc;
  lastDisplay_.clear();
}

void ItemDataType::CopyItem(const ItemDataType& o) {
  bEventIfModified = false;
  // The text is not compared, so a copy that changes it alone raises no event.
  bool changed = iIntVal_ != o.iIntVal_ || fFloatVal_ != o.fFloatVal_;
  id_ = o.id_;
  iIntVal_ = o.iIntVal_;
  fFloatVal_ = o.fFloatVal_;
  sStrVal_ = o.sStrVal_;
  trimFrom_ = o.trimFrom_;
  trimLength_ = o.trimLength_;
  source_ = o.source_;
  userEnteredData_ = o.userEnteredData_;
  lastDisplay_ = o.lastDisplay_;
  lastUnits_ = o.lastUnits_;
  // The copied flag decides whether the event follows, but the handlers called are this value's
  // own.
  bEventIfModified = o.bEventIfModified;
  if (changed && bEventIfModified) Modified.raise(*this);
}

void ItemDataType::GetItem(DBReader& f) {
  // The order is that of the file: four 16-bit integers, a 32-bit real and 60 text bytes, 8 + 4 +
  // 60 = 72, which is kRecordSize.
  const std::int16_t record = f.i16();
  const std::int16_t item = f.i16();
  const std::int16_t index = f.i16();
  id_.set(record, item, index);
  iIntVal_ = f.i16();
  fFloatVal_ = f.f32();
  sStrVal_ = f.fixedText(kTextWidth);
  const std::string_view t = trimmedBlanks(sStrVal_);
  trimFrom_ = static_cast<std::uint8_t>(t.empty() ? 0 : t.data() - sStrVal_.data());
  trimLength_ = static_cast<std::uint8_t>(t.size());
}

void ItemDataType::SetIdentity(DBDataSet& db, std::int16_t iRecNum, std::int16_t iItemNum) {
  ItemDataType scratch;
  // Starts from -1 because a new value has index 0, which would pass for a definition that was
  // found.
  scratch.iItemIndex(-1);
  std::int16_t type = 0;
  db.sb_getInputValue(iRecNum, iItemNum, 0, 0, scratch, type);
  std::int16_t position = scratch.iItemIndex();
  // An item the item tables do not hold in the current mode has no default
  // to take (never that of another definition).
  if (position < 0)
    raise(ErrorKind::InvalidArgument, "no item definition of record " + std::to_string(iRecNum) +
                                          ", item " + std::to_string(iItemNum) +
                                          " in the current calculation mode");
  auto d = db.gxtItems()->Item(position);
  std::string strDef = trimBlanks(d->sStrDef);
  bool blankDefault = strDef.empty() || strDef == "Blank";
  switch (d->iDataType) {
  case 0: iIntVal(d->iIntDef); break;
  case 1:
    sStrVal(blankDefault ? std::string() : integerText(d->iIntDef));
    iIntVal(d->iIntDef);
    break;
  case 2:
    sStrVal(blankDefault ? std::string() : generalText(d->fFloatDef));
    fFloatVal(d->fFloatDef);
    break;
  case 3: {
    iIntVal(d->iIntDef);
    ItemDataType second;
    db.sb_getInputValue(iRecNum, iItemNum, 0, 0, second, type);
    auto e = db.gxtItems()->Item(second.iItemIndex());
    sStrVal(trimBlanks(db.gxtEnums()->Item(add16(iIntVal_, e->iEnumIndex))->sStoredVal));
    break;
  }
  case 4: sStrVal(d->sStrDef); break;
  default: break;
  }
  id_.set(iRecNum, iItemNum, position);
  // Set last, because the setters above mark the value as the user's.
  source_ = idsDefault;
}

}  // namespace keld::datamodel
