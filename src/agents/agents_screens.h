#pragma once
// Makes the screens of this folder known to the screen registry.
namespace kodavi {

// Each screen is registered by its VNObjDsp (agents_screens.cpp): the
// parameters of that signature are the arguments a caller by name passes,
// in order, and by-reference ones come back in the same places.
void RegisterAgentsScreens();

}  // namespace kodavi
