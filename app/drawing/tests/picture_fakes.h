#pragma once
// A device context that logs what is played and printed on it, and a
// picture box's scale without a window, for the picture operations' and the
// setting plan's tests.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/drawing/norv_draw.h"

namespace keld::app::drawing::picture_fakes {

class LogDevice : public PictureDevice {
 public:
  // A page of 10 by 10 inches at 100 pixels per inch by default.
  std::map<int, int> caps{{4, 254}, {6, 254}, {8, 1000}, {10, 1000}, {88, 100}, {90, 100}};
  std::vector<std::string> log;
  bool playFails = false;
  int failEscape = 0;  // an escape that answers negatively

  int GetDeviceCaps(int index) override { return caps[index]; }
  int Escape(int code, const std::string& input, DxfPoint* out) override {
    if (code == failEscape) return -1;
    if (code == 10) log.push_back("StartDoc " + input);
    if (code == 11) log.push_back("EndDoc");
    if (out) *out = {caps[8], caps[10]};
    return 1;
  }
  int StartPage() override {
    log.push_back("StartPage");
    return 1;
  }
  int EndPage() override {
    log.push_back("EndPage");
    return 1;
  }
  int AbortDoc() override {
    log.push_back("AbortDoc");
    return 1;
  }
  int DeleteDC() override {
    log.push_back("DeleteDC");
    return 1;
  }

 protected:
  bool play(const RecordedPicture& picture, int vx, int vy, int vw, int vh) override {
    log.push_back("Play " + std::to_string(vx) + " " + std::to_string(vy) + " " + std::to_string(vw) +
                  " " + std::to_string(vh) + " of " + std::to_string(picture.records.size()));
    last = picture;
    return !playFails;
  }

 public:
  RecordedPicture last;
};

// A box of the given size in twips; scale modes 0 (user), 1 twips,
// 3 pixels (15 twips), 5 inches and 6 millimetres.
class FakeBox : public PictureTarget {
 public:
  FakeBox(float widthTwips, float heightTwips) : w_(widthTwips), h_(heightTwips) {}
  std::int16_t ScaleMode() const override { return mode_; }
  void ScaleMode(std::int16_t mode) override {
    modes.push_back(mode);
    mode_ = mode;
    if (mode != 0) left_ = top_ = 0;
  }
  float ScaleLeft() const override { return left_; }
  float ScaleTop() const override { return top_; }
  float ScaleWidth() const override { return mode_ == 0 ? uw_ : w_ / perUnit(); }
  float ScaleHeight() const override { return mode_ == 0 ? uh_ : h_ / perUnit(); }
  void Scale(float x1, float y1, float x2, float y2) override {
    mode_ = 0;
    left_ = x1;
    top_ = y1;
    uw_ = x2 - x1;
    uh_ = y2 - y1;
  }
  std::int32_t hDC() override { return device.handle(); }
  float Width() const override { return w_; }
  float Height() const override { return h_; }
  void Cls() override { ++clears; }
  void AutoRedraw(bool on) override { autoRedraw = on; }

  LogDevice device;
  std::vector<int> modes;
  int clears = 0;
  bool autoRedraw = false;

 private:
  float perUnit() const {
    switch (mode_) {
      case 3: return 15.0f;
      case 5: return 1440.0f;
      case 6: return 1440.0f / 25.4f;
      default: return 1.0f;
    }
  }
  float w_, h_;
  std::int16_t mode_ = 1;
  float left_ = 0, top_ = 0, uw_ = 1, uh_ = 1;
};

}  // namespace keld::app::drawing::picture_fakes
