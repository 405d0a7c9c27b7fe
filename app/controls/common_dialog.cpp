/*
 * Carries a common dialog from its request to its answer. CommonDialog::show copies the members
 * into a request, passes it to the installed prompt or, without one, to desktopDialogPrompt, and
 * writes an accepted answer back into the members. The desktop prompt builds Qt dialogs and
 * translates filters, colours and indexes both ways. The installed prompt and the help handler are
 * program-wide, and each setter returns the one it replaces so that a caller can restore it.
 */
#include "app/controls/common_dialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "app/controls/printer.h"

namespace keld::app::controls {

namespace {

// Empty until one is set; show then falls back to the desktop dialogs.
DialogPrompt& installedPrompt() {
  static DialogPrompt prompt;
  return prompt;
}

// On these Qt platforms nobody could answer a modal dialog, and exec would wait without end.
bool withoutDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform == "offscreen" || platform == "minimal";
}

// Empty parts are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty part. This
// keeps names and patterns in step when the parts are read in pairs.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::string fileTitle(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

DialogPrompt setDialogPrompt(DialogPrompt prompt) {
  return std::exchange(installedPrompt(), std::move(prompt));
}

// "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)". A last name without a
// pattern is dropped.
std::string qtFilter(const std::string& filter) {
  if (filter.empty()) return "";
  const std::vector<std::string> parts = split(filter, '|');
  std::string result;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns = parts[i + 1];
    for (char& c : patterns)
      if (c == ';') c = ' ';
    if (!result.empty()) result += ";;";
    result += parts[i] + " (" + patterns + ")";
  }
  return result;
}

std::unique_ptr<QFileDialog> makeFileDialog(const DialogRequest& r, QWidget* parent) {
  auto dialog = std::make_unique<QFileDialog>(parent, QString::fromStdString(r.DialogTitle));
  // The program's own dialog, whose name filters follow the model's case
  // setting: patterns match names in either letter case.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
  const bool open = r.kind == DialogKind::Open;
  dialog->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog->setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  const QStringList filters = QString::fromStdString(qtFilter(r.Filter)).split(";;", Qt::SkipEmptyParts);
  if (!filters.isEmpty()) {
    dialog->setNameFilters(filters);
    // FilterIndex counts from 1; a value outside the list leaves the dialog's own choice.
    if (r.FilterIndex >= 1 && r.FilterIndex <= filters.size())
      dialog->selectNameFilter(filters[r.FilterIndex - 1]);
  }
  if (!r.InitDir.empty()) dialog->setDirectory(QString::fromStdString(r.InitDir));
  if (!r.FileName.empty()) dialog->selectFile(QString::fromStdString(r.FileName));
  return dialog;
}

std::unique_ptr<QFontDialog> makeFontDialog(const DialogRequest& r, QWidget* parent) {
  QFont initial(QString::fromStdString(r.FontName));
  // A size of 0 or less keeps the default, since Qt takes only positive point sizes.
  if (r.FontSize > 0) initial.setPointSizeF(r.FontSize);
  auto dialog = std::make_unique<QFontDialog>(initial, parent);
  if (!r.DialogTitle.empty()) dialog->setWindowTitle(QString::fromStdString(r.DialogTitle));
  dialog->setOption(QFontDialog::MonospacedFonts, (r.Flags & cdlCFFixedPitchOnly) != 0);
  return dialog;
}

