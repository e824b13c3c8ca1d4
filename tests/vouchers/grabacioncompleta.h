#pragma once
// The save of the invoicing screen as the load test and the benchmark drive it on a connection
// of their own: a numbered invoice (type 13 at point of sale 1 of entity 5) with 5 lines of
// articles 301..305 that keep stock, 2 VAT rows and a stock movement per line, as one unit of
// work; and the same rows written by hand for the benchmark's comparison: statement by statement
// (no unit, no checks), or in one transaction per voucher that holds the numerator row.

#include "articles/stock/stock.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/numeracion/numeracionnucleo.h"

#include <QList>
#include <QStringList>

namespace grabacion {

constexpr qint64 kEntidad = 5;
constexpr int kPtoVta = 1;
constexpr quint8 kTipo = 13;
constexpr int kRenglones = 5;
constexpr int kPrimerArticulo = 301;

// The tables the child rows write (and the aliases the stock procedure and trigger use).
inline const QString kTablasHijos = QStringLiteral(
    "Ventas WRITE, ComprobantesTasasIVA WRITE, Stock WRITE, StockInx WRITE, StockInx AS S WRITE, "
    "Articulos WRITE, Articulos AS A WRITE");

// Quantity of line r (1-based) of voucher i: a few decimals so that sums are exact tests.
inline QString cantidad(int i, int r)
{
    return QStringLiteral("%1.%2").arg(1 + (i + r) % 7).arg((i * 13 + r) % 100, 2, 10, QChar(u'0'));
}

inline TRComprobante plantilla()
{
    TRComprobante c;
    c.IdEntidad = kEntidad;
    c.IdSucursal = 1;
    c.IdPtoVta = kPtoVta;
    c.NroPtoVta = QStringLiteral("0001");
    c.TipoComprobante = kTipo;
    c.IdEmpresa = 77;
    c.CodigoEmpresa = QStringLiteral("C77");
    c.NombreEmpresa = QStringLiteral("Cliente 77");
    c.AfectoStock = true;
    c.Estado = 20;
    return c;
}

// Line r (1-based) of voucher i, of article `articulo`, for the stored header.
inline void llenarRenglon(
    TRCompDetalle &l, const TRComprobante &guardado, int i, int r, qint32 articulo)
{
    l = TRCompDetalle {};
    l.IdEntidad = guardado.IdEntidad;
    l.IdSucursal = guardado.IdSucursal;
    l.IdPtoVta = guardado.IdPtoVta;
    l.IdComprobante = guardado.IdComprobante;
    l.NroPtoVta = guardado.NroPtoVta;
    l.NroComprobante = guardado.NroComprobante;
    l.TipoComprobante = guardado.TipoComprobante;
    l.IdEmpresa = guardado.IdEmpresa;
    l.NroDeRenglon = quint16(r);
    l.IdArticulo = articulo;
    l.DescripcionArticulo = QStringLiteral("Artículo %1").arg(l.IdArticulo);
    l.Cantidad = TImporte::DesdeTexto(cantidad(i, r));
    l.Precio = TImporte::DesdeTexto(QStringLiteral("10.5"));
    l.AfectoStock = true;
    l.Estado = 20;
}

inline void ivaEn(platform::Connection *c, qint32 idComprobante)
{
    platform::Query q(c);
    q.setSql({ QStringLiteral("INSERT INTO ComprobantesTasasIVA (Id_Comprobante, Id_TasaIVA, "
                              "PorcIVA, BaseImp, ImporteIVA, Estado) VALUES"),
        QStringLiteral("(:id, 5, 21, 100, 21, 20), (:id, 4, 10.5, 50, 5.25, 20);") });
    q.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
    q.execSql();
}

// One complete save on connection c; the lines' ids read back go to renglones. Server errors
// are thrown (nothing stored). The save moves the lines' stock itself, in article order, in its
// final call with the number; alReves: the child rows make one call per line instead, from the
// last line to the first, so that two saves can take the articles' row locks in opposite orders.
// primerArticulo: the article of the first line (the others follow it). ptoVta/nroPtoVta: the
// point of sale (serieCompartida: its invoices, debit and credit notes share one series).
inline bool guardar(platform::Connection *c, int i, TARCompDetalle &renglones, bool alReves = false,
    int primerArticulo = kPrimerArticulo, int ptoVta = kPtoVta,
    const QString &nroPtoVta = QStringLiteral("0001"), bool serieCompartida = false)
{
    detail::TContextoNumeracion ctx;
    ctx.idEntidad = kEntidad;
    ctx.idSucursal = 1;
    ctx.mismoNroFactNDebNCre = serieCompartida;
    TRComprobante comp = plantilla();
    comp.IdPtoVta = ptoVta;
    comp.NroPtoVta = nroPtoVta;
    detail::TNumeroRechazado rechazo;
    const auto hijos = [&](const TRComprobante &guardado) {
        renglones.fill(TRCompDetalle {});
        for (int r = 1; r <= kRenglones; ++r)
            llenarRenglon(renglones[size_t(r - 1)], guardado, i, r, primerArticulo + r - 1);
        detail::InsertarRenglonesEn(c, renglones);
        ivaEn(c, guardado.IdComprobante);
        if (!alReves)
            return true;
        for (int k = 0; k < kRenglones; ++k) {
            const size_t r = size_t(kRenglones - 1 - k);
            if (!InsertarStockEn(c, 0, guardado.IdComprobante, renglones[r].IdArticulo, kEntidad, 0,
                    0, (-renglones[r].Cantidad).toString()))
                return false;
        }
        return true;
    };
    QList<TMovimientoStock> movimientos;
    if (!alReves)
        for (int r = 1; r <= kRenglones; ++r)
            movimientos.append(
                { primerArticulo + r - 1, 0, 0, 0, -TImporte::DesdeTexto(cantidad(i, r)) });
    return detail::GuardarComprobanteNumerado(
               c, ctx, comp, hijos, kTablasHijos, rechazo, movimientos)
        == detail::TResultadoNumerado::Guardado;
}

// The numerator advanced (its number left in @nro) and the header written with it (its id in
// @id), by hand.
inline void cabeceraPlana(platform::Connection *c)
{
    c->execute(QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = "
                              "(@nro := ProximoNro) + 1 WHERE Id_PtoVta = %1 AND Tipo = %2")
                   .arg(kPtoVta)
                   .arg(kTipo));
    c->execute(QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                              "TipoComprobante, NroPtoVta, NroComprobante, AfectoStock, Estado) "
                              "VALUES (%1, 1, %2, %3, '0001', @nro, TRUE, 20)")
                   .arg(kEntidad)
                   .arg(kPtoVta)
                   .arg(kTipo));
    c->execute(QStringLiteral("SET @id := LAST_INSERT_ID()"));
}

