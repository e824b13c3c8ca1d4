/*
 * Answers that no lot was accepted, leaving the caller's values untouched.
 */
#include "invoicing/dialogoslote.h"

bool PedirLotePartida(const QString &, QString &, TDateTime &, QString &, TDateTime &)
{
    return false;
}
