// VNCryptS — password storage
#pragma once
// Password storage. A password is never kept in a form that can be turned
// back into the password: it is stored as an Argon2id hash (libsodium's
// crypto_pwhash_str, interactive limits), computed over the password's key
// followed by the password. Every store of a password draws a fresh key
// (AgentesSellosKey beside AgentesSellosClave), and the hash itself carries
// its own random salt, so the same password never gives the same stored text.
//
// Blanks: a password is stored without its leading and trailing blanks, and a
// typed password is compared without them too, so a password registered as
// "  abc" matches when typed "abc" or "  abc".
#include <string>
#include <string_view>

namespace kodavi::password_hash {

inline constexpr std::size_t kKeyLength = 32;

// A fresh random key of 32 printable characters (letters and digits).
std::string NewKey();

// The text to store for `password` under `key` (a "$argon2id$..." string of
// at most 128 characters). Leading and trailing blanks of the password are
// removed first. Throws std::runtime_error when the hash cannot be computed
// (out of memory).
std::string Hash(std::string_view password, std::string_view key);

// Whether the typed `password` (leading and trailing blanks removed) is the
// one stored as `hash` under `key`. A blank stored hash stands for an empty
// password: only an empty (or all-blank) typed password matches it. A stored
// text that is not a hash of ours never matches.
bool Verify(std::string_view password, std::string_view key, std::string_view hash);

}  // namespace kodavi::password_hash
