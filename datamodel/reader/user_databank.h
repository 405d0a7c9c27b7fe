#pragma once
// A user databank: a text file of physical-property entries, each begun by a
// header line whose mark (the bank character and "01") starts in column 1 or
// 2, with the entry number in the three columns five after the mark.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace keld::datamodel {

class UserDataBank {
 public:
  // The entry texts GetDataItems collected, keyed "DB00001", "DB00002", ...
  std::vector<std::pair<std::string, std::string>> colBankItems;

  std::int16_t SetupDataBank(std::int16_t iBankNumber, const std::string& sFileName,
                             const std::string& sOutputName);
  // Lists the entries; false when the databank does not exist or cannot be read.
  bool GetDataItems(std::int16_t& iCount, std::int16_t& iHighest);
  // Merges the bank output file into the databank with new entry numbers:
  // into a temporary file renamed over the databank, under a lock, so a failed
  // merge leaves the databank as it was. False (after a message) on failure.
  bool AddData();

  std::string UserDataBankName, PPPOutputName;
  std::int16_t DataBankNumber = 0;

 private:
  char sBankChar_ = '3';
};

}  // namespace keld::datamodel
