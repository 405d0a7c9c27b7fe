#pragma once
// The list box and the frame are adapters of controls.h.
#include "app/controls/controls.h"
