#pragma once
// The members of the main window that the program's services use, as an
// interface of their own, so that those services run and are tested without
// a window. The shell's main window implements it; until then, and in tests,
// another implementation stands in (the default one records nothing and
// answers with neutral values).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace keld::app {

class UnitSystem;

// What the case-file dialog is asked: an open dialog, a save dialog (the
// imports' new names) or a save-as dialog, with the common dialog's title,
// filter, flags, default extension and starting file name.
enum class CaseDialogKind { Open, Save, SaveAs };
struct CaseFileDialogRequest {
  CaseDialogKind kind = CaseDialogKind::Open;
  std::string title, filter, defaultExt, fileName;
  std::int32_t flags = 0;
  int filterIndex = 1;
};
// The dialog's answer: 0 with the chosen path, or the common dialog's error
// number (32755 for Cancel) and no path.
inline constexpr int kCaseDialogCancel = 32755;
struct CaseFileDialogAnswer {
  int error = kCaseDialogCancel;
  std::string path;
};

class MainWindowServices {
 public:
  virtual ~MainWindowServices() = default;

  virtual bool Enabled() const = 0;
  virtual void Enabled(bool value) = 0;
  // The inner (client) height, twips.
  virtual int ScaleHeight() const = 0;
  // Arranges the icons of the minimised child windows (argument 3).
  virtual void Arrange(int arrangement) = 0;
  // The case path its file dialog holds.
  virtual std::string CaseFilePath() const = 0;
  // Sets the case path the file dialog holds (the stand-in keeps nothing).
  virtual void CaseFilePath(const std::string& path) { (void)path; }
  // The file title the dialog answered last (the chosen file's name without
  // its folders).
  virtual std::string CaseFileTitle() const { return {}; }
  // Shows the file dialog for a case file. An accepted dialog holds the chosen
  // path (CaseFilePath) and its title; Cancel or a failure leaves both as they
  // were. The stand-in answers Cancel.
  virtual CaseFileDialogAnswer ShowCaseFileDialog(const CaseFileDialogRequest& request) {
    (void)request;
    return {};
  }
  virtual void StatusCaption(const std::string& text) = 0;
  virtual void ModeCaption(const std::string& text) = 0;
  virtual void ItemCaption(const std::string& text) = 0;
  virtual void ResourceCaption(float percent) = 0;
  virtual bool ReturnToSIMVOEnabled() const = 0;
  virtual void ReturnToSIMVOEnabled(bool value) = 0;
  // Toolbar buttons by key, and the keys of all of them.
  virtual std::vector<std::string> ToolButtonKeys() const = 0;
  virtual bool ToolButtonEnabled(const std::string& key) const = 0;
  virtual void ToolButtonEnabled(const std::string& key, bool value) = 0;
  // Menu items by name (and element of a menu control array), and all of them.
  virtual std::vector<std::pair<std::string, int>> MenuItems() const = 0;
  virtual std::string MenuCaption(const std::string& name, int index) const = 0;
  virtual void MenuCaption(const std::string& name, int index, const std::string& text) = 0;
  virtual bool MenuEnabled(const std::string& name, int index) const = 0;
  virtual void MenuEnabled(const std::string& name, int index, bool value) = 0;
  virtual bool MenuVisible(const std::string& name, int index) const = 0;
  virtual void MenuVisible(const std::string& name, int index, bool value) = 0;
  virtual void sb_EnableToolButton(const std::string& key, int index, bool enabled,
                                   bool alternate) = 0;
  // Opens the stream physical-property input.
  virtual void InputProperty_Click() = 0;
  // The thermodynamics component's stream collection, or nothing: the main
  // window's myStreamData, which the deck reader sets to nothing.
  virtual std::shared_ptr<void> ThermoStreams() const = 0;
  virtual void ThermoStreams(std::shared_ptr<void> streams) = 0;
  // The main window's caption (the stand-in keeps nothing).
  virtual void Caption(const std::string& text) { (void)text; }
  virtual std::string Caption() const { return {}; }
  // The screen's hourglass pointer while busy is true; the default one
  // otherwise. The stand-in shows the platform's busy pointer.
  virtual void BusyPointer(bool busy);
  // Loads element `index` of a menu control array (element 0 comes from the
  // design); an element already loaded is kept.
  virtual void MenuLoad(const std::string& name, int index) { (void)name, (void)index; }
  // Hands a unit-set code to the main window's unit-system object
  // (SysUnitSystem); the stand-in keeps nothing.
  virtual void SysUnitSystemUnitSet(std::int16_t code) { (void)code; }
  // The unit-system object; the stand-in answers with one of its own in the
  // SI set, which it never changes.
  virtual UnitSystem* SysUnitSystem() const;
  // The input mode (0 thermal input); the stand-in keeps nothing.
  virtual void TANLOMode(std::int32_t value) { (void)value; }
};

// The main window in force (never null: a neutral stand-in until one is set).
MainWindowServices& MainForm();
// Installs the main window (nullptr restores the stand-in); returns the one replaced.
MainWindowServices* setMainForm(MainWindowServices* form);

}  // namespace keld::app
