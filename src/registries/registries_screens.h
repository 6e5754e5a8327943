#pragma once
// Makes the screens of the persons registry known to the screen registry.
namespace kodavi {

// Each is registered by its VNObjDsp; the arguments, in the order of its
// parameters (by-reference results come back in the same places):
//   "WTCCONTRIBUYENTES"  none
//   "WPERSONAINS"        [0] person key (Money, in/out), [1] mode (text, in/out)
//   "WVN0100"            [0] person key (out)
//   "WSELCONT"           [0] person key (out)
//   "WSELPROV"           [0] province code, [1] name, [2] home-province code (out)
//   "WSELLOCALIDADES"    [0] province code (in), [1] locality code, [2] name,
//                        [3] postal code, [4] sub-postal code, [5] spare (out)
//   "WSELCALLES"         [0] locality code (in), [1] street code, [2] name (out)
//   "TDOCUMENTO"         [0] code, [1] mode (in/out, unchanged)
//   "WTCTIPOSDOCUMENTO"  [0] code (out), [1] list mode "TRC" or "PRM" (in)
//   "WSELTIPODOC"        [0] code, [1] description (out)
void RegisterRegistriesScreens();

}  // namespace kodavi
