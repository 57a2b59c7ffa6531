/*
 * Hashes passwords in libsodium's Argon2 string form and checks a typed password against a stored
 * value, which is either such a hash or, from older data, the clear text. Only a clear-text match
 * asks the caller to rehash.
 */
#include "platform/Kodeord.h"

#include "platform/KorvoFejl.h"

#include <sodium.h>

namespace korvo::platform {

namespace {

void init_sodium()
{
    // A function-local static, so sodium_init runs once and every later call reuses its result; a
    // negative result means the library could not start.
    static const int resultat = sodium_init();
    if (resultat < 0)
        throw KorvoFejl(7, QStringLiteral("Krypteringsbiblioteket kunne ikke startes"));
}

} // namespace

QString hash_kodeord(const QString &kodeord)
{
    init_sodium();
    const QByteArray k = kodeord.toUtf8();
    char ud[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(ud, k.constData(), static_cast<unsigned long long>(k.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw KorvoFejl(7, QStringLiteral("Der er ikke hukommelse nok til at gemme kodeordet"));
    return QString::fromLatin1(ud);
}

bool er_hash(const QString &gemt)
{
    return gemt.startsWith(QLatin1String("$argon2"));
}

Kodeordstjek tjek_kodeord(const QString &gemt, const QString &indtastet)
{
    // An empty stored value never matches, not even an empty typed password.
    if (gemt.isEmpty())
        return {};
    if (!er_hash(gemt)) {
        const bool ens = gemt == indtastet;
        return {ens, ens};
    }
    init_sodium();
    const QByteArray h = gemt.toLatin1();
    const QByteArray k = indtastet.toUtf8();
    const bool ens
        = crypto_pwhash_str_verify(h.constData(), k.constData(), static_cast<unsigned long long>(k.size())) == 0;
    return {ens, false};
}

} // namespace korvo::platform
