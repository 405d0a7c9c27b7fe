#pragma once
// The pictures of the shell's dialogs, drawn by the program: the splash
// picture (544 x 214 pixels), the maker's logo NORVImage (90 x 33), the
// program's picture (bitmap resource 17) and the About box's two design
// pictures.

#include <QPixmap>

namespace keld::app::shellforms {

QPixmap splashPicture();
QPixmap logoPicture();
QPixmap programPicture();
QPixmap aboutPicture1();
QPixmap aboutPicture2();

}  // namespace keld::app::shellforms
