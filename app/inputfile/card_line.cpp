/*
 * Holds one card line as a string that stays 64 characters long, and finds texts for reals that
 * fit its fields. A line is started with its label, then blank tests columns and put overwrites
 * them in place. The real routines settle a text before it is placed, and raise an error when no
 * form fits rather than cut digits.
 */
#include "app/inputfile/card_line.h"

#include <algorithm>

#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_fit.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "datamodel/writer/card_writer.h"

namespace keld::app {

CardLine::CardLine(const std::string& label) { start(label); }

void CardLine::start(const std::string& label) {
  text_.assign(kWidth, ' ');
  // A label longer than the line is cut at column 64, which keeps the length fixed.
  text_.replace(0, std::min(label.size(), text_.size()), label, 0, text_.size());
}

bool CardLine::blank(int first, int last) const {
  // Columns outside the line are skipped, so a range wholly outside counts as blank.
  for (int c = std::max(first, 1); c <= std::min(last, kWidth); ++c)
    if (text_[static_cast<std::size_t>(c - 1)] != ' ') return false;
  return true;
}

void CardLine::put(int first, const std::string& text) {
  if (text.empty()) return;
  const long last = first + static_cast<long>(text.size()) - 1;
  // Ten characters at column 55 end at 64 and fit; at 56 they raise the error before the line is
  // changed.
  if (first < 1 || last > kWidth)
    datamodel::raise(datamodel::ErrorKind::OutOfRange,
                     "a value of " + std::to_string(text.size()) + " characters at column " +
                         std::to_string(first) + " lies outside the card line");
  text_.replace(static_cast<std::size_t>(first - 1), text.size(), text);
}

std::int16_t wholeNumberOf(double value) { return datamodel::round16(value, "whole number"); }

std::int16_t wholeNumber(const std::string& text) {
  return wholeNumberOf(datamodel::readLeadingNumber(text));
}

namespace {

[[noreturn]] void noForm(const std::string& text, std::size_t width) {
  datamodel::raise(datamodel::ErrorKind::OutOfRange, "the real " + text +
                                                         " has no form that fits " +
                                                         std::to_string(width) + " columns");
}

}  // namespace

std::string fittedRealText(const std::string& text, float value, std::size_t width) {
  // With a blank before it where its digits allow: a value never runs into
  // the field before it.
  if (text.size() < width) return text;
  // A text that fills the field is tried one column shorter, and gives way only if asCloseAs
  // accepts the shorter form.
  if (text.size() == width) {
    const std::string shorter = width > 1 ? datamodel::fitNumberInColumns(value, width - 1) : "";
    return datamodel::asCloseAs(shorter, text, value) ? shorter : text;
  }
  std::string fitted = width >= 1 ? datamodel::fitNumberInField(value, width) : std::string();
  if (fitted.empty() || fitted.size() > width) noForm(text, width);
  return fitted;
}

std::string deckRealText(const std::string& text, float value, std::size_t width) {
  // A separator setting that is not exactly one character falls back to the point.
  const char separator = gsDecimalSep.size() == 1 ? gsDecimalSep[0] : '.';
  std::string t =
      datamodel::realFieldText(text, value, datamodel::to16(width, "field width"), separator);
  if (t.empty() || t.size() > width) noForm(text, width);
  return t;
}

}  // namespace keld::app
