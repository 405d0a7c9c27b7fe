/*
 * Holds the numbered messages of the program and shows them in message boxes. LoadMessageTexts
 * builds most texts from the program's name, prefix, folder and user INI name, so these have to be
 * set before it runs. The public Show functions all pass through showEntry, which rebuilds the
 * entries that depend on the current case or mode, turns the style into buttons and an icon, and
 * returns the box's answer. ReportInitProblems stands apart: it composes its own text from the
 * bits of giInitProblems.
 */
#include "app/util/language.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app {

// The index is the message number, 0 to 90. Numbers that get no text, such as 3, 5 and 6, stay
// empty strings, and showEntry would show an empty box for them. The entries for the current case
// are overwritten in place each time they are shown.
std::array<std::string, 91> gsMessages;

namespace {

// Line break inside the message texts. As this is a global string set up at program start,
// LoadMessageTexts must not be called from the initialiser of a global in another source file,
// where CR may not exist yet.
const std::string CR = "\r";
const std::string QUOTE = "\"";

// Compares without regard to case. The lengths are compared first, which keeps b[k] in range, and
// the characters go through unsigned char because tolower does not accept arbitrary negative
// values.
bool sameKey(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    unsigned char x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

// The server name of the program in the engines table; empty when the table
// has no entry for it, so that the fill goes on.
std::string engineServerName() {
  // The first entry whose engine key matches the program name decides; later ones are not looked
  // at.
  for (const auto& [engine, server] : gcolEngines)
    if (sameKey(engine, gsProgramName)) return server;
  return "";
}

std::string lowerCase(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Text of the entries that warn about a run started in another mode. The calculation mode counts
// from 1, so mode 3 takes gsCalcModeNames[2]. A mode outside 1 to 8 throws before any box is
// shown.
std::string modeRunText(const std::string& run) {
  std::string mode;
  if (giCalcMode >= 1 && giCalcMode <= 8)
    mode = gsCalcModeNames[static_cast<std::size_t>(giCalcMode - 1)];
  else
    throw std::out_of_range("calculation mode " + std::to_string(giCalcMode) + " outside 1 to 8");
  return "You have requested a " + run + " run but you are in " + QUOTE + mode + QUOTE + " mode." +
         CR + "Do you wish to continue?";
}

}  // namespace

std::string messageNumberText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string text = buffer;
  return value < 0 ? text : " " + text;
}

// Fills the fixed entries by number. The values are copied into the texts, so a later change of
// name, prefix or folder shows up only after another call. A second call overwrites what the first
// one set and leaves the other entries as they are.
void LoadMessageTexts() {
  // These are references to the globals, not copies; they save repeating the long names below.
  const std::string& name = gsProgramName;
  const std::string& prefix = gsProgPrefix;
  const std::string& folder = gsProgramFolder;
  // The program never had a title of its own for the places of entries 13,
  // 15, 33 and 34; the program key fills them.
  const std::string& title = gsProgramName;
  auto& m = gsMessages;
  m[0] = "Exit " + name + "?";
  // The prefix is joined to a letter to name the file type: with a prefix "AB" entry 1 speaks of
  // an "ABW" file and entry 2 also of an "ABI" file.
  m[1] = "This file is not a valid " + prefix + "W file.";
  m[2] = "This file is not a valid " + prefix + "I file" + CR + "Attempt to read as a " + prefix +
         "W file?";
  m[4] = "The current input file has been changed." + CR + "Do you want to save the changes?";
  m[7] = "Illegal Calculation Mode specified";
  // The folder is followed directly by a full stop, so the text reads best when gsProgramFolder
  // has no trailing separator.
  m[8] = "KAVRWIN.EXE is not in the directory " + folder + "." + CR + CR +
         "The Setting Plan will not run!" + CR + CR + "Do you wish to continue?";
  m[9] = "Graph requires at least two reference temperatures.";
  m[10] =
      "The file " + name + "DB.DAT appears corrupted." + CR + CR + name + " is unable to continue!";
  m[11] = "Updating User Databank - Please Wait.  Screen may blink!";
  m[12] = "WINPRIX.EXE is not in the directory " + folder + "." + CR + CR +
          "The Costing Package will not run!" + CR + CR + "Do you wish to continue?";
  m[13] = name + " has detected that " + title + CR + "is currently running." + CR + CR +
          "Do you wish to continue?";
  m[15] = "Windows is currently running in either" + CR + "standard or real mode." + CR +
          "In order to run the " + title + " program" + CR +
          "Windows must be running in 386 Enhanced Mode.";
  m[18] = "The systems resources are low." + CR + "You may want to shut down some" + CR +
          "other applications or forms" + CR + "before proceeding.";
  // The server name comes from the engines table, which therefore has to be filled before this
  // function runs. Without an entry the text simply has nothing in front of ".DLL".
  m[20] = "Cannot read Company Name from calculation engine." + CR + "Please check that " +
          engineServerName() + ".DLL is registered." + CR + CR + name + " is unable to continue!";
  m[21] = "The environment variable TEMP" + CR +
          "specifies a read-only or non-existent directory. " + CR + CR + name +
          " calculations will not run!" + CR + CR + "Do you wish to continue?";
  m[22] = "The User Databank directory" + CR + "specified is read only. " + CR +
          "Use the Preferences Menu to modify." + CR + CR + "Do you wish to continue?";
  // The file name is put together in lower case: the program name "ABC" gives "mabcwin.ini".
  m[23] = "The environment variable NORVWORK" + CR + "must be set to the working directory." + CR +
          "This directory must contain the m" + lowerCase(name) + "win.ini file." + CR + CR + name +
          " is unable to continue!";
  // The words "specified by the profile string HomeDir." in this entry and in 27, 28 and 55 are
  // searched for by showEntry, which puts a file fault's reason in their place. Rewording them
  // here alone would stop that replacement.
  m[25] = name + "DB.DAT is not in the directory" + CR +
          "specified by the profile string HomeDir." + CR + CR + name + " is unable to continue!";
  m[26] = name + " can only be launched by" + CR + "a file with an extension of " + prefix + "I.";
  m[27] = name + ".HLP is not in the directory" + CR + "specified by the profile string HomeDir." +
          CR + CR + "No Help will be available." + CR + CR + "Do you wish to continue?";
  m[28] = name + ".HLP is not in the directory" + CR + "specified by the profile string HomeDir." +
          CR + CR + "No Help is available!";
  m[29] = "User databank code number incorrect or" + CR + "databank file does not exist." + CR +
          "Set to first enumeration value." + CR + "Check your input data.";
  m[31] = "There are input files in the queue." + CR + "They will not be run if you Exit." + CR +
          CR + "Exit " + name + "?";
  m[32] = "It is recommended that you do not attempt to run any input files from this" + CR +
          "instance of " + name + " unless you are sure it is the only instance.";
  m[33] = "The current execution of " + title + " will" + CR + "be suspended if an output" + CR +
          "file is viewed." + CR + CR + "OK to Continue?";
  m[34] = "Databank file in use by " + title + "." + CR + "Databank files may not be updated.";
  m[35] = "Cannot open a file which is" + CR + "currently in execution.";
  // The number brings its own leading blank, so two blanks stand before the 10.
  m[36] = "Only " + messageNumberText(10) + " files allowed in the queue." + CR +
          "This file will not be run.";
  m[40] = "The grid for Mass Flux must be completly filled or all elements left blank if none "
          "specified.";
  m[41] = "The grid for Temperatures must be completly filled or all elements left blank if none "
          "specified.";
  m[42] = "The Simulator Interface File" + CR + "does not have and extension of .PSF." + CR + CR +
          "OK to Continue?";
  m[43] = "The selected Simulator Interface File" + CR + "contains illegal data." + CR +
          "The merged file may not be complete.";
  m[44] = "The specified directory does not exist.";
  m[45] =
      "The selected word processor cannot be found." + CR + "Check that the path/filename exists.";
  m[46] = "The TEMA input only supports direct input for stream data or NEL40 input for "
          "Components." +
          CR + "Use the Input menu to define the physical properties." + CR;
  m[47] = "The output results are from a previous run" + CR + "which may not be the results from" +
          CR + "the execution of current input file.";
  m[48] = "The graph control component is either" + CR + "missing or the incorrect version." + CR +
          "Displaying of any Graphics will Fail." + CR + CR + "Do you wish to Continue?";
  // The name of the user's INI file is taken at load time, so gsUserINI has to be set by then. The
  // sample section in this text uses kCrLf, while the line before it ends in CR.
  m[50] = "File DIPPR.SYN not found." + CR + "Check the DIPPR entry in " + gsUserINI + kCrLf +
          kCrLf + "[DIPPR]" + kCrLf + "DipprPath = X:\\PATH" + kCrLf + kCrLf +
          "where X: is the drive and PATH is the directory which contains the DIPPR databank "
          "files." +
          kCrLf + kCrLf + "e.g. DipprPath = C:\\NORV\\BATCH";
  m[51] = "File VOLMIR.DLL not found." + CR +
          "This file should have been installed in your Windows System Directory.";
  m[52] = "Files DIPPR.BIN and/or DIPPR.IDX not found." + CR +
          "Please ensure you have licensed the" + CR + "databank and installed it correctly." + CR +
          "Please contact NORV for more information.";
  // Like entries 8 and 12, this one names the program folder as it was when the texts were loaded.
  m[53] = "APIVB.TXT is not in the program directory " + folder + "." + CR + CR +
          "Unable to display the TEMA Input Sheet!";
  m[54] = "The selected tema sheet template cannot be found." + CR +
          "Check that the path/filename exists.";
  m[55] = "PPPDB.DAT is not in the directory" + CR + "specified by the profile string HomeDir." +
          CR + CR + name + " is unable to continue!";
  m[56] = "This calculation mode not yet available for " + name + ", previous mode set.";
  m[57] = "You have specified that there are components but none are needed." + CR + CR +
          "Set the number of Component to zero and Continue?";
  m[58] = "In one or more streams, there is an inconsistency between the number of components "
          "defined and the number for which compositions have been supplied. Ensure you have "
          "defined the components and compositions correctly." +
          CR + CR + "Do you wish to correct this now?";
  m[59] =
      "The file NORVRCH2.EXE needed to Find Files was not found." + CR +
      "This files should have been installed in the \\BATCH directory e.g. C:\\NORV\\COMMON32." +
      CR + "Please ensure this file exists and is registered.";
  m[60] = "The Interface file contains more that 20 streams and pressures, merge aborted.";
  m[61] = "Error loading Costing Package:" + CR + "INTOUT file not found";
  m[62] = "Error loading Costing Package:" + CR + "INTOUT file corrupted";
  m[63] = "Error loading Costing Package:" + CR + "MATTAB file not found";
  m[64] = "Error loading Costing Package:" + CR + "MATTAB file corrupted";
  m[65] = "Error loading Costing Package:" + CR + "CSTTAB file not found";
  m[66] = "Error loading Costing Package:" + CR + "CSTTAB file corrupted";
  m[67] = "The main application directory" + CR + "is read only. " + CR +
          "This may lead to problems creating databanks." + CR + CR + "Do you wish to continue?";
  m[68] = "Cannot save the Checking Case with same name as original Design file.";
  m[69] = "You have not specified which side of the exchanger is the hot side." + CR +
          "Please specify the hot side before entering the Tema Input sheet.";
  m[70] = "The system resources are getting very low." + CR + "Please close some forms.";
  m[71] = "Either or both of the Stream and Component user databanks (or their directories) are "
          "unavailable or read only." +
          CR + CR +
          "The program needs to create these files, or use existing versions, before it will run." +
          CR + CR +
          "Continue, then use File/Preferences to set a suitable new location, or point to "
          "existing files.";
  m[72] = "Component store databank (or its directory) is unavailable or read-only" + CR + CR +
          "Do you wish to continue?";
  m[77] = "Error: Invalid system date format - unstable program behaviour is likely." + CR + CR +
          "Update International Date settings (from Control Panel) to correct this.";
  m[78] = "Error: The loaded file is read-only." + CR + CR +
          "Please specify a different name to save it under.";
  m[79] = "Error: An error occurred in the course of saving the file." + CR + CR +
          "Some or all of the saved data may be invalid.";
  m[80] = "Error: An error has prevented the display of the requested data." + CR + CR +
          "This is probably the result of a file locking error; try closing down " + name +
          ", re-starting, and trying again.";
  m[81] = "Error: You are running a Design case, so cannot attempt mechanical analysis." + CR + CR +
          "You should run a Checking case before switching to mechanical analysis.";
  m[82] = "Error: " + name +
          " was unable to access the printer.  Please check it is connected properly, and is "
          "loaded with paper.";
  m[83] = "Error: An internal error occurred when attempting to print this document.";
  m[84] = "Error: Costing Package exited with an unknown return code";
  m[85] = "Error: Unable to load data definition file";
  m[86] = "Warning: One or more sets of property data have a mismatch between the number of "
          "points and the number of temperatures." +
          CR +
          "Property points may not be assigned to the correct temperature when the PSF file is "
          "imported." +
          CR + CR +
          "If you continue with the PSF import, you should review and amend the data shown in the "
          "property tables input." +
          CR + CR + "Do you want to continue with the import?";
  // The first part is assigned and the rest appended. The assignment matters: if this were an
  // append too, a second LoadMessageTexts would double the text. Entries 89 and 90 are built in
  // the same order.
  m[88] = "Mechanical mode unavailable - mechanical database needs to be installed";
  m[88] += " and pointed to under " + QUOTE + "Path to Materials Database" + QUOTE +
           " on the Files tab of File Preferences.";
  m[88] += "Also NORV_ASME.dll needs to be installed and registered on your machine.";
  m[89] = "Both thermal and mechanical modes have been disabled.";
  m[89] += "  To enable thermal mode, uncheck the box " + QUOTE + "Disable thermal mode" + QUOTE +
           " on the Mechanical tab of File Preferences;";
  m[89] += " to enable mechanical mode, make sure the materials database is installed";
  m[89] += " and pointed to under " + QUOTE + "Path to Materials Database" + QUOTE +
           " on the Files tab of File Preferences.";
  m[90] = "NORV_ASME.dll (in the QORT directory) is not registered.";
  m[90] += " This means that the mechanical calculations will not run.";
}

namespace {

// Declared ahead so that the public functions can stand before the body. The default for sReason
// is given here and must not be repeated at the definition, as C++ allows a default argument once
// in a scope.
std::int16_t showEntry(std::int16_t iNumber, std::int16_t iStyle, std::optional<double> vExtra,
                       const std::string& sFact, const std::string& sReason = "");

}  // namespace

// vExtra reaches the text of entry 87 alone; with any other number it has no effect.
std::int16_t ShowMessage(std::int16_t iNumber, std::int16_t iStyle, std::optional<double> vExtra) {
  return showEntry(iNumber, iStyle, vExtra, "");
}

// The fact becomes a last paragraph below the stored text. An empty fact adds nothing, so the box
// is then the same as that of ShowMessage.
std::int16_t ShowMessageWithFact(std::int16_t iNumber, std::int16_t iStyle,
                                 const std::string& sFact) {
  return showEntry(iNumber, iStyle, std::nullopt, sFact);
}

// The reason takes the place of the entry's opening, or stands before the whole text if the entry
// lacks the HomeDir sentence. An empty reason leaves the text as stored.
std::int16_t ShowFileFaultMessage(std::int16_t iNumber, std::int16_t iStyle,
                                  const std::string& sReason) {
  return showEntry(iNumber, iStyle, std::nullopt, "", sReason);
}

namespace {

std::int16_t showEntry(std::int16_t iNumber, std::int16_t iStyle, std::optional<double> vExtra,
                       const std::string& sFact, const std::string& sReason) {
  // The limits are those of gsMessages. The check comes before the array is touched, so a wrong
  // number throws instead of reading past the end.
  if (iNumber < 0 || iNumber > 90)
    throw std::out_of_range("message number " + std::to_string(iNumber) + " outside 0 to 90");
  auto& m = gsMessages;
  // These entries depend on the case file, the calculation mode or a number passed in, which
  // change after loading, so they are built anew for each showing. All other numbers are shown as
  // LoadMessageTexts left them.
  switch (iNumber) {
  case 37:
    m[37] = "File " + gsCaseFile + " already in queue." + CR +
            "Two files with the same name can not be in the queue.";
    break;
  case 38:
    m[38] = "File " + gsCaseFile + " contains Fatal errors!" + CR + "Correct errors.  Run aborted.";
    break;
  // If the mode is out of range, modeRunText throws before the assignment and the entry keeps its
  // earlier text.
  case 73: m[73] = modeRunText("PLEX"); break;
  case 74: m[74] = modeRunText("VRAN"); break;
  case 75: m[75] = modeRunText("VRIK"); break;
  case 76: m[76] = modeRunText("VRTO"); break;
  case 87:
    // A call without vExtra reads as 0 tubes; with 120 the text says that the design case assumed
    // 120 tubes.
    m[87] = "The design case assumed " + messageNumberText(vExtra.value_or(0)) +
            " tubes.  The Checking case will recalculate the number of tubes possible in the "
            "specified size of shell.";
    break;
  default: break;
  }
  int flags;
  // The style is looked up as a whole number, not taken apart into bits: 4 gives Yes and No with a
  // question mark, but a sum such as 4 + 48 = 52 matches no case.
  switch (iStyle) {
  case 0: flags = platform::kMbOk | platform::kMbIconInformation; break;
  case 1: flags = platform::kMbOkCancel; break;
  case 3: flags = platform::kMbYesNoCancel | platform::kMbIconQuestion; break;
  case 4: flags = platform::kMbYesNo | platform::kMbIconQuestion; break;
  case 16: flags = platform::kMbOk | platform::kMbIconStop; break;
  case 48: flags = platform::kMbOk | platform::kMbIconExclamation; break;
  // An unknown style shows no box and returns 0, so a caller that tests for a certain button sees
  // none pressed.
  default: return 0;
  }
  // Style 16 alone is titled an error; the others, information and questions included, are titled
  // as warnings. The number ends the title, so entry 28 can be recognised there whatever its text
  // says.
  std::string title = gsProgramName + (iStyle == 16 ? " Error Message " : " Warning Message ") +
                      messageNumberText(iNumber);
  // Works on a copy, so that a reason or a fact added below does not stay in gsMessages for the
  // next showing.
  std::string text = m[static_cast<std::size_t>(iNumber)];
  if (!sReason.empty()) {
    // The sentence that places the file ends at "HomeDir."; the reason takes
    // its place.
    const std::string placed = "specified by the profile string HomeDir.";
    const std::size_t end = text.find(placed);
    // Everything up to the end of the sentence gives way to the reason, the part naming the file
    // included, and the remainder stays. Entry 28 with the reason "R" becomes "R", an empty line
    // and "No Help is available!".
    text = end == std::string::npos ? sReason + CR + CR + text
                                    : sReason + text.substr(end + placed.size());
  }
  // Added after the reason has been worked in, so the fact is the last paragraph in either case.
  if (!sFact.empty()) text += CR + CR + sFact;
  return static_cast<std::int16_t>(platform::messageBox(text, title, flags));
}

}  // namespace

// Shows one box that lists the problems recorded in giInitProblems. It does not test for zero:
// without a known bit the box still appears, with its heading and closing line and no problem
// between them, so the decision to call it lies with the caller.
void ReportInitProblems() {
  std::string text = "The calculation cannot be performed, as the following error(s) occurred at "
                     "initialisation:" +
                     CR + CR;
  struct Line {
    std::int16_t flag;
    std::string text;
  };
  // Each flag is one bit, so problems can be combined: a value of 9 = 1 + 8 lists the temporary
  // directory and the program's databank. Bits 2 and 4 have no line here and are passed over. The
  // table's order is the order in the box.
  const Line lines[] = {
      {1, "       - The Temporary directory (" + gsTempFolder + ") is read-only"},
      {8, "       - " + gsProgramName + "DB.DAT databank not found"},
      {16, "       - PPPDB.DAT databank not found"},
      {32, "       - Stream store databank (or its directory) is unavailable or read-only"},
      {64, "       - Component store databank (or its directory) is unavailable or read-only"},
  };
  for (const Line& l : lines)
    if (giInitProblems & l.flag) text += l.text + CR;
  // Each listed line already ends in CR, so this further one leaves an empty line before the
  // closing advice.
  text += CR + "Fix the error(s), then restart " + gsProgramName;
  platform::messageBox(text, "Initialisation Problems Prevent Calculation",
                       platform::kMbOk | platform::kMbIconStop);
}

}  // namespace keld::app
