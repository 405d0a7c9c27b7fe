#pragma once
// What the data browser asks of the thermodynamics input control it hosts
// on its stream pages, and the control of this build.
//
// The control shows a stream's name, data source, temperature range and its
// pressure levels with their points (internal units) in a grid; editing on
// the page is not in this build (the browser loads, completes and keeps the
// streams through its logic).

#include <QLabel>
#include <QTableWidget>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "browser/logic/components.h"

namespace keld::browser {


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
  QTableWidget* grid() const { return grid_; }
  datamodel::ThermoStreams& Streams() override { return *streams_; }
  void DropStreams() override { streams_ = std::make_shared<datamodel::ThermoStreams>(); }
  std::shared_ptr<datamodel::ThermoStreams> SharedStreams() override { return streams_; }

 private:
  QLabel* name_;
  QLabel* source_;
  QLabel* range_;
  QTableWidget* grid_;
  std::shared_ptr<datamodel::ThermoStreams> streams_ = std::make_shared<datamodel::ThermoStreams>();
  std::string definitions_, cases_;
  bool pageFlag_ = true;
  std::int32_t shown_ = -1;
};

}  // namespace keld::browser