DialogAnswer desktopDialogPrompt(const DialogRequest& r) {
  DialogAnswer answer;
  // The untouched answer is what a cancelled dialog gives too, so the caller needs no separate
  // case.
  if (withoutDisplay()) return answer;
  QWidget* parent = QApplication::activeWindow();
  const QString title = QString::fromStdString(r.DialogTitle);
  switch (r.kind) {
  case DialogKind::Open:
  case DialogKind::Save: {
    auto dialog = makeFileDialog(r, parent);
    for (;;) {
      if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return answer;
      const QString name = dialog->selectedFiles().front();
      // A file that must exist is asked for again until one does.
      if ((r.Flags & cdlOFNFileMustExist) && !QFileInfo(name).isFile()) continue;
      answer.accepted = true;
      answer.FileName = name.toStdString();
      // Without a matching filter indexOf gives -1, so the answer holds 0 and show keeps its old
      // FilterIndex.
      answer.FilterIndex = static_cast<int>(dialog->nameFilters().indexOf(dialog->selectedNameFilter())) + 1;
      return answer;
    }
  }
  case DialogKind::Font: {
    auto dialog = makeFontDialog(r, parent);
    if (dialog->exec() != QDialog::Accepted) return answer;
    const QFont font = dialog->selectedFont();
    answer.accepted = true;
    answer.FontName = font.family().toStdString();
    answer.FontSize = static_cast<float>(font.pointSizeF());
    return answer;
  }
  case DialogKind::Color: {
    // The colour number holds red in its lowest byte, then green, then blue: 0x0000FF is red and
    // 0xFF0000 is blue. The answer is packed in the same order.
    const QColor initial(r.Color & 0xFF, (r.Color >> 8) & 0xFF, (r.Color >> 16) & 0xFF);
    const QColor color = QColorDialog::getColor(initial, parent, title);
    // A cancelled colour dialog returns an invalid colour.
    if (!color.isValid()) return answer;
    answer.accepted = true;
    answer.Color = color.red() | (color.green() << 8) | (color.blue() << 16);
    return answer;
  }
  case DialogKind::Printer: {
    // The dialogs work on the program's printer itself.
    QPrinter& printer = Printer::current().qprinter();
    std::unique_ptr<QDialog> dialog;
    // The flag chooses between page setup and the print dialog; both change the printer directly,
    // so the answer is read back from it.
    if (r.Flags & cdlPDPrintSetup)
      dialog = std::make_unique<QPageSetupDialog>(&printer, parent);
    else
      dialog = std::make_unique<QPrintDialog>(&printer, parent);
    if (!title.isEmpty()) dialog->setWindowTitle(title);
    if (dialog->exec() != QDialog::Accepted) return answer;
    answer.accepted = true;
    answer.Copies = printer.copyCount();
    answer.Orientation = Printer::current().Orientation();
    return answer;
  }
  }
  return answer;
}

namespace {
HelpHandler& installedHelp() {
  static HelpHandler handler;
  return handler;
}
}  // namespace

HelpHandler setHelpHandler(HelpHandler handler) {
  HelpHandler old = std::move(installedHelp());
  installedHelp() = std::move(handler);
  return old;
}

void CommonDialog::ShowHelp() {
  // Without a handler a call for help does nothing.
  if (installedHelp()) installedHelp()(HelpCommand);
}

void CommonDialog::show(DialogKind kind) {
  DialogRequest request;
  request.kind = kind;
  request.DialogTitle = DialogTitle;
  request.FileName = FileName;
  request.Filter = Filter;
  request.DefaultExt = DefaultExt;
  request.FontName = FontName;
  request.InitDir = InitDir;
  request.FilterIndex = FilterIndex;
  request.Flags = Flags;
  request.FontSize = FontSize;
  request.Color = Color;
  // The printer's present settings replace the members before the request is made, so these two
  // change even when the dialog is then cancelled.
  if (kind == DialogKind::Printer) {
    Copies = Printer::current().qprinter().copyCount();
    Orientation = Printer::current().Orientation();
  }
  request.Copies = Copies;
  request.Orientation = Orientation;
  const DialogPrompt& prompt = installedPrompt();
  const DialogAnswer answer = prompt ? prompt(request) : desktopDialogPrompt(request);
  // Cancelling either throws cdlCancel or returns quietly, as CancelError says; no answer is
  // copied in either case.
  if (!answer.accepted) {
    if (CancelError) throw CommonDialogError(cdlCancel);
    return;
  }
  switch (kind) {
  case DialogKind::Open:
  case DialogKind::Save: {
    FileName = answer.FileName;
    // A saved name without an extension gets the default one.
    if (kind == DialogKind::Save && !DefaultExt.empty() && !FileName.empty() &&
        std::filesystem::path(FileName).extension().empty())
      FileName += (DefaultExt.front() == '.' ? "" : ".") + DefaultExt;
    // The title is taken after the extension is added, so that it includes it.
    FileTitle = fileTitle(FileName);
    if (answer.FilterIndex > 0) FilterIndex = answer.FilterIndex;
    break;
  }
  case DialogKind::Font:
    FontName = answer.FontName;
    FontSize = answer.FontSize;
    break;
  case DialogKind::Color: Color = answer.Color; break;
  case DialogKind::Printer:
    // Fewer than one copy becomes 1, and an orientation other than landscape becomes portrait.
    Copies = std::max(1, answer.Copies);
    Orientation = answer.Orientation == vbPRORLandscape ? vbPRORLandscape : vbPRORPortrait;
    // An installed prompt only returns an answer, so the values have to be written to the printer
    // here.
    Printer::current().qprinter().setCopyCount(Copies);
    Printer::current().Orientation(Orientation);
    break;
  }
}

}  // namespace keld::app::controls
