#pragma once
// The viewers' window icons, the program's icon resources 403 to 406: a
// page with a mark of its kind (lineprinter listing, 80-column output,
// physical-property output, input and run files).

#include <QIcon>

namespace keld::app::textoutput {

// The icon of the resource number; an empty icon for another number.
QIcon viewerIcon(int resource);

}  // namespace keld::app::textoutput
