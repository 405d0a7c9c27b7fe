#pragma once
// The About box and the acknowledgements window, both shown modally from the
// Help menu.

#include <QPlainTextEdit>
#include <string>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/shell/dialog_texts.h"

class QFrame;

namespace keld::app::shellforms {

// The identifier of the technical-support component, which nothing here
// registers.
inline constexpr const char* kTechSupportComponent = "KELD.TechSupport";
inline constexpr const char* kNoTechSupportText =
    "Technical support is not available here.";

class AboutForm : public controls::Form {
  Q_OBJECT
 public:
  explicit AboutForm(QWidget* parent = nullptr);

  // The version the load shows; the program's own unless a test sets them.
  int major, minor, revision;
  std::string comment;

  controls::Label* ProgName;
  controls::Label* lblDescription;
  controls::Label* lblVersion;
  controls::Label* lblBRAKE;
  controls::Label* lblBeta;
  controls::Label* lblPreRelease;
  controls::Label* lblVelra;
  controls::PictureBox* NORVImage;
  controls::PictureBox* PROGImage;
  controls::PictureBox* Image1;
  controls::PictureBox* Image2;
  QPlainTextEdit* Text1;
  controls::Label* Label3;
  controls::CommandButton* cmdSupport;
  controls::CommandButton* Command1;

  void Command1_Click();
  void cmdSupport_Click();
  void Label3_Click();
  // x and y in twips of the logo.
  void NORVImage_MouseMove(int button, int shift, float x, float y);
  void NORVImage_MouseDown(int button, int shift, float x, float y);
  void Form_Paint() {}
  // Opens the document or address on the desktop: 33 when the desktop took
  // it, 31 when not.
  static std::int32_t StartDoc(const std::string& document);
  // The address Label3 opens: the help file's file address.
  std::string webAddress() const;

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CreditsHint hint_;
};

class frmAcknowledgements : public controls::Form {
  Q_OBJECT
 public:
  explicit frmAcknowledgements(QWidget* parent = nullptr);

  int major, minor, revision;

  controls::Label* lblTitle;
  controls::Label* lblVersion;
  controls::Label* lblDescription;
  QPlainTextEdit* txtAcknowledgement;
  controls::CommandButton* cmdOK;
  QFrame* Line1;

  void cmdOK_Click() { Unload(); }

 protected:
  void Form_Load() override;
};

// The XML parser's licence notice the window shows.
std::string xercesLicenceText();

}  // namespace keld::app::shellforms
