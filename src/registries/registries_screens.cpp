/*
 * Binds each screen code to the VNObjDsp of the class that shows it. The codes are written here as
 * literal text, so each one must match, character for character, the code its callers ask for by
 * name; a caller gets no screen under a code that differs from the one registered here.
 */
#include "registries/registries_screens.h"

#include "registries/document_types.h"
#include "registries/person_lists.h"
#include "registries/place_prompts.h"
#include "registries/exchange_rate_entry.h"
#include "registries/civil_status_entry.h"
#include "registries/currency_entry.h"
#include "registries/country_entry.h"
#include "registries/new_exchange_rate_dialog.h"
#include "registries/currencies_panel.h"
#include "registries/person_entry.h"
#include "registries/currency_prompt.h"
#include "registries/civil_status_prompt.h"
#include "registries/country_prompt.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterRegistriesScreens() {
    // The persons themselves: the administrator list, the entry of one person, and the prompts
    // that pick a party or a person.
    RegisterScreenCall("WTCCONTRIBUYENTES", &PersonsAdministrator::VNObjDsp);
    RegisterScreenCall("WPERSONAINS", &PersonEntry::VNObjDsp);
    RegisterScreenCall("WVN0100", &PartyPrompt::VNObjDsp);
    RegisterScreenCall("WSELCONT", &PersonPrompt::VNObjDsp);
    // These three codes are the kCode constants of the place prompts written again as text; a
    // change to either one must be made in both places.
    RegisterScreenCall("WSELPROV", &ProvincePrompt::VNObjDsp);
    RegisterScreenCall("WSELLOCALIDADES", &LocalityPrompt::VNObjDsp);
    RegisterScreenCall("WSELCALLES", &StreetPrompt::VNObjDsp);
    RegisterScreenCall("TDOCUMENTO", &DocumentTypeEntry::VNObjDsp);
    RegisterScreenCall("WTCTIPOSDOCUMENTO", &DocumentTypesList::VNObjDsp);
    RegisterScreenCall("WSELTIPODOC", &DocumentTypePrompt::VNObjDsp);
    // Currencies and exchange rates.
    RegisterScreenCall("WMONEDA", &CurrenciesPanel::VNObjDsp);
    // WCOTIZACIONES shows the dialog that adds a rate, while TCOTIZACIONES shows the rate entry.
    RegisterScreenCall("WCOTIZACIONES", &NewExchangeRateDialog::VNObjDsp);
    RegisterScreenCall("TCOTIZACIONES", &ExchangeRateEntry::VNObjDsp);
    RegisterScreenCall("TMONEDASELLOS", &CurrencyEntry::VNObjDsp);
    RegisterScreenCall("WSELMONEDA", &CurrencyPrompt::VNObjDsp);
    // Countries and civil states.
    RegisterScreenCall("TPAIS", &CountryEntry::VNObjDsp);
    RegisterScreenCall("WVN00N0", &CountryPrompt::VNObjDsp);
    RegisterScreenCall("TESTCIVIL", &CivilStatusEntry::VNObjDsp);
    RegisterScreenCall("WVN00H0", &CivilStatusPrompt::VNObjDsp);
}

}  // namespace kodavi
