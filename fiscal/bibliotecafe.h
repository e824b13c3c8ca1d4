#pragma once
// The e-invoicing library (Tributel) as the program finds it: beside the program, or where the
// workstation's store says, and registered in the class registry without a separate step.

#include <QString>

// Name of the value, under "Software\Tributel" of the store that holds the class registry, that
// names the library's file when it is not beside the program.
inline constexpr const char *kValorBibliotecaFE = "Biblioteca";

// The library's file: the value kValorBibliotecaFE when it is set, otherwise libtributel.so in
// the program's folder. Empty when that file does not exist; buscada tells what was looked for.
QString UbicarBibliotecaFE(QString *buscada = nullptr);

struct TBibliotecaFE
{
    QString Archivo; // the library the class registry names at the end (empty: none)
    bool Registrada = false; // this call wrote the registry
    QString Error; // why the library could not be registered (empty when it is)
};

// Writes the library's classes into the class registry when the registry does not name the
// library UbicarBibliotecaFE finds (a first start, a moved or rebuilt program). A registry that
// already names it is left alone; without a library, a registration that still names an existing
// file stays in use.
TBibliotecaFE PrepararBibliotecaFE();
