#pragma once
// The process-stream file (PSF): a numbered-line file of stream blocks. A
// block is a process part (lines 1 to 299: caption, exchanger, title, target
// stream and process conditions) followed by any number of property sets
// (lines 300 to 335, one set per pressure, each holding the stream's property
// tables at that pressure). A part or a set ends before the first line whose
// number leaves its range or falls below its predecessor's. The classes keep
// the lines as read and convert nothing; indexes count from 0.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/compinput/psf_stream.h"
#include "app/files/interface_files.h"
#include "app/inputfile/block_scanner.h"
#include "app/inputfile/deck_text_file.h"

namespace keld::app::psf {

// True when |a - b| < (a + b) x tolerance / 2, in single precision; false for
// any pair whose sum is zero or negative.
bool fn_bNearlyEqual(float a, float b, float tolerance);

// One property set: lines 300 to 335.
class PSFPropertySet : public keld::app::PSFPropertySet {
 public:
  std::string Title() const override;  // line 301, trimmed
  // Reads one set from the file's current position; true when a line was read.
  bool LoadFromFile(DeckTextFile& file, const std::string& fileName);
  const QRIBlockScanner& FileData() const override { return data_; }
  QRIBlockScanner& FileData() { return data_; }
  bool Import() const override { return import_; }
  void Import(bool value) override { import_ = value; }
  // The case stream that is to receive the set.
  std::int16_t ImportAs() const { return importAs_; }
  void ImportAs(std::int16_t value) { importAs_ = value; }

 private:
  QRIBlockScanner data_;
  bool import_ = false;
  std::int16_t importAs_ = 0;
};

// The ordered property sets of one stream; a set added is shared, not copied.
class PSFPropertySetCollection {
 public:
  std::int16_t PropertyCount() const { return static_cast<std::int16_t>(sets_.size()); }
  // Set i, or nothing outside 0 .. count - 1.
  std::shared_ptr<PSFPropertySet> PropertySets(std::int16_t index) const;
  void Add(std::shared_ptr<PSFPropertySet> set, std::optional<std::string> key = {});
  // Removes set i; an index outside the list changes nothing.
  void Remove(std::int16_t index);
  std::int16_t ImportCount() const;
  // Empties the list, then reads sets from the current position while they load.
  bool LoadFromFile(DeckTextFile& file, const std::string& fileName);

 private:
  std::vector<std::shared_ptr<PSFPropertySet>> sets_;
};

// One stream block.
class PSFStream : public keld::app::PSFStream {
 public:
  // A process line of 200 or more was read (and kept: a part that failed to
  // load holds no line, whatever it had read before the failure).
  bool HasProcessData() const { return data_.bScanned() && data_.HighestLineFound() >= 200; }
  bool HasPropertyData() const { return PropertyCount() >= 1; }
  std::int16_t PropertyCount() const override { return sets_.PropertyCount(); }
  std::int16_t PropertyImportCount() const { return sets_.ImportCount(); }
  keld::app::PSFPropertySet* PropertySets(std::int16_t index) override {
    return sets_.PropertySets(index).get();
  }
  // The set as shared with the collection, or nothing out of range.
  std::shared_ptr<PSFPropertySet> PropertySet(std::int16_t index) const {
    return sets_.PropertySets(index);
  }
  PSFPropertySetCollection& PropertySetList() { return sets_; }
  const PSFPropertySetCollection& PropertySetList() const { return sets_; }
  bool IsValid() const { return HasProcessData() || HasPropertyData(); }
  std::string Title() const;          // line 201
  std::string Caption() const;        // line 1
  std::string ExchangerName() const;  // line 2
  float tInlet() const { return data_.fn_fGetNumberedValue(204, 0); }
  float tOutlet() const { return data_.fn_fGetNumberedValue(204, 1); }
  // The case stream that is to receive the process data; negative for none.
  std::int16_t ImportAs() const { return importAs_; }
  void ImportAs(std::int16_t value) { importAs_ = value; }
  const QRIBlockScanner& FileData() const { return data_; }
  QRIBlockScanner& FileData() { return data_; }
  // Reads one block from the file's current position; the middle set (the
  // upper of the two middle ones) is marked for import.
  bool LoadFromFile(DeckTextFile& file, const std::string& fileName);
  // A set marked for import has a pressure (line 303, kilo-units) nearly p.
  bool ContainsPressureForImport(float pressure) const;
  void CopyPressureRef(std::shared_ptr<PSFPropertySet> set) { sets_.Add(std::move(set)); }
  void RemovePressureRef(std::int16_t index) { sets_.Remove(index); }

 private:
  QRIBlockScanner data_;
  PSFPropertySetCollection sets_;
  std::int16_t importAs_ = 0;
};

// A whole file read into its streams.
class PSFScanner : public keld::app::PSFScanner {
 public:
  // The largest file the scanner reads.
  static constexpr std::uintmax_t kMaxFileBytes = 64ull * 1024 * 1024;

  // 0 before a scan; 1 no stream found (or the file unreadable); 2 valid;
  // 3 valid, but a property set gives unequal value counts in one range.
  std::int32_t State() const { return state_; }
  std::int16_t StreamCount() const { return static_cast<std::int16_t>(streams_.size()); }
  // Stream i, or nothing out of range.
  std::shared_ptr<PSFStream> Streams(std::int16_t index) const;
  std::int16_t PropertyMergeOption() const { return mergeOption_; }
  void PropertyMergeOption(std::int16_t value) { mergeOption_ = value; }
  bool IsValid() const override { return valid_; }
  // The caption (exchanger name) of the first stream with process data, or of
  // the last stream; "" without streams.
  std::string Title() const;
  std::string ExchangerName() const;
  const std::string& FileName() const { return fileName_; }
  // Reads the file; a file that cannot be read, or is larger than
  // kMaxFileBytes, gives no stream. Returns IsValid.
  bool ScanFile(const std::string& fileName);
  // The same over bytes given directly (the file's content).
  bool ScanBytes(const std::string& bytes, const std::string& fileName = {});

 private:
  bool scan(DeckTextFile& file);
  const PSFStream* titleStream() const;

  std::vector<std::shared_ptr<PSFStream>> streams_;
  std::string fileName_;
  bool valid_ = false;
  std::int32_t state_ = 0;
  std::int16_t mergeOption_ = 0;
};

// The equal-count test of one set over the lines low to high: every line
// present carries the same number of values (continuation lines included).
bool fn_bEqualValueCounts(const QRIBlockScanner& data, std::int16_t low, std::int16_t high);

}  // namespace keld::app::psf
