#pragma once

#include <QPixmap>

namespace tervan {

// The start-up picture: the program's name over a small drawn circuit.
QPixmap SplashPicture();

} // namespace tervan
