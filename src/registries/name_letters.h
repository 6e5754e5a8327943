// PSOLOLETRAS_MOD — cleaning a person's name
#pragma once
// Cleaning of a person's name: punctuation, symbols and digits go; letters
// (accented ones and Ñ too), blanks and the apostrophe stay.
#include <string>

namespace kodavi::name_letters {

// Removes from `name` every occurrence of , ; . : ¡ ! # $ % & / \ ( ) = ? ¿
// | * ¬ @ + ` ´ ¨ ~ { [ } ] - _ ° ^, the digits and the double quote.
void Execute(std::string& name);

}  // namespace kodavi::name_letters
