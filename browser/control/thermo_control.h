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
#include <functional>
#include <string>

namespace keld::browser {

// The text the stream page shows in this build.
inline constexpr const char* kStreamPagesNotBuilt =
    "The stream property pages are not in this build.";

class ThermoControl {
 public:
  virtual ~ThermoControl() = default;
  virtual const std::string& DefinitionsFile() const = 0;
  virtual void DefinitionsFile(const std::string& path) = 0;
  virtual const std::string& Cases() const = 0;
  virtual void Cases(const std::string& text) = 0;
  virtual bool PageFlag() const = 0;
  virtual void PageFlag(bool value) = 0;
  // The text of a stream count.
  virtual std::string CreateCases(std::int32_t count) = 0;
  // Commits a pending cell: 0, or 2 when the user cancels an invalid one.
  virtual void EndEdit(std::int16_t& response) = 0;
  // Whether stream i has a level with a pressure.
  virtual bool StreamComplete(std::int32_t stream) = 0;
  // Shows the stream of a stream page's tab index.
  virtual void ShowStream(std::int32_t tabIndex) = 0;
  // The events: StreamsChanged, RedrawRequest, HelpRequest(help index).
  std::function<void()> StreamsChanged, RedrawRequest;
  std::function<void(std::int32_t)> HelpRequest;
};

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

 private:
  QLabel* notice_;
  std::string definitions_, cases_;
  bool pageFlag_ = true;
  std::int32_t shown_ = -1;
};

}  // namespace keld::browser
