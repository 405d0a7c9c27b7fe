/*
 * Keeps 91 message texts in one process-wide array and shows them in modal boxes. LoadMessageTexts
 * has to run before ShowMessage, which reads the array as it stands: before that, or for a number
 * that is given no text, the box opens with an empty body. The caller's style picks the buttons
 * and icon, and also the wording of the title.
 */
#include "datamodel/model/messages.h"

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::datamodel {

std::array<std::string, 91> gsMessages;

void LoadMessageTexts() {
  const std::string cr = "\r";
  // Blanking every entry first makes a repeated load give the same catalogue, whatever the array
  // held before.
  gsMessages.fill("");
  gsMessages[7] = "Illegal Calculation Mode specified";
  gsMessages[29] = "User databank code number incorrect or" + cr + "databank file does not exist." +
                   cr + "Set to first enumeration value." + cr + "Check your input data.";
  // The library leaves the program's word between the two halves empty.
  gsMessages[56] = "This calculation mode not yet available for , previous mode set.";
  gsMessages[57] = "You have specified that there are components but none are needed." + cr + cr +
                   "Set the number of Component to zero and Continue?";
  gsMessages[58] =
      "In one or more streams, there is an inconsistency between the number of components "
      "defined and the number for which compositions have been supplied. Ensure you have "
      "defined the components and compositions correctly." +
      cr + cr + "Do you wish to correct this now?";
  gsMessages[77] = "Error: Invalid system date format - unstable program behaviour is likely." +
                   cr + cr +
                   "Update International Date settings (from Control Panel) to correct this.";
  gsMessages[79] = "Error: An error occurred in the course of saving the file." + cr + cr +
                   "Some or all of the saved data may be invalid.";
}

std::int16_t ShowMessage(std::int16_t number, std::int16_t style) {
  // Tested ahead of the style, so a bad number raises even with a style that shows no box. The
  // array's [] below does no range check of its own.
  if (number < 0 || number > 90)
    raise(ErrorKind::OutOfRange, "message number " + std::to_string(number) + " outside 0 to 90");
  int flags;
  switch (style) {
  case 0: flags = platform::kMbOk | platform::kMbIconInformation; break;
  case 1: flags = platform::kMbOkCancel; break;
  case 3: flags = platform::kMbYesNoCancel | platform::kMbIconQuestion; break;
  case 4: flags = platform::kMbYesNo | platform::kMbIconQuestion; break;
  case 16: flags = platform::kMbOk | platform::kMbIconStop; break;
  case 48: flags = platform::kMbOk | platform::kMbIconExclamation; break;
  default: return 0;
  }
  // Only style 16 is titled as an error; even the question styles say warning. signedNumberText
  // puts a blank before a non-negative number, so number 7 with style 48 gives " Warning Message
  // 7", with two blanks before the digit.
  std::string title =
      (style == 16 ? " Error Message " : " Warning Message ") + signedNumberText(number);
  return static_cast<std::int16_t>(platform::messageBox(gsMessages[number], title, flags));
}

}  // namespace keld::datamodel
