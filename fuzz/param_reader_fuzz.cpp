// The parameter file reader on arbitrary bytes: loading (encodings, size
// and depth limits) and walking every node the way the section readers do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "parameters/param_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kodavi;
    auto doc = ParamDocument::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
    ParamReader reader(doc);
    size_t total = 0;
    while (reader.Read()) total += reader.Name().size() + reader.Value().size();
    ParamReader search(doc);
    search.MoveToStartElement("Fecha");
    (void)doc->HasElement("Actos");
    // A refused document reads as nothing at all.
    if (!doc->ok() && total != 0) __builtin_trap();
    return 0;
}
