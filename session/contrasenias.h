#pragma once
// Passwords of the application users: what is stored is a salted PBKDF2-HMAC-SHA256 hash in a
// self-describing text ("$pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in the
// adapted Base64 of passlib: "." for "+", no padding). Rows written before hashing hold the
// password in clear; such a value matches only the exact same text and is replaced by its hash
// by the caller at that log-in.

#include <QString>

// The stored form of a password (a new salt each time). An empty password is hashed as well.
QString HashContrasenia(const QString &clave);

// True when the text is a well-formed stored hash of this kind.
bool EsHashContrasenia(const QString &guardada);

// True when the typed password matches the stored value: by the hash when the value is a hash,
// else by exact comparison (letter case included). `legado` tells which of the two matched.
bool VerificarContrasenia(const QString &tipeada, const QString &guardada, bool *legado = nullptr);

// Iterations of new hashes (the stored value keeps its own count). Tests lower it to keep the
// suite fast; values under 1000 are raised to 1000. Returns the count it replaces.
int FijarIteracionesContrasenia(int iteraciones);
int IteracionesContrasenia();
