#include "invoicing/stockfacturador.h"

void AsignarAfectaStockTmp() {}
void AsignarDepositosTmp() {}
TImporte CantidadReservadaArticulo(qint64, qint64) { return TImporte(); }
bool VerificarStockArticulo(qint64, qint64, const TImporte &) { return true; }
bool VerificarStockRenglon(const std::function<bool()> &) { return true; }
bool AsignarLotesSeriesRenglon(const QString &, const QString &) { return false; }
bool GrabarLotePartidaRenglon(const TLotePartida &) { return false; }
TLotePartida LotePartidaRenglon() { return {}; }
bool EstadoLotesSeriesOfrecidos(bool &, quint8 &) { return false; }
void AbrirLotesSeriesRenglon() {}
bool VerificarLotesAsignados() { return true; }
void ActualizarIdsRenglonesTmp(const TARCompDetalle &) {}
