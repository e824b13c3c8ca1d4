#pragma once
// Argentine towns with their postal codes (Correo Argentino's lists, carried inside the program),
// for the company forms: choosing a town fills its postal code.

#include <QList>
#include <QString>

struct TLocalidadCP
{
    QString Localidad; // upper case, at most 60 characters
    QString CodPostal;
};

// The towns of a province (Id_Provincia: 1 Capital Federal ... 24 Tucuman) ordered by name, a town
// once per postal code; empty for any other id.
const QList<TLocalidadCP> &LocalidadesConCodigoPostal(int idProvincia);
