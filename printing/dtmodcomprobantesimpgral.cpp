/*
 * Holds the queries a voucher print reads and opens them for one voucher. Opening creates the
 * shared module when needed and then loads the header, lines, other taxes and export row by the
 * same voucher id. The module is reused between openings, so each one replaces the data of the one
 * before.
 */
#include "printing/dtmodcomprobantesimpgral.h"

#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"

std::unique_ptr<TDtModComprobantesImpGral> DtModComprobantesImpGral;

TDtModComprobantesImpGral::TDtModComprobantesImpGral()
    : MyQCompCalc(ConsultaDtMod())
    , MyQCompDetCalc(ConsultaDtMod())
    , MyQCompCalcOTributos(ConsultaDtMod())
    , MyQCompCalcExpImp(ConsultaDtMod())
{ }

void CrearDtModComprobantesImpGral()
{
    // An existing module is kept with its open queries and PDF settings; replacing it would leave
    // references to it dangling.
    if (!DtModComprobantesImpGral)
        DtModComprobantesImpGral = std::make_unique<TDtModComprobantesImpGral>();
}

void LiberarDtModComprobantesImpGral()
{
    DtModComprobantesImpGral.reset();
}

namespace {

QString ordenRenglones(quint8 orden)
{
    // A code outside the table gives an empty text, which the caller takes to mean no ORDER BY at
    // all.
    return TextoSegunTabla<int>(orden,
        { { OrdenRenglonNro, "ORDER BY NroRenglon" },
            { OrdenRenglonCodigo, "ORDER BY CodigoArticulo" },
            { OrdenRenglonCantidad, "ORDER BY Cantidad" },
            { OrdenRenglonDescripcion, "ORDER BY Descripcion" },
            { OrdenRenglonImporte, "ORDER BY ImportePantalla" } },
        "");
}

void abrir(platform::Query &q, const QStringList &sql, qint64 id)
{
    // The same query objects serve one voucher after another, so the old result is closed before
    // its statement is replaced. The parameter exists once the text is set, which is why it is
    // given a value after that.
    q.close();
    q.setSql(sql);
    q.paramByName(QStringLiteral("id")).setAsInteger(id);
    q.open();
}

} // namespace

bool AbrirCalculoComprobante(qint64 idComprobante, quint8 orden)
{
    if (idComprobante == 0)
        return false;
    CrearDtModComprobantesImpGral();
    TDtModComprobantesImpGral &m = *DtModComprobantesImpGral;
    // The currency names come with the row: the currency table belongs to a later subsystem.
    abrir(*m.MyQCompCalc,
        { QStringLiteral("SELECT C.*, GetNombreDivisa(C.DivisaEq) AS NombreDivisaEq,"),
            QStringLiteral("  GetNombreAbrDivisa(C.DivisaEq) AS AbrevDivisaEq,"),
            QStringLiteral("  GetNombreDivisa(C.DivisaComprobante) AS NombreDivisaComp,"),
            QStringLiteral("  GetNombreAbrDivisa(C.DivisaComprobante) AS AbrevDivisaComp"),
            QStringLiteral("FROM ComprobantesCalc AS C"), QStringLiteral("WHERE (C.Id_Comp = :id)"),
            QStringLiteral("ORDER BY C.Id_ComprobanteCalc LIMIT 1") },
        idComprobante);
    QStringList lineas { QStringLiteral("SELECT * FROM CompDetallesCalc"),
        QStringLiteral("WHERE (Id_Comp = :id)") };
    const QString orden_ = ordenRenglones(orden);
    // The row id settles ties: with code 2 the lines go by Cantidad, and equal quantities come out
    // in the same order on each print.
    if (!orden_.isEmpty())
        lineas << orden_ + QStringLiteral(", Id_CompDetalleCalc");
    abrir(*m.MyQCompDetCalc, lineas, idComprobante);
    abrir(*m.MyQCompCalcOTributos,
        { QStringLiteral("SELECT * FROM CompCalcOtrosTributos"),
            QStringLiteral("WHERE (Id_Comp = :id)") },
        idComprobante);
    abrir(*m.MyQCompCalcExpImp,
        { QStringLiteral("SELECT * FROM CompCalcExpImp"), QStringLiteral("WHERE (Id_Comp = :id)") },
        idComprobante);
    // The header alone decides the result; a voucher without lines, other taxes or an export row
    // still counts as opened.
    return !m.MyQCompCalc->isEmpty();
}
