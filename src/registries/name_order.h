#pragma once
// Names in the order a Spanish reader expects them: accented letters with
// their letter, "ñ" after "n", capitals and small letters together. The
// database's own text comparison is left as it is; the lists that sort
// names sort them through this collation.
#include <string_view>

namespace kodavi::name_order {

// Negative, 0 or positive as `a` sorts before, with or after `b`.
int Compare(std::string_view a, std::string_view b);
inline bool Less(std::string_view a, std::string_view b) { return Compare(a, b) < 0; }

}  // namespace kodavi::name_order
