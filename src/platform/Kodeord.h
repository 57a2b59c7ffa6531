// Passwords are kept as Argon2id hashes. A clear-text password from old data still matches once;
// the caller then replaces it with its hash.
#pragma once

#include <QString>

namespace korvo::platform {

// "$argon2id$…"; throws KorvoFejl when hashing fails (out of memory).
QString hash_kodeord(const QString &kodeord);

bool er_hash(const QString &gemt);

struct Kodeordstjek
{
    bool passer = false;
    bool skal_hashes = false; // matched a clear-text value: store the hash instead
};

// Case-sensitive, as the typed password must match exactly.
Kodeordstjek tjek_kodeord(const QString &gemt, const QString &indtastet);

} // namespace korvo::platform
