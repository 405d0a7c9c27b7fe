/*
 * Turns a font name into an installed family and builds fonts from it. A name is normalised,
 * looked up in a fixed table and, when neither the table nor the name itself yields an installed
 * family, replaced by the family of the same kind with the nearest average character width. Each
 * answer is cached under the normalised name for the rest of the run. The font database needs the
 * application object, so that must exist before a font is asked for.
 */
#include "app/controls/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <cmath>
#include <limits>

namespace keld::app::controls {

namespace {

QString lower(const std::string& name) { return QString::fromStdString(name).trimmed().toLower(); }

struct Mapping {
  const char* name;  // lower case
  const char* family;
  FontKind kind;
};

// The names the forms and listings use, and the metric-compatible families.
constexpr Mapping kMappings[] = {
    {"ms sans serif", "Liberation Sans", FontKind::Sans},
    {"microsoft sans serif", "Liberation Sans", FontKind::Sans},
    {"arial", "Liberation Sans", FontKind::Sans},
    {"helvetica", "Liberation Sans", FontKind::Sans},
    {"helv", "Liberation Sans", FontKind::Sans},
    {"courier new", "Liberation Mono", FontKind::Fixed},
    {"courier", "Liberation Mono", FontKind::Fixed},
    {"times new roman", "Liberation Serif", FontKind::Serif},
    {"times", "Liberation Serif", FontKind::Serif},
};

const Mapping* mappingOf(const QString& name) {
  for (const Mapping& m : kMappings)
    if (name == QLatin1String(m.name)) return &m;
  return nullptr;
}

// The sample whose mean advance, in ems, measures a family's widths.
const QString& sample() {
  static const QString s =
      QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,()");
  return s;
}

// The sample's mean advance in the metrics of Arial (which Liberation Sans
// shares), Times New Roman (Liberation Serif) and Courier New (Liberation
// Mono), measured on those families at 2048 pixels to the em.
double targetAdvance(FontKind kind) {
  switch (kind) {
  case FontKind::Fixed: return 0.6001;
  case FontKind::Serif: return 0.5327;
  case FontKind::Sans: break;
  }
  return 0.5582;
}

double meanAdvance(const QString& family) {
  // The sample has 67 characters, so an advance of 76594 pixels is about 37.4 ems, or 0.5582 per
  // character. The large pixel size keeps rounding out of the comparison.
  QFont f(family);
  f.setPixelSize(2048);
  return QFontMetricsF(f).horizontalAdvance(sample()) / 2048.0 / sample().size();
}

bool installed(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// Pitch is decided by the font database, the rest by words in the name. A proportional family with
// none of these words is neither serif nor sans and is never a candidate.
bool ofKind(const QString& family, FontKind kind) {
  const bool fixed = QFontDatabase::isFixedPitch(family);
  if (kind == FontKind::Fixed) return fixed;
  if (fixed) return false;
  const QString l = family.toLower();
  const bool sans = l.contains("sans") || l.contains("gothic") || l.contains("arial");
  // Sans is tested first because a name such as "Liberation Sans" may also carry the word "serif".
  const bool serif = !sans && (l.contains("serif") || l.contains("roman") || l.contains("times"));
  return kind == FontKind::Serif ? serif : sans;
}

// The installed family of the kind whose widths come closest to the
// mapped font's; the system's generic family of the kind when none is.
QString closestOfKind(FontKind kind) {
  QString best;
  double bestGap = std::numeric_limits<double>::infinity();
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family) || !ofKind(family, kind)) continue;
    const double gap = std::abs(meanAdvance(family) - targetAdvance(kind));
    // The strict comparison keeps the earlier family on a tie.
    if (gap < bestGap) bestGap = gap, best = family;
  }
  if (!best.isEmpty()) return best;
  QFont generic;
  generic.setStyleHint(kind == FontKind::Fixed   ? QFont::TypeWriter
                       : kind == FontKind::Serif ? QFont::Serif
                                                 : QFont::SansSerif);
  generic.setFamily(kind == FontKind::Fixed ? "monospace" : kind == FontKind::Serif ? "serif" : "sans-serif");
  // QFontInfo gives the family actually matched, not the generic name asked for.
  return QFontInfo(generic).family();
}

}  // namespace

FontKind fontKindOf(const std::string& name) {
  const QString l = lower(name);
  if (const Mapping* m = mappingOf(l)) return m->kind;
  // Fixed pitch is tested before the other words, so "Noto Sans Mono" is Fixed.
  if (l.contains("mono") || l.contains("courier") || l.contains("fixed") || l.contains("cpi") ||
      l.contains("terminal"))
    return FontKind::Fixed;
  if (l.contains("serif") && !l.contains("sans")) return FontKind::Serif;
  if (l.contains("roman") || l.contains("times")) return FontKind::Serif;
  return FontKind::Sans;
}

QString installedFamily(const std::string& name) {
  static QMutex mutex;
  static QHash<QString, QString> known;
  const QString key = lower(name);
  // Held through the measuring too, so two threads asking for the same new name measure the
  // families only once.
  QMutexLocker lock(&mutex);
  if (auto it = known.constFind(key); it != known.constEnd()) return *it;
  QString family;
  if (const Mapping* m = mappingOf(key)) {
    // A table name whose family is missing goes straight to the closest match, without trying the
    // name itself.
    if (installed(m->family)) family = m->family;
  } else if (!key.isEmpty() && installed(QString::fromStdString(name).trimmed())) {
    family = QString::fromStdString(name).trimmed();
  }
  if (family.isEmpty()) family = closestOfKind(fontKindOf(name));
  known.insert(key, family);
  return family;
}

QFont mappedFont(const std::string& name, double points, bool bold) {
  QFont f(installedFamily(name));
  // A zero, negative or non-finite size leaves the font at its default size.
  if (std::isfinite(points) && points > 0) f.setPointSizeF(points);
  f.setBold(bold);
  // The hint follows the requested name, not the substituted family.
  switch (fontKindOf(name)) {
  case FontKind::Fixed: f.setStyleHint(QFont::TypeWriter); break;
  case FontKind::Serif: f.setStyleHint(QFont::Serif); break;
  case FontKind::Sans: f.setStyleHint(QFont::SansSerif); break;
  }
  return f;
}

QFont fixedPitchFont(double points) { return mappedFont("Courier New", points); }

QFont formFont() { return mappedFont("MS Sans Serif", 8.25); }

void installFormFont() { QApplication::setFont(formFont()); }

}  // namespace keld::app::controls
