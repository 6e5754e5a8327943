#pragma once
// The home place is read by the parameter import and by the address prompts
// of the persons registry alike, so it lives with the runtime's settings.
#include "runtime/system/home_place.h"
