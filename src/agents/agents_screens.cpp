#include "agents/agents_screens.h"

#include "agents/ukodavi.h"
#include "agents/wmenuescribanos.h"
#include "runtime/screen_registry.h"

namespace kodavi {

void RegisterAgentsScreens() {
    RegisterScreenClass<UKODAVI>("UKODAVI");
    RegisterScreen("WMENUESCRIBANOS", [](std::vector<Value>& args) {
        args.resize(1);
        Money agent = args[0].toMoney();
        ScreenInstance<WMENUESCRIBANOS>().VNObjDsp(agent);
        args[0] = agent;
    });
}

}  // namespace kodavi
