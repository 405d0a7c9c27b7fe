/*
 * Shows a "Please wait" window with an information icon and one line of text, and fits its width
 * to each message that SetMessage puts in.
 */
#include "app/forms/frm_msg.h"

#include <QStyle>

#include "app/controls/control_helpers.h"
#include "app/controls/screen.h"

namespace keld::app::forms {

using controls::Screen;

frmMsg::frmMsg(QWidget* parent) : Form(parent) {
  setObjectName("frmMsg");
  setWindowFlag(Qt::Dialog, true);
  Caption("Please wait");
  Image1 = new controls::Label(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  Image1->setGeometry(8, 8, 32, 32);
  lblMessage = new controls::Label(this);
  lblMessage->setObjectName("lblMessage");
  lblMessage->Caption("No Message supplied - please wait");
  lblMessage->setGeometry(52, 16, 400, 20);
  resize(lblMessage->x() + lblMessage->width() + 16, 48);
}

void frmMsg::SetMessage(const std::string& text) {
  lblMessage->Caption(text);
  const int textPixels = controls::mlStringLenInControl(*this, text);
  lblMessage->resize(textPixels + 4, lblMessage->height());
  // Width takes twips, so the pixel measures are converted. At 15 twips a pixel, 240 is the
  // constructor's right margin of 16: a text of 200 pixels gives 52 + 200 + 16 = 268.
  Width(Screen::toTwipsX(lblMessage->x()) + Screen::toTwipsX(textPixels) + 240);
}

}  // namespace keld::app::forms
