/*
 * Lists the columns of the entity and branch records, one constant table for each, with the member
 * every column fills and when it is written. The routines that load, insert and update walk these
 * tables through the two functions at the end. The tables hold no logic of their own: a column
 * marked NoSeEscribe is loaded here and, where it does get stored, the statement that saves the
 * record takes care of it.
 */
#include "companies/columnasentidad.h"

namespace {

using F = TFormaColumna;

// Texts are loaded whole, as the table holds them, and cut to the column's width when written.
#define E(miembro) MIEMBRO_REGISTRO(TREntidad, miembro)

// The 0 after a text's member sets no limit on loading, and the last number is the width used on
// writing: RazonSocial is loaded whole and cut to 40 characters when saved.
const TColumnaRegistro<TREntidad> kColumnasEntidad[] = {
    { "Id_Entidad", F::Entero, E(IdEntidad), 0, NoSeEscribe },
    { "FechaAlta", F::Fecha, E(FechaAlta), 0, NoSeEscribe },
    { "NroCUIT", F::Texto, E(NroCUIT), 0, NoSeEscribe },
    { "CodCondIVA", F::EnteroCero, E(CodCondIVA) },
    { "RazonSocial", F::Texto, E(RazonSocial), 0, SeEscribeSiempre, 40 },
    { "NombreFantasia", F::Texto, E(NombreFantasia), 0, SeEscribeSiempre, 40 },
    { "Direccion", F::Texto, E(Direccion), 0, SeEscribeSiempre, 60 },
    { "CodPostal", F::Texto, E(CodPostal), 0, SeEscribeSiempre, 10 },
    { "Localidad", F::Texto, E(Localidad), 0, SeEscribeSiempre, 40 },
    { "CodigoProvincia", F::Entero, E(CodigoProvincia) },
    { "NroIva", F::Texto, E(NroIva), 0, SeEscribeSiempre, 30 },
    { "NroIBrut", F::Texto, E(NroIBrut), 0, SeEscribeSiempre, 30 },
    { "NroJubilacion", F::Texto, E(NroJubilacion), 0, SeEscribeSiempre, 30 },
    { "NroImpInt", F::Texto, E(NroImpInt), 0, SeEscribeSiempre, 30 },
    { "EmiteFacturaM", F::Logico, E(EmiteFacturaM) },
    { "FechaInicAct", F::Fecha, E(FechaInicAct) },
    { "Web", F::Texto, E(Web), 0, SeEscribeSiempre, 80 },
    { "Skin", F::Texto, E(Skin), 0, NoSeEscribe },
    { "Estado", F::EnteroCero, E(Estado), 0, NoSeEscribe },
};

#define S(miembro) MIEMBRO_REGISTRO(TRSucursal, miembro)

// The writable columns are all marked SeEscribeEnCambio, so they belong to the update and not to
// an insert. Widths are those of Sucursales and differ from the entity's: Direccion is cut to 30
// characters here and to 60 there.
const TColumnaRegistro<TRSucursal> kColumnasSucursal[] = {
    { "Id_Sucursal", F::Entero, S(IdSucursal), 0, NoSeEscribe },
    { "Id_Entidad", F::Entero, S(IdEntidad), 0, NoSeEscribe },
    { "CodSucursal", F::Texto, S(CodSucursal), 0, NoSeEscribe },
    { "Nombre", F::Texto, S(Nombre), 0, SeEscribeEnCambio, 40 },
    { "Direccion", F::Texto, S(Direccion), 0, SeEscribeEnCambio, 30 },
    { "Localidad", F::Texto, S(Localidad), 0, SeEscribeEnCambio, 40 },
    { "CodigoProvincia", F::Entero, S(CodigoProvincia), 0, SeEscribeEnCambio },
    { "CodPostal", F::Texto, S(CodPostal), 0, SeEscribeEnCambio, 10 },
    { "Telefono", F::Texto, S(Telefono), 0, SeEscribeEnCambio, 20 },
    { "Fax", F::Texto, S(Fax), 0, SeEscribeEnCambio, 25 },
    { "Titulo1", F::Texto, S(Titulo1), 0, SeEscribeEnCambio, 30 },
    { "Titulo2", F::Texto, S(Titulo2), 0, SeEscribeEnCambio, 30 },
    { "Titulo3", F::Texto, S(Titulo3), 0, SeEscribeEnCambio, 30 },
    { "TituloPantalla", F::Texto, S(TituloPantalla), 0, SeEscribeEnCambio, 40 },
    { "LineaEspecial1", F::Texto, S(LineaEspecial1), 0, SeEscribeEnCambio, 40 },
    { "LineaEspecial2", F::Texto, S(LineaEspecial2), 0, SeEscribeEnCambio, 40 },
    { "Estado", F::EnteroCero, S(Estado), 0, NoSeEscribe },
};

} // namespace

// Like ColumnasSucursal, returns a view of a constant array that lasts as long as the program.
std::span<const TColumnaRegistro<TREntidad>> ColumnasEntidad()
{
    return kColumnasEntidad;
}

std::span<const TColumnaRegistro<TRSucursal>> ColumnasSucursal()
{
    return kColumnasSucursal;
}
