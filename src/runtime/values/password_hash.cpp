#include "runtime/values/password_hash.h"

#include "runtime/values/trim.h"

#include <sodium.h>

#include <stdexcept>

namespace kodavi::password_hash {

namespace {

void EnsureSodium() {
    // sodium_init is safe to call more than once; a function-local static
    // makes it run once per process all the same.
    static const bool ready = [] {
        if (sodium_init() < 0) throw std::runtime_error("No se pudo iniciar la biblioteca de cifrado.");
        return true;
    }();
    (void)ready;
}

std::string Peppered(std::string_view key, std::string_view password) {
    std::string input;
    input.reserve(key.size() + password.size());
    input.append(key);
    input.append(password);
    return input;
}

}  // namespace

std::string NewKey() {
    EnsureSodium();
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr uint32_t kSize = sizeof(kAlphabet) - 1;
    std::string key(kKeyLength, ' ');
    for (auto& c : key) c = kAlphabet[randombytes_uniform(kSize)];
    return key;
}

std::string Hash(std::string_view password, std::string_view key) {
    EnsureSodium();
    std::string input = Peppered(key, TrimBlanks(password));
    char out[crypto_pwhash_STRBYTES];
    int rc = crypto_pwhash_str(out, input.data(), input.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                               crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(input.data(), input.size());
    if (rc != 0) throw std::runtime_error("No hay memoria suficiente para proteger la contraseña.");
    return std::string(out);
}

bool Verify(std::string_view password, std::string_view key, std::string_view hash) {
    // Trimmed as the stored password was when it was hashed, so a password
    // registered with a leading blank opens when typed as registered.
    std::string typed = TrimBlanks(password);
    std::string stored = TrimBlanks(hash);
    if (stored.empty()) return typed.empty();
    // crypto_pwhash_str_verify needs a NUL-terminated string that fits its
    // buffer size; anything longer cannot be one of ours.
    if (stored.size() >= crypto_pwhash_STRBYTES) return false;
    EnsureSodium();
    std::string input = Peppered(key, typed);
    bool ok = crypto_pwhash_str_verify(stored.c_str(), input.data(), input.size()) == 0;
    sodium_memzero(input.data(), input.size());
    return ok;
}

}  // namespace kodavi::password_hash
