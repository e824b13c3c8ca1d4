/*
 * Builds the words and the query behind a list of vouchers. Sets of types and states are reduced
 * to short names, which TextoSinComprobantesMuestra joins into the message for an empty list,
 * while SqlMuestraComprobantes writes the SELECT for a list of ids. A single shared object holds
 * the routines that other subsystems provide, each starting as a notice to the user.
 */
#include "vouchers/comprobantesmuestra.h"

#include "foundation/mensajes.h"
#include "session/permisos.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <bit>

namespace {

// The only member of the set, or -1 when it has none or several.
int unicoMiembro(const SetOfByte &conjunto)
{
    // Counting the bits first means the search below runs only for a set of exactly one member:
    // {5} gives 5, while {5, 9} counts 2 and gives -1.
    int cantidad = 0;
    for (quint8 b : conjunto.bytes())
        cantidad += std::popcount(b);
    if (cantidad != 1)
        return -1;
    for (int c = 0; c <= 255; ++c)
        if (conjunto.contiene(c))
            return c;
    return -1;
}

void disponibleProximamente()
{
    MsjInformacion(QStringLiteral("Disponible próximamente."));
}

} // namespace

QString TextoTiposMuestra(const SetOfTipoComprobante &tipos, bool notasCredito)
{
    QString texto;
    // The tests overwrite texto without returning, so their order sets the priority. Several types
    // that match no known group leave it empty.
    if (tipos.vacio())
        texto = QStringLiteral("Comprobantes");
    if (tipos == TiposPedidosPresupuestos)
        texto = QStringLiteral("Presupuestos");
    if (tipos == TiposVentas)
        texto = QStringLiteral("Comprobantes de Venta");
    // The comparison is exact: the credit notes of sales alone, without those of purchases, do not
    // match.
    if (notasCredito && tipos == TiposNotasCredito + TiposNotasCreditoCompra)
        texto = QStringLiteral("Notas de Credito");
    if (tipos == TiposCompras)
        texto = QStringLiteral("Comprobantes de Compra");
    if (tipos == TiposRemitos)
        texto = QStringLiteral("Remitos");
    // Comes last so that a single type gets its own name even when it is also the whole of a group
    // above.
    const int unico = unicoMiembro(tipos);
    if (unico >= 0)
        texto = GetNombreComprobante(unico);
    return texto;
}

QString TextoEstadosMuestra(const SetOfEstadoComprobante &estados)
{
    QString texto;
    // The order of this list is the priority, as each match replaces the one before: Impago with
    // Anulado gives the name of Anulado.
    for (const quint8 estado : { Estados::Pago, Estados::Impago, Estados::NoFacturado,
             Estados::Anulado, Estados::Asignado, Estados::NoAsignado })
        if (estados.contiene(estado))
            texto = GetNombreEstado(estado);
    // Names a lone state that is not in the list above.
    const int unico = unicoMiembro(estados);
    if (unico >= 0)
        texto = GetNombreEstado(quint8(unico));
    return texto;
}

QString TextoSinComprobantesMuestra(const QString &tipos, const QString &estados)
{
    // "Remitos" with "Anulado" gives No se encuentran "Remitos Anulado"; without a state the
    // separating space goes too.
    return QStringLiteral("No se encuentran \"") + tipos
        + (estados.isEmpty() ? QString() : QStringLiteral(" ") + estados) + QStringLiteral("\"");
}

// A rejected id list becomes IN (NULL), which matches no row, so the statement still runs and
// returns nothing. In the legal number, point of sale 3 and number 125 give 0003-00000125; the
// length test is needed because LPAD also cuts texts longer than its width.
QStringList SqlMuestraComprobantes(const QString &ids, bool agrupado)
{
    // Ids reach the SQL text only as digits and commas.
    const QString lista = EsListaIdsValida(ids) ? ids : QStringLiteral("NULL");
    // The legal number as NroLegalComprobante writes it (a number longer than 8 kept whole);
    // names through joins rather than a function call per row.
    QStringList sql {
        QStringLiteral("SELECT F.Id_Comprobante, T.NombreAbreviado AS TipoAbreviado,"),
        QStringLiteral("  IF(IFNULL(TRIM(F.NroPtoVta), '') = '', F.NroComprobante,"),
        QStringLiteral("     CONCAT(LPAD(TRIM(F.NroPtoVta), 4, '0'), '-',"),
        QStringLiteral(
            "            IF(CHAR_LENGTH(TRIM(F.NroComprobante)) > 8, TRIM(F.NroComprobante),"),
        QStringLiteral(
            "               LPAD(TRIM(F.NroComprobante), 8, '0'))))AS NroComprobanteLegal,"),
        QStringLiteral("  F.Fecha, F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa,"),
        agrupado ? QStringLiteral("  COUNT(F.Id_Comprobante)AS CantComp,")
                 : QStringLiteral("  0 AS CantComp,"),
        QStringLiteral("  F.Total, F.Saldo, F.Estado, E.Nombre AS EstadoSTR"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("  LEFT JOIN TiposComprobantes AS T ON (T.Tipo = F.TipoComprobante)"),
        QStringLiteral("  LEFT JOIN Estados AS E ON (E.Id_Estado = F.Estado)"),
        QStringLiteral("WHERE (F.Id_Comprobante IN (%1))").arg(lista),
    };
    // The filter must be added before GROUP BY, while the WHERE clause is still open, and only
    // when it has text, since a bare AND would break the statement.
    const QString filtro = FiltroPtosVtaDenegados(0x3B, QStringLiteral("F"));
    if (!filtro.trimmed().isEmpty())
        sql << QStringLiteral("  AND ") + filtro;
    if (agrupado)
        sql << QStringLiteral("GROUP BY F.Id_Empresa");
    // Id_Comprobante is unique, so the type and the legal number after it never decide the order;
    // as sort keys they only made the server sort the rows through a temporary table.
    sql << QStringLiteral("ORDER BY F.Fecha, F.Id_Comprobante");
    return sql;
}

// Both hooks start with a notice, so the picker can call them before any subsystem has set its own
// routine.
TServiciosMuestraComprobantes::TServiciosMuestraComprobantes()
    : ImprimirComprobantesPorIds([](const QString &) { disponibleProximamente(); })
    , EditarComprobanteLIva([](qint32) { disponibleProximamente(); })
{ }

TServiciosMuestraComprobantes &ServiciosMuestraComprobantes()
{
    // Built on the first call and shared from then on: a routine set through this reference
    // applies to the whole program.
    static TServiciosMuestraComprobantes s;
    return s;
}
