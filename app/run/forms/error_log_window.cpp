#include "app/run/forms/error_log_window.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QMdiSubWindow>
#include <QPalette>
#include <QResizeEvent>
#include <algorithm>
#include <stdexcept>

#include "app/controls/screen.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/ui.h"

namespace keld::app::runforms {

namespace {
constexpr int kMargin = 50;
constexpr int kDesignWidth = 9000, kDesignHeight = 4500;  // twips
// The most the plain text box takes: it holds several times a text's size.
constexpr std::int64_t kTextBoxBytes = 64LL * 1024 * 1024;
}  // namespace

ErrorLog::ErrorLog() : designPalette_(palette()), designFill_(autoFillBackground()) {
  setObjectName("ErrorLog");
}

void ErrorLog::Form_Load() {
  m_bSizing = true;
  title_label = new controls::Label(this);
  title_label->setObjectName("title_label");
  title_label->setFrameStyle(QFrame::Box | QFrame::Plain);
  title_label->Move(kMargin, kMargin, 5000, 285);
  BigMemo1 = new controls::BigMemo(this);
  BigMemo1->setObjectName("BigMemo1");
  Text1 = new controls::MultiLineTextBox(this);
  Text1->setObjectName("Text1");
  Text1->Locked(true);
  QPalette p = Text1->palette();
  p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
  Text1->setPalette(p);
  Text1->Move(kMargin, 385, 5000, 2000);
  BigMemo1->Move(kMargin, 385, 5000, 2000);

  // The window's design size; the run places it after a run.
  Width(kDesignWidth);
  Height(kDesignHeight);
  Caption(kErrorLogCaption);
  title_label->Caption("Errors and Warnings Running " + gsProgramName);
  title_label->adjustSize();
  const std::string file = gsCaseStem + gsErrorExt;
  bool loaded = true;
  try {
    BigMemo1->LoadFromFile(file);
  } catch (const std::exception&) {
    loaded = false;
  }
  if (loaded) {
    Text1->Visible(false);
    BigMemo1->Visible(true);
    BigMemo1->FontName(gsViewerFontName);
    BigMemo1->FontSize(gsViewerFontSize);
    try {
      BigMemo1->LoadFromFile(file);
    } catch (const std::exception&) {
      // The first load showed it.
    }
  } else {
    Text1->Visible(true);
    BigMemo1->Visible(false);
    if (!readIntoTextBox(file))
      platform::messageBox("Error opening error log (" + file + ")", gsProgramName,
                           platform::kMbOk);
  }
  title_label->Visible(true);
  mhSizeLim = controls::makeSizeLimitHook(
      this, [this](std::int32_t msg, std::intptr_t) { mhSizeLim_Message(msg); }, false);
  if (subWindow()) subWindow()->installEventFilter(this);
  m_bSizing = false;
  Form_Resize();
}

void ErrorLog::Form_Unload(int& Cancel) {
  (void)Cancel;
  // The hook is no control of the form: it goes with the load that made it.
  if (mhSizeLim) mhSizeLim->deleteLater();
  mhSizeLim = nullptr;
  m_bSizing = false;
  if (subWindow()) subWindow()->removeEventFilter(this);
  // The colour the run set lasts until the window unloads.
  setPalette(designPalette_);
  setAutoFillBackground(designFill_);
}

bool ErrorLog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == subWindow() && event->type() == QEvent::WindowStateChange) {
    // After the state has changed: the sub-window has its restored size.
    QMetaObject::invokeMethod(this, [this] { Form_Resize(); }, Qt::QueuedConnection);
  }
  return controls::Form::eventFilter(watched, event);
}

bool ErrorLog::readIntoTextBox(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return false;
  // Line by line in pieces of at most a chunk, each line then ended by
  // CR LF (counted against the memo's limit as the file's bytes are), until
  // the end of the file or the limit. The line ends are made the box's own
  // ("\n"; a lone CR is a line break too) as the pieces come, so that a large
  // file is converted once, while it is read.
  constexpr std::int64_t kChunk = 1 << 16;
  const std::int64_t limit = std::min(controls::BigMemo::maxFileBytes(), kTextBoxBytes);
  QByteArray text, buffer(kChunk + 1, '\0');
  std::int64_t counted = 0;  // the bytes of the CR LF form
  bool whole = true, inLine = false, heldCr = false;
  while (true) {
    const std::int64_t room = limit - counted;
    if (room <= 0) {
      whole = f.atEnd();
      break;
    }
    const qint64 n = f.readLine(buffer.data(), std::min(room, kChunk) + 1);
    QByteArray piece = n > 0 ? buffer.left(n) : QByteArray();
    // A CR that ended the last piece of a long line: the line break of a
    // CR LF when this piece starts with the LF, else one of its own.
    if (heldCr) {
      heldCr = false;
      if (piece.startsWith('\n')) {
        piece.remove(0, 1);
        text += '\n';
        counted += 2;
        inLine = false;
        if (piece.isEmpty()) continue;
      } else {
        text += '\n';
        counted += 1;
      }
    }
    if (piece.isEmpty()) {
      whole = f.error() == QFileDevice::NoError && f.atEnd();
      if (inLine) text += '\n';
      break;
    }
    // What follows a NUL byte is no text.
    if (const auto nul = piece.indexOf('\0'); nul >= 0) {
      text += piece.left(nul);
      whole = false;
      break;
    }
    inLine = !piece.endsWith('\n');
    if (!inLine) {
      while (piece.endsWith('\n') || piece.endsWith('\r'))
        piece.chop(1);
      counted += piece.size() + 2;
      piece.replace('\r', '\n');
      text += piece;
      text += '\n';
      continue;
    }
    if (piece.endsWith('\r')) {
      piece.chop(1);
      heldCr = true;
    }
    counted += piece.size();
    piece.replace('\r', '\n');
    text += piece;
  }
  Text1->setPlainText(controls::textOfBytes(text));
  return whole;
}

void ErrorLog::Form_Resize() {
  if (!Loaded() || m_bSizing || WindowState() == controls::vbMinimized || !Text1) return;
  const int innerWidth = controls::Screen::toTwipsX(width());
  const int innerHeight = controls::Screen::toTwipsY(height());
  const int titleBottom = title_label->Top() + title_label->Height();
  Text1->Left(kMargin);
  Text1->Top(titleBottom + kMargin);
  Text1->Width(innerWidth - 2 * kMargin);
  const int h = innerHeight - (titleBottom + 2 * kMargin);
  if (h > 0) Text1->Height(h);
  BigMemo1->Move(Text1->Left(), Text1->Top(), Text1->Width(), Text1->Height());
  title_label->Left(Text1->Left());
}

void ErrorLog::mhSizeLim_Message(std::int32_t msg) {
  if (msg == controls::WM_ENTERSIZEMOVE) {  // 561
    m_bSizing = true;
  } else if (msg == controls::WM_EXITSIZEMOVE) {  // 562
    m_bSizing = false;
    Form_Resize();
  }
}

void ErrorLog::resizeEvent(QResizeEvent* event) {
  controls::Form::resizeEvent(event);
  Form_Resize();
}

}  // namespace keld::app::runforms
