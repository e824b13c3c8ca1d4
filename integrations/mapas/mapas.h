#pragma once
// The maps the program offers: an address the user types ("Varios"), a company and a delivery
// place, each beside the current branch.

#include "companies/empresa.h"

// Asks an address and shows it on the map.
void BuscarDireccionEnMapa();
void MostrarMapaEmpresa(const TREmpresa &e);
void MostrarMapaLugarEntrega(const TREmpresa &e, const TRLugarEntrega &lugar);
// A transport operation's destination alone, titled "Ubicación de ".
void MostrarMapaDestinoCOT(
    const QString &direccion, const QString &localidad, const QString &provincia);
