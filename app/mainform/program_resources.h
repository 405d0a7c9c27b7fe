#pragma once
// The program's own resources: the toolbar pictures by resource number (and
// "TB_PRINT"), the window icon 19, and string resources 2 and 3.

#include <QPixmap>
#include <string>

namespace keld::app::mainform {

// The picture of that resource; throws out_of_range for one the program does
// not carry.
QPixmap LoadResPicture(const std::string& id);
// The string of that resource; throws out_of_range for one the program does
// not carry.
std::string LoadResString(int id);

}  // namespace keld::app::mainform