// What both hand-written saves write after the header: its index copy, the lines in one
// statement, the VAT rows, the stock calls.
inline void filasPlanas(platform::Connection *c, int i)
{
    QStringList valores;
    c->execute(QStringLiteral("INSERT INTO ComprobantesINX (Id_Comp, Id_Entidad, Id_Sucursal, "
                              "Id_PtoVta, TipoComp, Estado) SELECT Id_Comprobante, Id_Entidad, "
                              "Id_Sucursal, Id_PtoVta, TipoComprobante, Estado FROM Facturas "
                              "WHERE Id_Comprobante = @id"));
    for (int r = 1; r <= kRenglones; ++r)
        valores << QStringLiteral("(%1, 1, %2, @id, '0001', %3, @nro, %4, %5, 'Artículo', %6, "
                                  "10.5, TRUE, 20)")
                       .arg(kEntidad)
                       .arg(kPtoVta)
                       .arg(kTipo)
                       .arg(r)
                       .arg(kPrimerArticulo + r - 1)
                       .arg(cantidad(i, r));
    c->execute(QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                              "Id_Comprobante, NroPtoVta, TipoComprobante, NroComprobante, "
                              "NroDeRenglon, Id_Articulo, DescripcionArticulo, Cantidad, Precio, "
                              "AfectoStock, Estado) VALUES ")
        + valores.join(u','));
    c->execute(QStringLiteral("INSERT INTO ComprobantesTasasIVA (Id_Comprobante, Id_TasaIVA, "
                              "PorcIVA, BaseImp, ImporteIVA, Estado) VALUES (@id, 5, 21, 100, 21, "
                              "20), (@id, 4, 10.5, 50, 5.25, 20)"));
    for (int r = 1; r <= kRenglones; ++r)
        c->execute(QStringLiteral("CALL InsertStock(%1, %2, 0, 0, 0, 0, @id, -%3)")
                       .arg(kPrimerArticulo + r - 1)
                       .arg(kEntidad)
                       .arg(cantidad(i, r)));
}

// The same rows by hand, each statement on its own: header with a number taken under a plain
// lock, then the rest (filasPlanas).
inline void plano(platform::Connection *c, int i)
{
    c->execute(QStringLiteral("LOCK TABLES NumeradoresComprobantes WRITE, Facturas WRITE"));
    cabeceraPlana(c);
    c->execute(QStringLiteral("UNLOCK TABLES"));
    filasPlanas(c, i);
}

// The same rows by hand in one read-committed transaction per voucher: the numerator row is
// taken and advanced first, and held until the voucher's last row is written.
inline void planoEnTransaccion(platform::Connection *c, int i)
{
    platform::UnitOfWork unidad(
        c->sqlDatabase(), {}, platform::UnitOfWork::Isolation::ReadCommitted);
    if (!unidad.isActive())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
    cabeceraPlana(c);
    filasPlanas(c, i);
    if (!unidad.commit())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
}

} // namespace grabacion
