#pragma once
// The common dialog: file open and save, colour, font, print and printer
// set-up (with cdlPDPrintSetup in Flags, the page set-up).
// Every dialog goes through one replaceable dialog prompt, as every message
// box goes through the platform prompt, so tests script the answers. The
// desktop's prompt shows Qt's dialogs; on a platform without a display
// (offscreen, minimal) it answers Cancel at once. With CancelError set, Cancel
// raises CommonDialogError with the number 32755 (cdlCancel); otherwise the
// properties stay as they were.

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class QFileDialog;
class QFontDialog;
class QWidget;

namespace keld::app::controls {

inline constexpr int cdlCancel = 32755;
inline constexpr std::int32_t cdlPDPrintSetup = 64;
// The open dialog takes only a file that exists.
inline constexpr std::int32_t cdlOFNFileMustExist = 4096;
// The font dialog: screen fonts (1), fixed-pitch fonts only (16384).
inline constexpr std::int32_t cdlCFScreenFonts = 1;
inline constexpr std::int32_t cdlCFFixedPitchOnly = 16384;

class CommonDialogError : public std::runtime_error {
 public:
  explicit CommonDialogError(int number)
      : std::runtime_error(number == cdlCancel ? "Cancel was selected."
                                               : "The common dialog failed."),
        number_(number) {}
  int Number() const { return number_; }

 private:
  int number_;
};

enum class DialogKind { Open, Save, Color, Font, Printer };

// What a dialog is asked with, and what it answers.
struct DialogRequest {
  DialogKind kind = DialogKind::Open;
  std::string DialogTitle, FileName, Filter, DefaultExt, FontName;
  // The folder the file dialogs start in (empty: the file name's, else the
  // current one).
  std::string InitDir;
  int FilterIndex = 0;
  std::int32_t Flags = 0;
  float FontSize = 0;
  std::int32_t Color = 0;
  int Copies = 1, Orientation = 1;
};
struct DialogAnswer {
  bool accepted = false;
  std::string FileName;
  int FilterIndex = 0;
  std::string FontName;
  float FontSize = 0;
  std::int32_t Color = 0;
  // The printer dialogs: the copies and the orientation (1 portrait, 2
  // landscape) chosen, which the program's printer takes.
  int Copies = 1, Orientation = 1;
};
using DialogPrompt = std::function<DialogAnswer(const DialogRequest&)>;

// The help commands of the common dialog's help action.
inline constexpr std::int32_t cdlHelpContents = 3;
inline constexpr std::int32_t cdlHelpHelpOnHelp = 4;
// What shows help for a help command; the program's help window installs
// it. Returns the one it replaces.
using HelpHandler = std::function<void(std::int32_t command)>;
HelpHandler setHelpHandler(HelpHandler handler);

// Installs a dialog prompt and returns the one it replaces (an empty one
// restores the desktop's).
DialogPrompt setDialogPrompt(DialogPrompt prompt);
DialogAnswer desktopDialogPrompt(const DialogRequest& request);
// The filter of the dialog ("Text|*.txt|All|*.*") in Qt's form
// ("Text (*.txt);;All (*.*)"); several patterns of one entry are separated by ";".
std::string qtFilter(const std::string& filter);
// The desktop's file and font dialogs for a request, not yet shown (tests
// look at them): a file dialog starts in InitDir with the file name and the
// filter's entry chosen, its patterns matching names in either letter case,
// and with cdlOFNFileMustExist takes only an existing file; the font dialog
// offers only fixed-pitch fonts with cdlCFFixedPitchOnly.
std::unique_ptr<QFileDialog> makeFileDialog(const DialogRequest& request, QWidget* parent);
std::unique_ptr<QFontDialog> makeFontDialog(const DialogRequest& request, QWidget* parent);

class CommonDialog : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  std::string FileName, FileTitle, DialogTitle, Filter, DefaultExt, FontName;
  // The folder the file dialogs start in.
  std::string InitDir;
  int FilterIndex = 0;
  std::int32_t Flags = 0;
  float FontSize = 0;
  std::int32_t Color = 0;
  bool CancelError = false;
  // The printer dialogs: copies and orientation, read from the program's
  // printer when the dialog opens and given to it when the dialog is accepted.
  int Copies = 1, Orientation = 1;

  void ShowOpen() { show(DialogKind::Open); }
  void ShowSave() { show(DialogKind::Save); }
  void ShowColor() { show(DialogKind::Color); }
  void ShowFont() { show(DialogKind::Font); }
  void ShowPrinter() { show(DialogKind::Printer); }
  // The help command (cdlHelpContents, cdlHelpHelpOnHelp) for ShowHelp.
  std::int32_t HelpCommand = 0;
  // Shows help for HelpCommand through the installed help handler; nothing
  // happens without one.
  void ShowHelp();

 private:
  void show(DialogKind kind);
};

}  // namespace keld::app::controls
