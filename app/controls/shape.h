#pragma once
// A rectangle filled in one colour with a one-pixel border of another, placed
// in twips like every control; colours are 0xBBGGRR. It takes no input: the
// mouse passes through to what lies beneath.

#include <QWidget>
#include <cstdint>

#include "app/controls/control_base.h"

namespace keld::app::controls {

class Shape : public Control<QWidget> {
  Q_OBJECT
 public:
  explicit Shape(QWidget* parent = nullptr);

  std::uint32_t FillColor() const { return fill_; }
  void FillColor(std::uint32_t colour);
  std::uint32_t BorderColor() const { return border_; }
  void BorderColor(std::uint32_t colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::uint32_t fill_ = 0xFFFFFF;
  std::uint32_t border_ = 0x000000;
};

// The colour of 0xBBGGRR.
QColor colourOf(std::uint32_t bgr);
// The system's button-face colour as 0xBBGGRR.
std::uint32_t buttonFaceColour();
// The contrast ratio of two colours, 1 to 21, from their relative
// luminances ((L1 + 0.05) / (L2 + 0.05), the lighter over the darker).
double contrastRatio(const QColor& a, const QColor& b);
// The text colour, of its hue, darkened (on a light background) or lightened
// (on a dark one) until it stands out from the background by 4.5 to 1.
QColor readableOn(const QColor& text, const QColor& background);

}  // namespace keld::app::controls
