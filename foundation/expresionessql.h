#pragma once
// SQL fragments that stand in for the schema's small arithmetic functions inside queries over
// many rows: a stored function costs a call per row and argument, the same arithmetic written
// inline is evaluated by the server's expression engine. Each fragment rounds where the function
// does (its parameters and its result are DECIMAL(20,9)), so both give the same figure.

#include <QString>

// AplicarDescuentosVenta(importe, T.Descuento, T.DescuentoTotal) for the sales lines' table
// alias T: the line's discount, then the voucher's, each rounded to nine decimals. importe is an
// SQL expression of our own.
inline QString SqlDescuentosVenta(
    const QString &importe, const QString &tabla = QStringLiteral("V"))
{
    const auto dec
        = [](const QString &x) { return QStringLiteral("CAST(%1 AS DECIMAL(20,9))").arg(x); };
    const QString linea = dec(QStringLiteral("%1 * (100 - %2) / 100")
                                  .arg(dec(importe), dec(tabla + QStringLiteral(".Descuento"))));
    return dec(QStringLiteral("%1 * (100 - %2) / 100")
                   .arg(linea, dec(tabla + QStringLiteral(".DescuentoTotal"))));
}

// kztables.GetNroComprobanteLegalVur(ptoVta, numero): "0001-00000123", or the number alone when
// there is no point of sale.
inline QString SqlNroComprobanteLegal(const QString &ptoVta, const QString &numero)
{
    return QStringLiteral("IF(%1 IS NULL OR TRIM(%1) = '', %2, CONCAT(LPAD(TRIM(%1), 4, '0'), "
                          "'-', LPAD(TRIM(%2), 8, '0')))")
        .arg(ptoVta, numero);
}

// GetNombreAbrevComprobante(tipo) and kztables.GetNomAbrevCondIVAVur(condicion) as lookups the
// server answers once per distinct value (a stored function runs again for every row).
inline QString SqlNombreAbrevComprobante(const QString &tipo)
{
    return QStringLiteral(
        "(SELECT TC.NombreAbreviado FROM TiposComprobantes AS TC WHERE TC.Tipo = %1)")
        .arg(tipo);
}
inline QString SqlNomAbrevCondIVA(const QString &condicion)
{
    return QStringLiteral("(SELECT CI.NOMBREABREVIADO FROM kztables.CondicionesIVAVur AS CI "
                          "WHERE CI.Tipo = %1)")
        .arg(condicion);
}
