#include "app/mainform/program_resources.h"

#include <QFile>
#include <QTextStream>
#include <map>
#include <stdexcept>

// Resources of a static library are registered by hand.
static void initProgramResources() { Q_INIT_RESOURCE(keld_resources); }

namespace keld::app::mainform {

namespace {

void registerOnce() {
  static const bool done = (initProgramResources(), true);
  (void)done;
}

}  // namespace

QPixmap LoadResPicture(const std::string& id) {
  registerOnce();
  const QString folder = id == "19" ? ":/keld/icons/" : ":/keld/bitmaps/";
  const QString path = folder + QString::fromStdString(id) + ".xpm";
  QPixmap picture;
  if (!QFile::exists(path) || !picture.load(path))
    throw std::out_of_range("the program has no picture resource " + id);
  return picture;
}

std::string LoadResString(int id) {
  registerOnce();
  static const std::map<int, std::string> strings = [] {
    std::map<int, std::string> table;
    QFile file(":/keld/strings.txt");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return table;
    QTextStream in(&file);
    while (!in.atEnd()) {
      const QString line = in.readLine();
      const qsizetype eq = line.indexOf('=');
      if (eq > 0) table[line.left(eq).toInt()] = line.mid(eq + 1).toStdString();
    }
    return table;
  }();
  const auto it = strings.find(id);
  if (it == strings.end())
    throw std::out_of_range("the program has no string resource " + std::to_string(id));
  return it->second;
}

}  // namespace keld::app::mainform
