#pragma once
// The standard operations of a viewer window (results tables, text viewers,
// plots, the browser window): the main window's Edit menu and Print command
// ask the active child window for them.

namespace keld::app::forms {

class IStandardOps {
 public:
  virtual ~IStandardOps() = default;
  virtual bool CanCopy() = 0;
  virtual bool CanPrint() = 0;
  virtual bool CanSelectAll() = 0;
  virtual void DoCopy() = 0;
  virtual void DoPrint() = 0;
  virtual void DoSelectAll() = 0;
};

}  // namespace keld::app::forms
