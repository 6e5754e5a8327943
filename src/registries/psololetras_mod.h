#pragma once
// Cleaning of a person's name: punctuation, symbols and digits go; letters
// (accented ones and Ñ too), blanks and the apostrophe stay.
#include <string>

namespace kodavi::PSOLOLETRAS_MOD {

// Removes from `name` every occurrence of , ; . : ¡ ! # $ % & / \ ( ) = ? ¿
// | * ¬ @ + ` ´ ¨ ~ { [ } ] - _ ° ^, the digits and the double quote.
void Execute(std::string& name);

}  // namespace kodavi::PSOLOLETRAS_MOD
