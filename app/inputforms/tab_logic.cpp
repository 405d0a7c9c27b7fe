/*
 * Turns the item tables into numbered control slots, and computes positions, texts, key verdicts
 * and form numbers from plain arguments. A walk looks up the tab, tests its record and item range
 * against the tables, drops the items that are not offered and numbers the rest. The tables, the
 * user's separators, the units blocks and the case shape flags are program-wide state, so equal
 * arguments can give other results once one of them changes. LabelLayout also carries a count from
 * label to label, so a tab's labels must be placed in ascending order from 0.
 */
#include "app/inputforms/tab_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <set>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/util/case_shape.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_fit.h"
#include "datamodel/model/number_text.h"

namespace keld::app::tabforms {

using datamodel::NewItemType;

// Kinds of 0 and below count as control tabs too, while 9 and above is neither a control tab nor a
// grid tab.
bool isControlTab(std::int16_t t) { return t <= 1 || t == 4 || t == 6; }
bool isGridTab(std::int16_t t) { return t == 2 || t == 3 || t == 5 || t == 7 || t == 8; }

bool isOffered(const NewItemType& item, std::int16_t calcMode, std::int16_t basicInput) {
  if (item.iMode == 0) return false;
  if (item.iCalculationMode != 0) {
    // The range test has to precede the shift, since shifting by a negative count is undefined.
    if (calcMode < 1 || calcMode > 8) return false;
    // Mode 3 tests the bit of value 4, so an iCalculationMode of 5 (1 + 4) offers the item in
    // modes 1 and 3.
    if ((item.iCalculationMode & (1 << (calcMode - 1))) == 0) return false;
  }
  return basicInput == 0 || (basicInput == 1 && item.iBasicMode == 1);
}

ControlKind controlKindOf(std::int16_t dataType) {
  switch (dataType) {
  case 0: return ControlKind::Check;
  case 1:
  case 2:
  case 4: return ControlKind::Text;
  case 3: return ControlKind::Combo;
  default: return ControlKind::None;
  }
}

ValueReader programValueReader() {
  return [](const NewItemType& item, datamodel::ItemDataType& holder) {
    std::int16_t type = -1;
    sb_getInputValue(item.iInpRecNum, item.iItemNumber, 0, 0, holder, type);
    return type;
  };
}

namespace {

std::string where(std::int16_t form, std::int16_t tab) {
  return "form " + std::to_string(form) + ", tab " + std::to_string(tab);
}

}  // namespace

std::optional<std::int16_t> tabTypeOf(std::int16_t form, std::int16_t tab) {
  try {
    const auto info = fn_objEachTabInfo()->Item(form, tab);
    auto records = fn_objRecords();
    if (info->iRecordNumber < 0 || info->iRecordNumber >= records->Count()) return std::nullopt;
    return records->Item(info->iRecordNumber)->iTabType;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

TabWalk walkControlTab(std::int16_t form, std::int16_t tab, std::int16_t calcMode,
                       std::int16_t basicInput, const ValueReader& read) {
  TabWalk walk;
  std::shared_ptr<datamodel::EachTabInfo> info;
  try {
    info = fn_objEachTabInfo()->Item(form, tab);
  } catch (const std::exception&) {
    walk.error = "The tab table holds no " + where(form, tab) + ".";
    return walk;
  }
  auto records = fn_objRecords();
  auto items = fn_objItems();
  walk.recordNumber = info->iRecordNumber;
  if (info->iRecordNumber < 0 || info->iRecordNumber >= records->Count()) {
    walk.error = "The record number " + std::to_string(info->iRecordNumber) + " of " +
                 where(form, tab) + " lies outside the record table.";
    return walk;
  }
  walk.tabType = records->Item(info->iRecordNumber)->iTabType;
  // A tab of another kind leaves with its kind and record filled in, no slots and an empty error,
  // so an empty error alone does not mean that the tab has controls.
  if (!isControlTab(walk.tabType)) return walk;
  // A start beyond the end is an empty tab and no error: the bounds are tested only for a range
  // that holds an item, and the loop then makes no pass.
  if (info->iStartItem <= info->iEndItem &&
      (info->iStartItem < 0 || info->iEndItem >= items->Count())) {
    walk.error = "The items " + std::to_string(info->iStartItem) + " to " +
                 std::to_string(info->iEndItem) + " of " + where(form, tab) +
                 " lie outside the item table.";
    return walk;
  }
  std::int16_t label = 0, checks = 0, texts = 0, combos = 0;
  datamodel::ItemDataType holder;
  for (int i = info->iStartItem; i <= info->iEndItem; ++i) {
    const auto item = items->Item(static_cast<std::int16_t>(i));
    if (!isOffered(*item, calcMode, basicInput)) continue;
    Slot slot;
    slot.item = static_cast<std::int16_t>(i);
    // Each offered item takes a label number, even one without a control, while elements count per
    // kind. Data types 1, 3, -1, 2 give labels 0 to 3 and elements text 0, combo 0, none (-1),
    // text 1.
    slot.label = label++;
    slot.dataType = read(*item, holder);
    slot.kind = controlKindOf(slot.dataType);
    slot.text = holder.sStrVal();
    slot.intVal = holder.iIntVal();
    slot.floatVal = holder.fFloatVal();
    switch (slot.kind) {
    case ControlKind::Check: slot.element = checks++; break;
    case ControlKind::Text: slot.element = texts++; break;
    case ControlKind::Combo: slot.element = combos++; break;
    case ControlKind::None: break;
    }
    walk.entries.push_back(std::move(slot));
  }
  return walk;
}

bool isWideItem(std::int16_t inpSize) { return inpSize > 10; }

// Form 0 fills a left column of seven labels and then a right one. Other forms count cells row by
// row, two to a row, and skip_ holds how many cells so far have no label of their own. Sizes 8,
// 20, 8 put label 0 in row 0 left; label 1, too wide for the right cell, in row 1 left; and label
// 2 at cell 2 + 2 = 4, which is row 2 left.
LabelLayout::Cell LabelLayout::place(std::int16_t form, std::int16_t labelCount,
                                     std::int16_t inpSize, double labelHeight,
                                     const TabStrip& strip) {
  Cell cell;
  const double t0 = strip.top + strip.height / 15;
  if (form == 0) {
    if (labelCount <= 6) {
      cell.row = labelCount;
      cell.left = strip.left + strip.width / 200;
    } else {
      cell.row = labelCount - 7;
      cell.left = strip.width / 2;
    }
  } else {
    // Label 0 clears the count left by the tab before, so one object can serve several tabs in
    // turn.
    if (labelCount == 0) skip_ = 0;
    const bool wide = isWideItem(inpSize);
    int k = labelCount + skip_;
    cell.row = k / 2;
    if (k % 2 == 0) {
      cell.left = 5;
      if (wide) ++skip_;
    } else if (!wide) {
      cell.left = strip.width / 2;
    } else {
      // This step leaves the right cell empty and moves to the left cell of the next row; the
      // second one below reserves the cell beside it.
      ++skip_;
      k = labelCount + skip_;
      cell.row = k / 2;
      cell.left = 5;
      ++skip_;
    }
  }
  cell.top = t0 + cell.row * 1.3 * labelHeight - strip.stripHeight;
  return cell;
}

double controlTop(double labelTop, double labelHeight, double controlHeight) {
  return labelTop + (labelHeight - controlHeight) / 2;
}

double controlLeft(double labelLeft, double labelWidth) { return labelLeft + 1.05 * labelWidth; }

bool isRequired(std::int16_t reqStatus, std::int16_t calcMode) {
  return reqStatus == 1 || (reqStatus == 21 && calcMode != 1) || (reqStatus == 22 && calcMode == 5);
}

std::string displayNumberText(const std::string& valueText) {
  const std::string text = datamodel::trimBlanks(valueText);
  if (characterCount(text) <= 10) return text;
  try {
    const float v = CIntlSafeSng(text);
    if (text.find('E') != std::string::npos)
      return datamodel::trimBlanks(formatNumberPattern(v, "0.0000E+00"));
    if (v != 0) {
      // A point in the fitted text is exchanged for the user's separator. A value of 0 skips this
      // and keeps its text.
      std::string fitted = datamodel::fitNumberInColumns(v, 10);
      if (gsDecimalSep != ".") {
        const auto point = fitted.find('.');
        if (point != std::string::npos) fitted.replace(point, 1, gsDecimalSep);
      }
      return fitted;
    }
  } catch (const std::exception&) {
    // A number beyond the single range is shown as it is.
  }
  return text;
}

std::optional<double> containerTop(int orientation, const TabStrip& strip, double containerHeight) {
  if (orientation == 0) return strip.top + strip.stripHeight + 30;
  if (orientation == 1) return strip.top + strip.height - strip.stripHeight - 30 - containerHeight;
  return std::nullopt;
}

FormLayout formLayout(const FormLayoutInput& in) {
  FormLayout out;
  out.tab = in.tab;
  out.tab.width = in.formWidth - 300;
  out.tab.height = in.formHeight - in.buttonHeight - 720;
  out.containerHeight = out.tab.height - 525;
  out.containerWidth = out.tab.width - 165;
  const double bottom = out.tab.top + out.tab.height;
  out.unitsTop = bottom + 180;
  out.buttonTop = bottom + 120;
  enum { Next, Apply, OK, Cancel, Help };
  // The buttons are laid from the right, each needing the left edge of the one after it, so Help
  // comes first. A tab right edge at 7935 and widths of 855 give Help 7080, Cancel 6105, OK 5130,
  // Apply 4155 and Next, with its wider gap, 3060.
  out.buttonLeft[Help] = out.tab.left + out.tab.width - in.buttonWidth[Help];
  out.buttonLeft[Cancel] = out.buttonLeft[Help] - in.buttonWidth[Cancel] - 120;
  out.buttonLeft[OK] = out.buttonLeft[Cancel] - in.buttonWidth[OK] - 120;
  out.buttonLeft[Apply] = out.buttonLeft[OK] - in.buttonWidth[Apply] - 120;
  out.buttonLeft[Next] = out.buttonLeft[Apply] - in.buttonWidth[Next] - 240;
  out.unitsCaptionLeft = 240;
  out.unitsLeft = out.unitsCaptionLeft + in.unitsCaptionWidth + 120;
  return out;
}

PreviewPlacement previewAtEndOfTab(std::int16_t t, std::int16_t tab, int orientation,
                                   const TabStrip& strip, Rect picture, double textHeight) {
  PreviewPlacement p;
  // The caller's rectangle is the starting point: kinds not handled below return it unchanged and
  // not shown, and an orientation other than 0 or 1 keeps its top.
  p.picture = picture;
  p.initHook = t == 5 || t == 7 || t == 8;
  p.gridShown = isGridTab(t);
  Rect& r = p.picture;
  if (t == 1 || t == 3 || t == 4 || t == 5) {
    p.show = tab == 0;
    r.width = 1695;
    if (orientation == 0) r.top = strip.top + 2 * strip.stripHeight;
    else if (orientation == 1) r.top = strip.top + 0.5 * strip.stripHeight;
    r.left = strip.left + strip.width - r.width - 240;
    if ((t == 4 || t == 5) && tab == 0) {
      r.height = 2 * r.width;
      p.tabHook = true;
    }
  } else if (t == 6 || t == 7 || t == 8) {
    p.show = p.bringToFront = tab == 0;
    r.width = 0.8 * strip.width;
    if (orientation == 0) r.top = strip.top + strip.height / 2;
    else if (orientation == 1) r.top = strip.top + strip.height / 2 - 0.5 * strip.stripHeight;
    r.left = 600;
    r.height = strip.height / 2.3;
    p.tabHook = true;
    if (t == 8) {
      r.left = strip.left + 200;
      r.width = strip.width - 400;
      // The move uses the top and height just set, before the height is replaced. With orientation
      // 0, strip top 120 and strip height 4600, the top goes from 2420 by 0.7 * 2000 to 3820.
      r.top = r.top + 0.7 * r.height;
      r.height = 2.5 * textHeight;
    }
  }
  return p;
}

ContainerSize sizeTabContainer(const TabStrip& strip, bool pictureVisible, double pictureTop) {
  ContainerSize s;
  s.heightLimit = std::round(pictureVisible ? pictureTop - 300 : strip.height - 800);
  s.widthLimit = std::round(strip.width - 500);
  s.containerHeight = strip.height - 525;
  s.containerWidth = strip.width - 165;
  return s;
}

namespace {

std::optional<std::int16_t> toInt16Even(double v) {
  // NaN would pass both range comparisons and then make the cast undefined.
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);  // the default rounding: halves to even
  // The range is tested after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768 and
  // does not.
  if (r < -32768 || r > 32767) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  // An empty text is found at every position, so the loop would not end.
  if (from.empty()) return;
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}

}  // namespace

std::optional<std::int16_t> leadingInteger(const std::string& text) {
  return toInt16Even(datamodel::readLeadingNumber(text));
}

std::optional<std::int16_t> typedInteger(const std::string& text) {
  std::string s = datamodel::trimBlanks(text);
  if (s.empty()) return std::nullopt;
  // Thousands separators go first, since one of them may be the point. With "." for thousands and
  // "," for decimals, "1.234,5" becomes "1234,5", then "1234.5", and rounds to 1234. If both
  // separators are the same, it counts as the decimal one.
  if (gsThousandSep != gsDecimalSep) replaceAll(s, gsThousandSep, "");
  if (gsDecimalSep != ".") {
    // A point still present is neither of the user's separators, so the text is refused and not
    // read as a decimal.
    if (s.find('.') != std::string::npos) return std::nullopt;
    replaceAll(s, gsDecimalSep, ".");
  }
  // Wholly one number: sign, digits with at most one point, an exponent.
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') ++digits;
    else if (s[i] == '.' && !point) point = true;
    else break;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  return toInt16Even(datamodel::readLeadingNumber(s));
}

KeyVerdict filterKey(std::int16_t dataType, int keyAscii, std::size_t trimmedLength,
                     std::int16_t inpSize, const std::string& decimalSep) {
  KeyVerdict v;
  const bool digit = keyAscii >= '0' && keyAscii <= '9';
  if (dataType == 1) {
    v.accept = digit || keyAscii == 8 || keyAscii == '-' || keyAscii == ' ' || keyAscii == '*';
    v.marksChanged = v.accept;
  } else if (dataType == 2) {
    // Only the first byte of the separator is compared; the cast keeps a byte above 127 from
    // becoming negative where char is signed.
    const int sep = decimalSep.empty() ? '.' : static_cast<unsigned char>(decimalSep[0]);
    v.accept = digit || keyAscii == 8 || keyAscii == '-' || keyAscii == sep || keyAscii == 'e' ||
               keyAscii == 'E' || keyAscii == '*' || keyAscii == ' ';
    v.marksChanged = v.accept;
  }
  // The length limit spares type 2, items with a negative size, and code 8 (backspace), so that a
  // full box can still be shortened.
  if (v.accept && dataType != 2 && keyAscii != 8 && inpSize >= 0 &&
      trimmedLength >= static_cast<std::size_t>(inpSize))
    v.accept = false;
  return v;
}

std::string itemCode(std::int16_t record, std::int16_t item) {
  char buffer[32];
  // The sign is written apart so that three digits remain: -5 gives "-005", where the plain
  // pattern would give "-05".
  if (record < 0) std::snprintf(buffer, sizeof buffer, "-%03d:%d", -record, item);
  else std::snprintf(buffer, sizeof buffer, "%03d:%d", record, item);
  return buffer;
}

std::optional<std::int16_t> tagNumber(const std::string& tag) {
  const std::string s = datamodel::trimBlanks(tag);
  if (s.empty() || !datamodel::isNumericText(s)) return std::nullopt;
  return toInt16Even(datamodel::readLeadingNumber(s));
}

std::optional<std::int16_t> unitsRecordFor(std::int16_t r) {
  if (r < 0) return std::nullopt;
  if (r < 100) return 1;
  if (r < 200) return 101;
  if (r < 300) return 201;
  if (r < 600) return 501;
  if (r < 700) return 601;
  if (r < 800) return 701;
  if (r < 900) return 801;
  return std::nullopt;
}

std::int16_t unitSetOfRecord(std::int16_t record) {
  if (record < 0 || record >= 900) return 1;
  // The test above keeps the block index between 0 and 8; record 250 reads block 2.
  return giUnitsCurrentBlocks[0][static_cast<std::size_t>(record / 100)];
}

std::optional<std::int16_t> nextFormAfter(std::int16_t form, std::int16_t formsMax,
                                          const std::function<bool(std::int16_t)>& enabled) {
  if (formsMax < 0 || form >= formsMax) return std::nullopt;
  const int n = formsMax + 1;
  int g = form < 0 ? 0 : form;
  for (int visited = 0; visited < n; ++visited) {
    g = (g + 1) % n;
    if (enabled(static_cast<std::int16_t>(g))) {
      // The search wraps: from form 3 of 0 to 5 it tries 4, 5, 0, 1, 2, 3. An enabled form 0 ends
      // it with nothing, a disabled one lets it go on to the lower forms.
      if (g < 1) return std::nullopt;
      return static_cast<std::int16_t>(g);
    }
  }
  return std::nullopt;
}

// In a text box, key 39 moves on only with nothing selected and the caret at the end, and key 37
// only from the start, so the caret can still travel through the text. A list keeps 40 and 38 for
// itself, but 39 and 37 leave it at once.
FocusMove moveOnKey(ControlKind kind, int keyCode, int selStart, int selLength, int textLength) {
  const bool combo = kind == ControlKind::Combo;
  const bool text = kind == ControlKind::Text;
  switch (keyCode) {
  case 13: return FocusMove::Next;
  case 40: return combo ? FocusMove::None : FocusMove::Next;
  case 38: return combo ? FocusMove::None : FocusMove::Previous;
  case 39:
    return !text || (selLength == 0 && selStart == textLength) ? FocusMove::Next : FocusMove::None;
  case 37: return !text || (selLength == 0 && selStart == 0) ? FocusMove::Previous : FocusMove::None;
  default: return FocusMove::None;
  }
}

void sb_NoteStoredShape(std::int16_t record, const datamodel::ItemDataType& value) {
  const std::string text = datamodel::trimBlanks(value.sStrVal());
  if (text.empty() || text == "*") return;
  if (record == 107) {
    gbHas107Record = true;
  } else if (record == 108 && gbNo108Records) {
    gbNo108Records = false;
    // The maximum raises a count of 0 to 1 and leaves 3 at 3. With the flag cleared, later stores
    // no longer come here.
    giNumberOf108Records = std::max<std::int16_t>(giNumberOf108Records, 1);
  }
}

}  // namespace keld::app::tabforms
