#pragma once
// The company of the voucher copied into the draft header, and the price type the voucher works
// with. The draft keeps its own copy: later changes of the company master do not touch it.

#include "companies/empresa.h"

class TEdicionComprobante;

// Writes the header columns from the company (IdEmpresa 0: a one-off customer, the header then
// reset to a final consumer keeping its observations and discount), posts, and leaves the
// header in edit state.
void CargarEmpresaEnCompTMP(TEdicionComprobante &ed, const TREmpresa &emp);
// The company read by id, copied into the header with its price type (see the two below); an id
// that is not in the master: the header takes the id only, nothing else is invented.
void CargarEmpresaEnCompTMP(TEdicionComprobante &ed, qint32 idEmpresa);
// The same for a company row the caller already read (CargarEmpresa, CargarEmpresasPorId).
void CargarEmpresaLeidaEnCompTMP(TEdicionComprobante &ed, const TREmpresa &emp);
// PrecioSeleccionado of the header from the company (see TipoPrecioComprobante); posted.
void AsignarTipoPrecio(TEdicionComprobante &ed, const TREmpresa &emp);
