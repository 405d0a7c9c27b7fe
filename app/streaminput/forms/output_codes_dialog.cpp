#include "app/streaminput/forms/output_codes_dialog.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/controls/screen.h"
#include "app/streaminput/stream_property_grid.h"
#include "app/util/forms/help.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app::streamforms {

namespace {

constexpr const char* kBoxCaptions[5] = {"Input data", "Calculated stream properties",
                                         "Calculated compositions", "Component data",
                                         "Output to Databank"};
constexpr const char* kBoxNames[5] = {"SSCheck1", "SSCheck2", "SSCheck3", "SSCheck4",
                                      "cbOutputToDB"};

int px(int twips) { return controls::Screen::toPixelsX(twips); }
int py(int twips) { return controls::Screen::toPixelsY(twips); }

}  // namespace

fPPPoutput::fPPPoutput(QWidget* parent) : QDialog(parent) {
  setObjectName("fPPPoutput");
  setWindowTitle("Properties Output Options");
  std::array<controls::CheckBox**, 5> members = {&SSCheck1, &SSCheck2, &SSCheck3, &SSCheck4,
                                                 &cbOutputToDB};
  for (int i = 0; i < 5; ++i) {
    auto* box = new controls::CheckBox(kBoxCaptions[i], this);
    box->setObjectName(kBoxNames[i]);
    box->Move(360, 240 + 420 * i, 3600, 300);
    connect(box, &controls::CheckBox::Click, this, [this] {
      if (!m_bLoading) gbPropertyDataChanged = true;
    });
    connect(box, &controls::CheckBox::KeyDown, this, [this](int& key, int&) {
      if (key == 112) forms::sb_ShowHelp(m_lHelpIndex);
    });
    *members[static_cast<std::size_t>(i)] = box;
  }
  Com_OK = new controls::CommandButton("&OK", this);
  Com_OK->setObjectName("Com_OK");
  Com_OK->Move(480, 2460, 1575, 375);
  Com_OK->Default(true);
  Com_Cancel = new controls::CommandButton("&Cancel", this);
  Com_Cancel->setObjectName("Com_Cancel");
  Com_Cancel->Move(2265, 2460, 1575, 375);
  Com_Cancel->Cancel(true);
  connect(Com_OK, &controls::CommandButton::Click, this, [this] {
    m_bCancelled = false;
    accept();
  });
  connect(Com_Cancel, &controls::CommandButton::Click, this, [this] {
    m_bCancelled = true;
    reject();
  });
  setFixedSize(px(4320), py(3075));
  // Centred on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->geometry();
    move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
  }
  m_bCancelled = false;
  m_bLoading = true;
  sb_GetTheOutPutCodes();
  m_bLoading = false;
}

void fPPPoutput::sb_GetTheOutPutCodes() {
  codes_ = app::sb_GetTheOutPutCodes();
  m_lHelpIndex = codes_.helpIndex;
  const auto b = boxes();
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i]->Value(codes_.on[i] ? 1 : 0);
}

OutputCodes fPPPoutput::shown() const {
  OutputCodes codes = codes_;
  const auto b = boxes();
  for (std::size_t i = 0; i < b.size(); ++i)
    codes.on[i] = b[i]->Value() != 0;
  return codes;
}

void fPPPoutput::sb_PutTheOutPutCodes() { app::sb_PutTheOutPutCodes(shown()); }

void fPPPoutput::done(int result) {
  // Every way out (OK, Cancel, the close box, Escape) closes through here once.
  if (!closed_) {
    closed_ = true;
    sb_CloseOutputCodes(m_bCancelled, shown());
  }
  QDialog::done(result);
}

void showPropertyOutputCodes(QWidget* parent) {
  if (const std::optional<std::string> refused = fn_sCurrentStreamRefused()) {
    platform::messageBox(*refused, gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  fPPPoutput dialog(parent);
  dialog.exec();
}

}  // namespace keld::app::streamforms
