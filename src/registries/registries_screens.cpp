#include "registries/registries_screens.h"

#include "registries/document_types.h"
#include "registries/person_lists.h"
#include "registries/place_prompts.h"
#include "registries/wpersonains.h"
#include "runtime/screen_registry.h"

namespace kodavi {

namespace {
int16_t Short(const Value& v) { return static_cast<int16_t>(v.toInt()); }
}  // namespace

void RegisterRegistriesScreens() {
    RegisterScreen("WTCCONTRIBUYENTES",
                   [](std::vector<Value>&) { ScreenInstance<WTCCONTRIBUYENTES>().VNObjDsp(); });
    RegisterScreen("WPERSONAINS", [](std::vector<Value>& args) {
        args.resize(2);
        Money key = args[0].toMoney();
        std::string mode = args[1].toText();
        ScreenInstance<WPERSONAINS>().VNObjDsp(key, mode);
        args[0] = key;
        args[1] = mode;
    });
    RegisterScreen("WVN0100", [](std::vector<Value>& args) {
        args.resize(1);
        Money key;
        ScreenInstance<WVN0100>().VNObjDsp(key);
        args[0] = key;
    });
    RegisterScreen("WSELCONT", [](std::vector<Value>& args) {
        args.resize(1);
        Money key;
        ScreenInstance<WSELCONT>().VNObjDsp(key);
        args[0] = key;
    });
    RegisterScreen("WSELPROV", [](std::vector<Value>& args) {
        args.resize(3);
        int16_t code = 0, home = 0;
        std::string name;
        ScreenInstance<WSELPROV>().VNObjDsp(code, name, home);
        args = {Value(code), Value(name), Value(home)};
    });
    RegisterScreen("WSELLOCALIDADES", [](std::vector<Value>& args) {
        args.resize(6);
        int16_t locality = 0, postal = 0, subPostal = 0, spare = 0;
        std::string name;
        ScreenInstance<WSELLOCALIDADES>().VNObjDsp(Short(args[0]), locality, name, postal, subPostal,
                                                   spare);
        args = {args[0], Value(locality), Value(name), Value(postal), Value(subPostal), Value(spare)};
    });
    RegisterScreen("WSELCALLES", [](std::vector<Value>& args) {
        args.resize(3);
        int16_t street = 0;
        std::string name;
        ScreenInstance<WSELCALLES>().VNObjDsp(Short(args[0]), street, name);
        args = {args[0], Value(street), Value(name)};
    });
    RegisterScreen("TDOCUMENTO", [](std::vector<Value>& args) {
        args.resize(2);
        int16_t code = Short(args[0]);
        std::string mode = args[1].toText();
        ScreenInstance<TDOCUMENTO>().VNObjDsp(code, mode);
    });
    RegisterScreen("WTCTIPOSDOCUMENTO", [](std::vector<Value>& args) {
        args.resize(2);
        const std::string mode = args[1].toText().empty() ? "TRC" : args[1].toText();
        int16_t code = 0;
        ScreenInstance<WTCTIPOSDOCUMENTO>().VNObjDsp(code, mode);
        args[0] = Value(code);
    });
    RegisterScreen("WSELTIPODOC", [](std::vector<Value>& args) {
        args.resize(2);
        int16_t code = 0;
        std::string description;
        ScreenInstance<WSELTIPODOC>().VNObjDsp(code, description);
        args = {Value(code), Value(description)};
    });
}

}  // namespace kodavi
