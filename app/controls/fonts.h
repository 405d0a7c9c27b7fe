#pragma once
// The fonts the forms and listings name, mapped to the families installed
// here. The layouts were fitted to the widths of "MS Sans Serif", "Arial"
// and "Courier New": each maps to a metric-compatible family (Liberation
// Sans, Liberation Mono, Liberation Serif of fonts-liberation2) or, where
// that is not installed, to the installed family of the same kind whose
// widths come closest. Every window, text output, listing and fixed-column
// grid takes its font from here.

#include <QFont>
#include <QString>
#include <string>

namespace keld::app::controls {

enum class FontKind { Sans, Serif, Fixed };

// The kind of a font name: fixed pitch for Courier New and its kin, serif
// for Times New Roman and its kin, sans otherwise.
FontKind fontKindOf(const std::string& name);

// The installed family that stands for the named font: the name itself when
// it is installed and not one of the mapped names, else the mapped family
// (Arial, MS Sans Serif: Liberation Sans; Courier New: Liberation Mono;
// Times New Roman: Liberation Serif), else the installed family of the
// name's kind with the closest widths.
QString installedFamily(const std::string& name);

// The named font at that size (points; the size is kept as given, 8.25
// included), mapped to its installed family.
QFont mappedFont(const std::string& name, double points, bool bold = false);

// The fixed-pitch font of the text outputs, listings and fixed-column grids:
// Courier New mapped.
QFont fixedPitchFont(double points);

// The forms' own font: MS Sans Serif 8.25 points, mapped.
QFont formFont();

// Gives the application the forms' font, so that every window and control
// that names no font of its own takes it.
void installFormFont();

}  // namespace keld::app::controls
