#pragma once
// What the data browser asks of the thermodynamics input control it hosts
// on its stream pages, and the control of this build.
//
// The stream property pages (loading the case's streams into the control,
// their temperature ranges and pressure levels, keeping the edits) are not
// in this build: the control here says so on its page, and its members keep
// the values the browser gives them without editing any stream.

#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <string>

#include "browser/logic/components.h"

namespace keld::browser {

// The text the stream page shows in this build.
inline constexpr const char* kStreamPagesNotBuilt =
    "The stream property pages are not in this build.";

// The control on the browser's stream page.
class NORVThermo : public QWidget, public ThermoControl {
  Q_OBJECT
 public:
  explicit NORVThermo(QWidget* parent = nullptr);
  const std::string& DefinitionsFile() const override { return definitions_; }
  void DefinitionsFile(const std::string& path) override { definitions_ = path; }
  const std::string& Cases() const override { return cases_; }
  void Cases(const std::string& text) override { cases_ = text; }
  bool PageFlag() const override { return pageFlag_; }
  void PageFlag(bool value) override { pageFlag_ = value; }
  std::string CreateCases(std::int32_t count) override { return std::to_string(count); }
  void EndEdit(std::int16_t& response) override { response = 0; }
  bool StreamComplete(std::int32_t) override { return false; }
  void ShowStream(std::int32_t tabIndex) override;
  // The stream index the page was last asked to show (-1: none).
  std::int32_t ShownStream() const { return shown_; }
  datamodel::ThermoStreams& Streams() override { return streams_; }
  void DropStreams() override { streams_ = datamodel::ThermoStreams{}; }

 private:
  QLabel* notice_;
  datamodel::ThermoStreams streams_;
  std::string definitions_, cases_;
  bool pageFlag_ = true;
  std::int32_t shown_ = -1;
};

}  // namespace keld::browser
