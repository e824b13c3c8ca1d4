#pragma once
// Quick creation of a company: the defaults of a new company of a class, the code checks and the
// store with its side effects (automatic numbering, ledger account, user log).

#include "companies/empresa.h"

#include <QString>

// True when a live company of the current entity has the code; with mostrar the user is told
// "La Empresa "X" ya existe". Codes of other entities and of deleted companies do not count.
bool CodigoEmpresaExistente(const QString &codigo, bool mostrar);

// The record of a new company of the class as the quick form starts it: created now, VAT
// condition 2, document type 80, currency P, price type 2, province 1 with the current
// user's seller, country 200 and its name, the default category.
void DefectosAltaRapida(QChar clase, TREmpresa &e);

enum class TResultadoAltaRapida {
    Guardada, // stored; e holds the stored row
    Rechazada, // a check failed (the user was told); nothing stored
    Fallida, // the insert failed
};

// Checks and stores the record (code, name, repeated CUIT when the branch asks, the code taken
// meanwhile), then advances the numbering when the code was the proposal, asks for the ledger
// account when accounting wants it and writes the user log "Alta Empresa".
TResultadoAltaRapida GrabarAltaRapidaEmpresa(TREmpresa &e, bool codigoSugerido);
