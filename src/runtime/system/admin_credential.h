#pragma once
// The built-in administrator login. Its user name and the Argon2id hash of
// its password live in the settings file, section "Administrador":
//
//   [Administrador]
//   Usuario=ORV
//   ClaveHash=$argon2id$v=19$...
//
// A new installation has neither key and behaves as user "ORV" with password
// "ORV". The password itself is never stored anywhere.
#include <string>
#include <string_view>

namespace kodavi::admin_credential {

inline constexpr const char* kSection = "Administrador";
inline constexpr const char* kUserKey = "Usuario";
inline constexpr const char* kHashKey = "ClaveHash";

inline constexpr const char* kDefaultUser = "ORV";
inline constexpr const char* kDefaultPassword = "ORV";
// The hash of "ORV" (under an empty key).
inline constexpr const char* kDefaultHash =
    "$argon2id$v=19$m=65536,t=2,p=1$0kg9sG9H8WMvO8G2uAKYAw$"
    "UavW3vjVf2z5Gp3Ta1j7gl+m/jmVKxwjumZV93WLbls";

// The administrator's user name (trailing blanks removed).
std::string UserName();
// The stored hash of the administrator's password.
std::string PasswordHash();

// Whether the typed user name and password are the administrator's: the user
// name compared exactly after removing trailing blanks (leading blanks and
// letter case count), the password verified against the hash. A blank hash
// in the settings disables the administrator login.
bool Matches(std::string_view user, std::string_view password);

// Whether a password that matched is the installation's default one (it is
// then still in use and should be changed).
bool IsDefaultPassword(std::string_view password);

}  // namespace kodavi::admin_credential
