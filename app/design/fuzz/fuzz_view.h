/*
 * Ignores nearly everything the design window's model sends and answers its reads with fixed
 * values, such as empty texts and a fan unit of "mm". Only the combo list leaves a trace: clearing
 * sets items to 0 and each added entry raises it by one, so a target can check the list's length.
 */
#pragma once
// A design window that keeps nothing, for the fuzz targets.

#include "app/design/design_window_model.h"

namespace keld::app::design::fuzzing {

class SilentView : public DesignWindowView {
 public:
  std::string text(DesignBox, int) const override { return {}; }
  void setText(DesignBox, int, const std::string&) override {}
  void select(DesignBox, int, int, int) override {}
  int Check1() const override { return 0; }
  void Combo1Clear() override { items = 0; }
  void Combo1AddItem(const std::string&) override { ++items; }
  void Combo1Enabled(bool) override {}
  void Combo1Text(const std::string&) override {}
  std::string lblDesFanUnit0() const override { return "mm"; }
  void cmdDcApplyEnabled(bool) override {}
  void cmdDcParamCaption(const std::string&) override {}
  void cmdDcParamVisible(bool) override {}
  void beep() override {}
  int items = 0;
};

}  // namespace keld::app::design::fuzzing
