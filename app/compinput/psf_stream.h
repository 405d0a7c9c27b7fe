#pragma once
// A stream read from a process-stream file and its property sets, as the
// property-set choice reads them. The process-stream import implements
// them; nothing in this program does yet.

#include <cstdint>
#include <string>

#include "app/inputfile/block_scanner.h"

namespace keld::app {

class PSFPropertySet {
 public:
  virtual ~PSFPropertySet() = default;
  // The set's title, without outer blanks.
  virtual std::string Title() const = 0;
  // The set's numbered lines (300 to 335 of the file).
  virtual const QRIBlockScanner& FileData() const = 0;
  // Whether the set is to be imported.
  virtual bool Import() const = 0;
  virtual void Import(bool value) = 0;
};

class PSFStream {
 public:
  virtual ~PSFStream() = default;
  virtual std::int16_t PropertyCount() const = 0;
  // The set at a zero-based position; null at or beyond PropertyCount.
  virtual PSFPropertySet* PropertySets(std::int16_t index) = 0;
};

}  // namespace keld::app
