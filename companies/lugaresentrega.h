#pragma once
// Delivery places of a company (Empresas_LugaresEntrega): the fiscal-address place a company
// gets when it has none, the branch's address for "picked up at the branch", the save and the
// soft deletion.

#include "companies/empresa.h"

// The live places of the company; when it has none, the fiscal-address place ("DF") is created
// once (never in a loop: a company row that yields nothing leaves the list empty). The number of
// live places after that.
int AsegurarLugaresEntrega(qint64 idEmpresa);
// The record cleared and filled with the current branch's address.
void LugarEntregaSucursal(TRLugarEntrega &l);
// Stores the place (new when its id is 0) for its company; the first letter of the address,
// province, town, carrier, cross streets, description and code upper-cased. An empty address is
// refused with "Debe asignar una Direccion".
bool GuardarLugarEntrega(TRLugarEntrega &l);
// State 22: no longer listed nor chosen.
bool EliminarLugarEntrega(qint32 idEmpLugEntrega);
