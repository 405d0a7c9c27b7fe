#include "app/util/forms/frm_msg.h"

#include <QStyle>
#include <algorithm>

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
  fitHeightToFont();
  resize(lblMessage->x() + lblMessage->width() + 16, height());
}

// The message's line and the window's height follow the font, so that a
// larger font cuts no letter: the line its text's height, centred on the
// picture, and the window the taller of the two with its margin.
void frmMsg::fitHeightToFont() {
  const int line = lblMessage->sizeHint().height();
  const int middle = Image1->y() + Image1->height() / 2;
  lblMessage->setGeometry(lblMessage->x(), std::max(0, middle - line / 2), lblMessage->width(),
                          line);
  resize(width(), std::max(Image1->geometry().bottom(), lblMessage->geometry().bottom()) + 9);
}

void frmMsg::SetMessage(const std::string& text) {
  lblMessage->Caption(text);
  fitHeightToFont();
  const int textPixels = controls::mlStringLenInControl(*this, text);
  lblMessage->resize(textPixels + 4, lblMessage->height());
  Width(Screen::toTwipsX(lblMessage->x()) + Screen::toTwipsX(textPixels) + 240);
}

}  // namespace keld::app::forms
