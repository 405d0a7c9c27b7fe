#pragma once
// NORVTrace: the program's in-memory start-up trace. It keeps its texts in
// order and writes them all into the main window's trace box on request.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace keld::app {

// The main window's trace box and panel as the collector reaches them.
struct TraceBox {
  // Sets the box's text; false when the box cannot be reached.
  std::function<bool(const std::string&)> setText;
  std::function<void(std::size_t)> setCaret;  // selection start
  std::function<void()> hidePanel;
  std::function<bool()> traceSwitch;  // the command line holds "/trace"
};

class NORVTrace {
 public:
  explicit NORVTrace(TraceBox box);
  ~NORVTrace();
  NORVTrace(const NORVTrace&) = delete;
  NORVTrace& operator=(const NORVTrace&) = delete;

  void Add(const std::string& sLine, std::optional<bool> bShow = std::nullopt);
  void Show();
  void Hide();
  void Count() { ++m_lCount; }

  std::int32_t CountValue() const { return m_lCount; }
  const std::vector<std::string>& Texts() const { return m_colTrace; }

 private:
  TraceBox box_;
  std::vector<std::string> m_colTrace;
  std::int32_t m_lCount = 0;
};

}  // namespace keld::app
