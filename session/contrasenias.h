#pragma once
// Passwords of the application users. What is stored is a self-describing text
// "$pbkdf2-sha256v$<iterations>$<salt>$<verifier>": the salt in the adapted Base64 of passlib
// ("." for "+", no padding) and the verifier, the SHA-256 of the PBKDF2-HMAC-SHA256 key of the
// password, in lower-case hex. The key itself (the proof, in hex) is what the users' stored
// procedures ask of a caller: the server checks it against the verifier, and reading the table
// gives nobody the proof. Earlier builds stored the key itself ("$pbkdf2-sha256$...") or, before
// that, the password in clear; the database tool's update converts both (ConvertirResumenAnterior,
// HashContrasenia), and the log-in never accepts a clear-text value.

#include <QString>

// The stored form of a password (a new salt each time). An empty password is hashed as well.
QString HashContrasenia(const QString &clave);

// True when the text is a well-formed stored hash of the current kind.
bool EsHashContrasenia(const QString &guardada);

enum class TFormaContrasenia { Resumen, ResumenAnterior, Clara };
TFormaContrasenia FormaContrasenia(const QString &guardada);

// True when the typed password matches a stored hash (current or earlier kind); a value in clear
// never matches. `legado` tells that it matched a hash of the earlier kind.
bool VerificarContrasenia(const QString &tipeada, const QString &guardada, bool *legado = nullptr);
// The proof of the typed password for a stored hash of the current kind (hex of the key); empty
// when the value is of another kind or the password does not match.
QString PruebaContrasenia(const QString &tipeada, const QString &guardada);
// The current form of a stored hash of the earlier kind (same salt and count): no password is
// needed. Empty for any other value.
QString ConvertirResumenAnterior(const QString &guardada);

// Iterations of new hashes (the stored value keeps its own count). Tests lower it to keep the
// suite fast; values under 1000 are raised to 1000. Returns the count it replaces.
int FijarIteracionesContrasenia(int iteraciones);
int IteracionesContrasenia();
