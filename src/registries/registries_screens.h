#pragma once
// Makes the screens of the persons registry, the currencies and exchange
// rates, the countries and the civil states known to the screen registry.
namespace kodavi {

// Each screen is registered by its VNObjDsp (registries_screens.cpp): the
// parameters of that signature are the arguments a caller by name passes,
// in order, and by-reference ones come back in the same places.
void RegisterRegistriesScreens();

}  // namespace kodavi
