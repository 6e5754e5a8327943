#pragma once

namespace kodavi {

// Registers the screens of the declarations that menus and other subsystems
// open by name (the deed panel and the declarations administrator), each by
// its VNObjDsp: the parameters of that signature are the arguments, in order.
void RegisterDeedsScreens();

}  // namespace kodavi
