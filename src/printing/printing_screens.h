#pragma once
// The screens of the documents, opened by name.

namespace kodavi {

// Registers each screen by its VNObjDsp (printing_screens.cpp): the
// parameters of that signature are the arguments, in order.
void RegisterPrintingScreens();

}  // namespace kodavi
