#pragma once
// The VAT book's data set: the connection's temporary table TmpCompLIVA, one row per voucher of
// the book's class whose VAT-book date lies in the period, with every column the field catalogue
// can show (formatoslibroiva.h), and the other-taxes table OTTmp of the printed book.
//
// The table is built set-based: the voucher rows are chosen once, their VAT-rate rows pivoted by
// rate and their other-tax rows by province (the first live row of each, by key, as the schema's
// look-up functions read them), then joined to the vouchers in one statement, corrected and
// converted by a few UPDATEs. Amounts are cut to 2 decimals (TRUNCATE), never rounded; a row in
// another currency than the branch's has its amounts converted at its own rate into the branch
// currency and rounded to the cent.

#include "foundation/kzfechas.h"
#include "vouchers/tiposcomprobantes.h"

#include <QList>
#include <QString>
#include <functional>

enum class TClaseLIva : quint8 { Ventas, Compras, Recibos };

// "Ventas", "Compras", "Recibos".
QString NombreClaseLIva(TClaseLIva clase);

struct TParametrosLibroIVA
{
    TClaseLIva Clase = TClaseLIva::Ventas;
    qint64 IdFormato = 0;
    QList<int> PtosVta; // Id_PtoVta; empty: every point of sale
    bool FiltraPorProvincia = false;
    int CodProv = 0;
    bool OrdenPorTipo = false;
    TDateTime Desde = 0;
    TDateTime Hasta = 0;
};

// The voucher types of the class, as the type sets stand now; the sales book swaps the ticket
// for the Z closing when the branch option IncluyeCierresZEnIVA is set.
SetOfTipoComprobante TiposClaseLIva(TClaseLIva clase);

// The whole build as one script (statements split by ";" lines): work tables, TmpCompLIVA, its
// corrections and currency conversion, the work tables dropped. The format id is the parameter
// :IdFormatoLIVA; the currency conversion binds :MonedaLIVA and :ValorMonedaLIVA.
QString ScriptTmpCompLIVA(const TParametrosLibroIVA &p);
// The corrections of the class alone (also part of the script above).
QString ScriptCorreccionesTmpCompLIVA(TClaseLIva clase);
// The ORDER BY the table was filled in, for reading it back in that order; with an alias the
// columns are named through it (so that no column alias of the SELECT is taken instead).
QString OrdenTmpCompLIVA(bool ordenPorTipo, const QString &alias = {});
// The amount columns of TmpCompLIVA (all but CotizacionDivisa), in table order.
const QStringList &ColumnasImporteTmpCompLIVA();

// A SELECT of one row per voucher of the table `tablaIds` (its column Id_Comprobante) that has
// VAT-rate rows: B<id> and I<id>, the base and VAT of the first live row of each rate of the book
// (ids 2 exempt, 3 0 %, 9 2.5 %, 4 10.5 %, 5 21 %, 6 27 %, 8 5 %), by key.
QString SelectTasasIVAComprobantes(const QString &tablaIds);
// The province columns of gross-income perceptions, "PercIBBCaba" ... "PercIBBTucuman":
// province n is the n-th.
QStringList ColumnasPercepcionProvincias();
// A SELECT of one row per voucher of the table `tablaIds` (its column Id_Comprobante) that has
// other-tax rows: P1 ... P24, the first live gross-income perception of each province by key, and
// NoGravados, the sum of its concepts not taxed.
QString SelectPercepcionesProvincias(const QString &tablaIds);

namespace platform {
class InterruptibleRunner;
}

// Builds TmpCompLIVA on the main connection (and OTTmp when conOTTmp), running the statements
// one by one; `seguir` is asked before each statement and false stops the build, dropping both
// tables. With `ejecutor` (over the main connection) each statement runs through it, so that the
// user can stop the one the server is running; a stopped statement ends the build the same way.
// QUERYDEBUG writes the script to the debug dump. Server errors are thrown
// (platform::DatabaseError). True when built; the rows built in `filas`.
bool ArmarTmpCompLIVA(const TParametrosLibroIVA &p, bool conOTTmp, int &filas,
    const std::function<bool()> &seguir = {}, platform::InterruptibleRunner *ejecutor = nullptr);
// Drops TmpCompLIVA and OTTmp.
void BorrarTmpCompLIVA();

// "No se encuentran comprobantes en el periodo", with the province when filtering by one.
QString MensajeLibroIVASinComprobantes(const TParametrosLibroIVA &p);
