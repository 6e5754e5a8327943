#pragma once
// Makes the screens of the persons registry, the currencies and exchange
// rates, the countries and the civil states known to the screen registry.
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
//   "WMONEDA"            none
//   "WCOTIZACIONES"      [0] currency (Money, in)
//   "TCOTIZACIONES"      [0] currency, [1] rate key (Money, in/out), [2] mode (in/out)
//   "TMONEDASELLOS"      [0] currency key (Money, in/out), [1] mode (in/out)
//   "WSELMONEDA"         [0] currency (Money), [1] description (out)
//   "TPAIS", "TESTCIVIL" none (browsing forms)
//   "WVN00N0"            [0] country code (out)
//   "WVN00H0"            [0] civil-status code (out)
void RegisterRegistriesScreens();

}  // namespace kodavi
