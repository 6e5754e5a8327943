#pragma once
// Makes the screens of the persons registry, the currencies and exchange
// rates, the countries and the civil states known to the screen registry.
namespace kodavi {

// Each is registered by its VNObjDsp; the arguments, in the order of its
// parameters (by-reference results come back in the same places):
//   "PersonsAdministrator"  none
//   "PersonEntry"        [0] person key (Money, in/out), [1] mode (text, in/out)
//   "PartyPrompt"            [0] person key (out)
//   "PersonPrompt"           [0] person key (out)
//   "ProvincePrompt"           [0] province code, [1] name, [2] home-province code (out)
//   "LocalityPrompt"    [0] province code (in), [1] locality code, [2] name,
//                        [3] postal code, [4] sub-postal code, [5] spare (out)
//   "StreetPrompt"         [0] locality code (in), [1] street code, [2] name (out)
//   "DocumentTypeEntry"         [0] code, [1] mode (in/out, unchanged)
//   "DocumentTypesList"  [0] code (out), [1] list mode "TRC" or "PRM" (in)
//   "DocumentTypePrompt"        [0] code, [1] description (out)
//   "CurrenciesPanel"            none
//   "NewExchangeRateDialog"      [0] currency (Money, in)
//   "ExchangeRateEntry"      [0] currency, [1] rate key (Money, in/out), [2] mode (in/out)
//   "CurrencyEntry"      [0] currency key (Money, in/out), [1] mode (in/out)
//   "CurrencyPrompt"         [0] currency (Money), [1] description (out)
//   "CountryEntry", "CivilStatusEntry" none (browsing forms)
//   "CountryPrompt"            [0] country code (out)
//   "CivilStatusPrompt"            [0] civil-status code (out)
void RegisterRegistriesScreens();

}  // namespace kodavi
