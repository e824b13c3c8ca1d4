/*
 * Builds and previews the printed cheque listings. The Imprimir functions ask the user for dates,
 * company or bank and stop at the first cancelled dialog; otherwise they pass the filled
 * parameters to a Descripcion function. That function assembles one SQL statement with bound
 * values, the titles and the columns, and the result goes to MostrarReporteGrilla. The ten kinds
 * of the historical listing share one query whose conditions and order depend on the kind, and the
 * dialogs must fill just what that kind binds. The risk listing chooses companies with one set of
 * cheques and takes its figures from a wider one.
 */
#include "treasury/informescheques.h"

#include "companies/frmempresascodigo.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "printing/columnasgrilla.h"
#include "session/permisos.h"

#include <QDate>

namespace {

// Cheques of the current entity, neither annulled nor deleted.
constexpr TFiltroSistema kFiltroCheques = 0x61;

// The legal number of a voucher from its point-of-sale and number columns.
QString legal(const char *suc, const char *nro)
{
    // Point of sale 3 and number 125 give 0003-00000125. With a blank or NULL point of sale the
    // number comes back as stored, without padding, and a NULL number becomes an empty text, so
    // the column does not turn NULL.
    return QStringLiteral("IF(IFNULL(TRIM(CH.%1), '') = '', IFNULL(CH.%2, ''), CONCAT(LPAD(TRIM("
                          "CH.%1), 4, '0'), '-', LPAD(TRIM(CH.%2), 8, '0')))")
        .arg(QLatin1String(suc), QLatin1String(nro));
}

bool propio(int tipo)
{
    // Relies on the order of TTipoChequesRpt: the own-cheque kinds are 5 to 9, so a new kind
    // numbered above them would be treated as own too.
    return tipo >= ChqRptPropios;
}

bool conRango(int tipo)
{
    // True for kind 0 and for 3 to 9. Both the dialog and the binding of :desde and :hasta ask
    // this function, so a kind whose SQL uses the range must be covered here.
    return tipo == ChqRptHistorico || tipo >= ChqRptDeEmpresa;
}

QString adicionTitulo(const TParamChequesRpt &p)
{
    // The texts passed in end in an open parenthesis that this lambda closes: code 12 gives
    // "Banco(12)" followed by the name. They are plain char literals with accents, hence fromUtf8
    // and not a Latin-1 conversion.
    auto banco = [&p](const char *texto) {
        return QString::fromUtf8(texto) + p.B.Codigo.trimmed() + u')' + p.B.Nombre.trimmed();
    };
    const QString empresa = p.E.Codigo.trimmed() + QStringLiteral(") ") + p.E.Nombre.trimmed();
    switch (p.Tipo) {
    case ChqRptEnCarteraAFecha:
        return QStringLiteral(" en Cartera a Fecha ") + FechaDDMMAAAA(p.Desde);
    case ChqRptDeEmpresa:
        return (p.PorFechaDeposito ? QStringLiteral(" por Depósito de la Empresa (")
                                   : QStringLiteral(" recibidos de la Empresa ("))
            + empresa;
    case ChqRptAEmpresa:
        return (p.PorFechaDeposito ? QStringLiteral(" por Depósito a la Empresa (")
                                   : QStringLiteral(" entregados a la Empresa ("))
            + empresa;
    case ChqRptPropiosDiferidosAFuturo:
        return banco(" Diferidos Propios a Fut. del Banco(");
    case ChqRptPropiosDiferidosEnPeriodo:
        return banco(" Diferidos Propios en Período del Banco(");
    case ChqRptPropiosAnterioresADebitar:
        return banco(" Diferidos Ppios Ant. a Deb del Banco(");
    case ChqRptPropiosADebitar:
        return banco(" Diferidos Ppios a Deb del Banco(");
    default:
        return {};
    }
}

QString marca(const TTablaGrilla &t, int fila, const char *campo)
{
    return t.Entero(fila, QLatin1String(campo)) != 0 ? QStringLiteral("√") : QString();
}

} // namespace

// Expects the parameters of its kind already filled. For kinds 6 to 9 each cheque is compared with
// the bank's account, where the debit carries the opposite sign: a cheque of 500 needs exactly one
// movement of -500. None or two of them both yield the asterisk.
TDescripcionGrilla DescripcionChequesRpt(const TParamChequesRpt &p)
{
    const int k = p.Tipo;
    const bool cartera = k == ChqRptEnCartera;
    TSqlGrilla s;
    // clang-format off
    s.Linea(QStringLiteral("SELECT CH.Id_Cheque, CH.NroInterno, CH.FechaRecibido, CH.FechaDeposito, CH.FechaEgreso, CH.NroCheque,"))
        .Linea(QStringLiteral("  CH.Clase, IFNULL(CC.Nombre, '') AS ClaseSTR, IFNULL(CH.NoALaOrden, 0) AS NoALaOrden, CH.CodigoBanco, CH.Banco,"))
        .Linea(QStringLiteral("  CH.CodigoRecibidoDe, CH.RecibidoDe, CH.EntregadoA, CH.Importe, IFNULL(CH.EnCartera, 0) AS EnCartera,"))
        .Linea(QStringLiteral("  IFNULL(TI.NombreAbreviado, '') AS ComprobanteIngresoTipo, IFNULL(TE.NombreAbreviado, '') AS ComprobanteEgresoTipo,"))
        .Linea(QStringLiteral("  ") + legal("CompIngresoSuc", "CompIngresoNro") + QStringLiteral(" AS ComprobanteIngresoNro,"))
        .Linea(QStringLiteral("  ") + legal("CompEgresoSuc", "CompEgresoNro") + QStringLiteral(" AS ComprobanteEgresoNro,"));
    // clang-format on
    if (k >= ChqRptPropiosDiferidosAFuturo)
        // "*" unless the bank's account holds exactly one live debit of the cheque: its type,
        // payment date, amount and internal number.
        s.Linea(QStringLiteral("  IF((SELECT COUNT(*) FROM CCEmpre AS M WHERE (M.CodigoEmpresa = "
                               "CH.CodigoBanco) AND (M.TipoComprobante = :tipocheque)"))
            .Linea(
                QStringLiteral("    AND (M.Fecha = CH.FechaDeposito) AND (M.Importe = "
                               "-CH.Importe) AND (TRIM(M.NroComprobante) = TRIM(CH.NroInterno))"))
            .Linea(QStringLiteral("    AND (M.Id_Entidad = CH.Id_Entidad) AND NOT (M.Estado IN (3, "
                                  "22))) = 1, ' ', '*') AS EnCtaBco,"))
            .Valor(QStringLiteral("tipocheque"), int(TipoCmp::Cheque));
    else
        s.Linea(QStringLiteral("  ' ' AS EnCtaBco,"));
    // Kinds without the deposit totals still return both columns as zeros, so the result has the
    // same shape for every kind.
    if (cartera)
        s.Linea(QStringLiteral("  DH.CantDepoHoy, DH.TotalDepoHoy"));
    else
        s.Linea(QStringLiteral("  0 AS CantDepoHoy, 0 AS TotalDepoHoy"));
    // clang-format off
    s.Linea(QStringLiteral("FROM Cheques AS CH"))
        .Linea(QStringLiteral("  LEFT JOIN kztables.Clases_Cheques AS CC ON (CC.Id_ClaseCheque = CH.Clase)"))
        .Linea(QStringLiteral("  LEFT JOIN TiposComprobantes AS TI ON (TI.Tipo = CH.CompIngresoTipo)"))
        .Linea(QStringLiteral("  LEFT JOIN TiposComprobantes AS TE ON (TE.Tipo = CH.CompEgresoTipo)"));
    // The subquery is an aggregate without GROUP BY, so it yields exactly one row even when
    // nothing matches. The cross join therefore repeats the two totals on each cheque without
    // multiplying the cheques. Its window runs from 30 days ago to today, both included.
    if (cartera)
        // The cheques in portfolio that can be deposited today, to the cent.
        s.Linea(QStringLiteral("  CROSS JOIN (SELECT COUNT(*) AS CantDepoHoy, IFNULL(SUM(D.Importe), 0) AS TotalDepoHoy"))
            .Linea(QStringLiteral("    FROM Cheques AS D WHERE ") + ArmaFiltroSistema(kFiltroCheques, QStringLiteral("D")))
            .Linea(QStringLiteral("    AND D.EnCartera AND (D.FechaDeposito BETWEEN DATE_SUB(CURDATE(), INTERVAL 30 DAY) AND CURDATE())) AS DH"));
    // clang-format on
    s.Linea(QStringLiteral("WHERE ") + ArmaFiltroSistema(kFiltroCheques, QStringLiteral("CH")));
    // Writes only the condition; the values are bound once after the switch. A kind may call it
    // for two columns, and both then share the same range.
    auto rango = [&s](const char *columna) {
        s.Linea(
            QStringLiteral("  AND (CH.%1 BETWEEN :desde AND :hasta)").arg(QLatin1String(columna)));
    };
    // Internal numbers are stored as text, so the cast makes 9 sort before 10. The cheque id
    // breaks ties and keeps the order stable between prints.
    QString orden
        = QStringLiteral("CH.FechaDeposito, CAST(CH.NroInterno AS UNSIGNED), CH.Id_Cheque");
    const QString porNumero = QStringLiteral("CAST(CH.NroInterno AS UNSIGNED), CH.Id_Cheque");
    switch (k) {
    case ChqRptHistorico:
        rango("FechaRecibido");
        orden = porNumero;
        break;
    case ChqRptEnCartera:
        s.Linea(QStringLiteral("  AND CH.EnCartera"));
        break;
    case ChqRptEnCarteraAFecha:
        // Rebuilds the portfolio as it stood on the date. A cheque received on the 5th and handed
        // over on the 20th is listed for the 10th but not for the 20th, since the exit must be
        // later than the date. With a NULL exit date the comparison is unknown and EnCartera
        // decides.
        s.Linea(QStringLiteral("  AND (CH.FechaRecibido <= :fecha) AND ((CH.FechaEgreso > :fecha) "
                               "OR CH.EnCartera)"));
        s.Valor(QStringLiteral("fecha"), FechaAQDate(p.Desde));
        break;
    case ChqRptDeEmpresa:
    case ChqRptAEmpresa:
        s.Linea(k == ChqRptDeEmpresa ? QStringLiteral("  AND (CH.Id_RecibidoDe = :empresa)")
                                     : QStringLiteral("  AND (CH.Id_EntregadoA = :empresa)"));
        s.Valor(QStringLiteral("empresa"), p.E.IdEmpresa);
        // The date the user chose also sets the order: by received date the listing follows the
        // internal number, by deposit date it keeps the default order.
        rango(p.PorFechaDeposito ? "FechaDeposito" : "FechaRecibido");
        if (!p.PorFechaDeposito)
            orden = porNumero;
        break;
    default:
        // Own cheques hold the bank as the party they were received from. For a range covering
        // March, one received on March 10 and payable on April 15 falls in kind 6; payable on
        // March 20 it falls in 7 and 9. One received on February 20 and payable on March 5 falls
        // in 8 and 9. Kind 9 looks only at the payment date, and kind 5 only at the received date.
        s.Linea(QStringLiteral("  AND (CH.Id_RecibidoDe = :banco)"));
        s.Valor(QStringLiteral("banco"), p.B.IdEmpresa);
        if (k != ChqRptPropiosADebitar && k != ChqRptPropiosAnterioresADebitar)
            rango("FechaRecibido");
        if (k == ChqRptPropiosDiferidosAFuturo)
            s.Linea(QStringLiteral("  AND (CH.FechaDeposito > :hasta)"));
        if (k == ChqRptPropiosDiferidosEnPeriodo || k == ChqRptPropiosADebitar
            || k == ChqRptPropiosAnterioresADebitar)
            rango("FechaDeposito");
        if (k == ChqRptPropiosAnterioresADebitar)
            s.Linea(QStringLiteral("  AND (CH.FechaRecibido < :desde)"));
        orden = k == ChqRptPropios ? QStringLiteral("CH.FechaRecibido, CH.Id_Cheque")
                                   : QStringLiteral("CH.FechaDeposito, CH.Id_Cheque");
        break;
    }
    // Same test as the date dialog. Kinds 1 and 2 have no :desde or :hasta in their text, so
    // nothing is bound for them here.
    if (conRango(k))
        s.Valor(QStringLiteral("desde"), FechaAQDate(p.Desde))
            .Valor(QStringLiteral("hasta"), FechaAQDate(p.Hasta));
    s.Linea(QStringLiteral("ORDER BY ") + orden);

    TDescripcionGrilla d;
    QString titulo = cartera ? QStringLiteral("Cheques en Cartera")
                             : QStringLiteral("Reporte Histórico de Cheques");
    QString etiqueta
        = cartera ? QStringLiteral("Cheques en Cartera") : QStringLiteral("Histórico de Cheques");
    // The kind's own wording comes first and the range after it. Kind 2 already carries its single
    // date from adicionTitulo, so it gets no range.
    const QString adicion = adicionTitulo(p)
        + (conRango(k) ? QStringLiteral(" entre el ") + FechaDDMMAAAA(p.Desde)
                    + QStringLiteral(" y ") + FechaDDMMAAAA(p.Hasta)
                       : QString());
    d.Titulo = titulo + adicion;
    d.TituloEtiqueta = etiqueta + adicion;
    d.Apaisado = true;
    d.NombreArchivo = d.Titulo;
    d.TituloConteoFinal = QStringLiteral("Cantidad de Cheques :");
    TNivelGrilla n;
    n.Sql = s;
    TColumnaGrilla ingreso
        = ColumnaTexto(QStringLiteral("ComprobanteIngresoNro"), QStringLiteral("Comp.Nro"), 26);
    TColumnaGrilla egreso
        = ColumnaTexto(QStringLiteral("ComprobanteEgresoNro"), QStringLiteral("Comp.Nro"), 26);
    TColumnaGrilla importe
        = ColumnaImporte(QStringLiteral("Importe"), QStringLiteral("Importe"), 22, true);
    n.Columnas = {
        ColumnaTexto(QStringLiteral("NroInterno"), QStringLiteral("Nro.Int."), 14),
        ColumnaFecha(QStringLiteral("FechaRecibido"), QStringLiteral("F.Ingreso")),
        ColumnaFecha(QStringLiteral("FechaDeposito"), QStringLiteral("F.Deposito")),
        ColumnaFecha(QStringLiteral("FechaEgreso"), QStringLiteral("F.Egreso")),
        ColumnaTexto(QStringLiteral("NroCheque"), QStringLiteral("Nro Cheque"), 16),
        ColumnaTexto(QStringLiteral("ClaseSTR"), QStringLiteral("Clase"), 16),
        ColumnaTexto(QStringLiteral("CodigoBanco"), QStringLiteral("Cod.Banco"), 14),
        ColumnaTexto(QStringLiteral("Banco"), QStringLiteral("Banco"), 26),
        ColumnaTexto(QStringLiteral("RecibidoDe"), QStringLiteral("Recibido De"), 30),
        ingreso,
        ColumnaTexto(QStringLiteral("EntregadoA"), QStringLiteral("Entregado A"), 30),
        egreso,
        ColumnaTexto(QStringLiteral("NoALaOrden"), QStringLiteral("No a la Orden"), 10),
        importe,
        ColumnaTexto(QStringLiteral("EnCtaBco"), QString(), 4),
        ColumnaTexto(QStringLiteral("EnCartera"),
            k == ChqRptDeEmpresa ? QStringLiteral("En Cartera") : QString(), 10),
    };
    d.Niveles = { n };
    // Joins the voucher type to its number in one cell. The outer trim covers either half being
    // empty, so a cheque without a voucher shows an empty cell and not a lone space. The two type
    // aliases are read only here, not as columns, so they must stay in the SELECT.
    d.TextoCelda
        = [](const TTablaGrilla &t, int fila, const TColumnaGrilla &c) -> std::optional<QString> {
        if (c.Campo == QLatin1String("ComprobanteIngresoNro"))
            return (t.Texto(fila, QStringLiteral("ComprobanteIngresoTipo")).trimmed() + u' '
                + t.Texto(fila, c.Campo))
                .trimmed();
        if (c.Campo == QLatin1String("ComprobanteEgresoNro"))
            return (t.Texto(fila, QStringLiteral("ComprobanteEgresoTipo")).trimmed() + u' '
                + t.Texto(fila, c.Campo))
                .trimmed();
        if (c.Campo == QLatin1String("NoALaOrden") || c.Campo == QLatin1String("EnCartera"))
            return marca(t, fila, c.Campo.toLatin1().constData());
        // No value is different from an empty text: a zero flag above returns an empty cell on
        // purpose, while other columns supply no text of their own from here.
        return std::nullopt;
    };
    if (cartera)
        d.LineasResumen = [](const TTablaGrilla &t) {
            // The totals travel on the rows, so there must be a first row to read. Nothing is lost
            // when there is none: the cheques to deposit are a subset of those listed, so both
            // totals would be zero.
            if (t.Filas.empty())
                return QStringList();
            return QStringList {
                QStringLiteral("Cantidad de Cheques a Depositar Hoy : ")
                    + QString::number(t.Entero(0, QStringLiteral("CantDepoHoy"))),
                QStringLiteral("Total en Cheques a Depositar Hoy : ")
                    + FormatearNumero(
                        GetMascaraImporte(), t.Importe(0, QStringLiteral("TotalDepoHoy"))),
            };
        };
    return d;
}

// The range and the single-date dialogs exclude each other, because kind 2 is not a range kind and
// reuses Desde. Declining the deposit date question does not cancel; it selects the received date.
void ImprimirChequesRpt(int tipo)
{
    TParamChequesRpt p;
    p.Tipo = tipo;
    const SetOfClasesEmpresas todas = ClasesEmpresa(QStringLiteral("*"));
    if ((tipo == ChqRptDeEmpresa || tipo == ChqRptAEmpresa)
        && IngresarCodigoEmpresa(QString(), p.E, true, todas) != QMessageBox::Ok)
        return;
    if (conRango(tipo)
        && PedirRangoFechas(QStringLiteral("Cheques Entre Fechas"), p.Desde, p.Hasta)
            != QMessageBox::Ok)
        return;
    if (tipo == ChqRptEnCarteraAFecha
        && PedirFecha(QStringLiteral("Fecha Historico En Cartera"), p.Desde) != QMessageBox::Ok)
        return;
    if (tipo == ChqRptDeEmpresa || tipo == ChqRptAEmpresa)
        p.PorFechaDeposito = MsjConfirmacion(QStringLiteral("Por Fecha Deposito ?."));
    if (propio(tipo)
        && IngresarCodigoEmpresa(QString(), p.B, false, ClasesEmpresa(QStringLiteral("B")))
            != QMessageBox::Ok)
        return;
    MostrarReporteGrilla(DescripcionChequesRpt(p));
}

// The outer cheques, filtered by date and bank, only decide which companies appear; the joined
// subquery F supplies the figures. F repeats once per outer cheque, hence MAX: a company with
// three cheques in the range and a total of 500 would show 1500 with SUM. The null-safe comparison
// on the class keeps companies whose class is NULL, which a plain inequality would drop. Delivered
// cheques count from two days before today onwards.
TDescripcionGrilla DescripcionRiesgoCheques(const TParamRiesgoCheques &p)
{
    TSqlGrilla s;
    // clang-format off
    s.Linea(QStringLiteral("SELECT CH.Id_RecibidoDe, MAX(CH.CodigoRecibidoDe) AS CodigoRecibidoDE, MAX(CH.RecibidoDe) AS RecibidoDE,"))
        .Linea(QStringLiteral("  MAX(F.CantTotChq) AS CantTotChq, MAX(F.TotImpCheques) AS TotImpCheques,"))
        .Linea(QStringLiteral("  MAX(F.CantEnCartera) AS CantEnCartera, MAX(F.TotEnCartera) AS TotEnCartera,"))
        .Linea(QStringLiteral("  MAX(F.CantEntregados) AS CantEntregados, MAX(F.ImpEntregados) AS ImpEntregados"))
        .Linea(QStringLiteral("FROM Cheques AS CH"))
        // Not a bank: own cheques are received from the bank they are drawn on.
        .Linea(QStringLiteral("  JOIN Empresas AS R ON (R.Id_Empresa = CH.Id_RecibidoDe) AND NOT (R.Clase <=> 'B')"))
        // Figures over all of the company's cheques, whatever their dates.
        .Linea(QStringLiteral("  JOIN (SELECT e.Id_RecibidoDe, COUNT(*) AS CantTotChq, SUM(e.Importe) AS TotImpCheques,"))
        .Linea(QStringLiteral("    SUM(IFNULL(e.EnCartera, 0)) AS CantEnCartera, SUM(IF(e.EnCartera, e.Importe, 0)) AS TotEnCartera,"))
        .Linea(QStringLiteral("    SUM(NOT IFNULL(e.EnCartera, 0) AND (e.FechaDeposito >= DATE_SUB(CURDATE(), INTERVAL 2 DAY))) AS CantEntregados,"))
        .Linea(QStringLiteral("    SUM(IF(NOT IFNULL(e.EnCartera, 0) AND (e.FechaDeposito >= DATE_SUB(CURDATE(), INTERVAL 2 DAY)), e.Importe, 0)) AS ImpEntregados"))
        .Linea(QStringLiteral("    FROM Cheques AS e"));
    // clang-format on
    if (const QString f = FiltroPtosVtaDenegados(0x29, QStringLiteral("e")); !f.isEmpty())
        s.Linea(QStringLiteral("    WHERE ") + f);
    s.Linea(QStringLiteral(
                "    GROUP BY e.Id_RecibidoDe) AS F ON (F.Id_RecibidoDe = CH.Id_RecibidoDe)"))
        .Linea(QStringLiteral("WHERE (CH.FechaDeposito BETWEEN :desde AND :hasta)"))
        .Valor(QStringLiteral("desde"), FechaAQDate(p.Desde))
        .Valor(QStringLiteral("hasta"), FechaAQDate(p.Hasta));
    // Narrows the companies listed, not their figures, which still include cheques delivered
    // elsewhere.
    if (p.IdBanco != 0)
        s.Linea(QStringLiteral("  AND (CH.Id_EntregadoA = :banco)"))
            .Valor(QStringLiteral("banco"), p.IdBanco);
    // The filter can be empty, and a dangling AND would break the statement. The subquery's filter
    // above is guarded likewise, with WHERE because it has no other condition.
    if (const QString f = FiltroPtosVtaDenegados(0x69, QStringLiteral("CH")); !f.isEmpty())
        s.Linea(QStringLiteral("  AND ") + f);
    s.Linea(QStringLiteral("GROUP BY CH.Id_RecibidoDe ORDER BY RecibidoDE, CodigoRecibidoDE"));

    TDescripcionGrilla d;
    d.Titulo = QStringLiteral("Riesgo Fianciero Cheques por Fecha Depósito entre el entre el ")
        + FechaDDMMAAAA(p.Desde) + QStringLiteral(" y ") + FechaDDMMAAAA(p.Hasta);
    d.TituloEtiqueta = d.Titulo;
    d.NombreArchivo = QStringLiteral("Riesgo Financiero de Cheques");
    d.Apaisado = true;
    d.TituloConteoFinal = QStringLiteral("Totales");
    TNivelGrilla n;
    n.Sql = s;
    // Counts are built as text columns, so they need right alignment set by hand to line up as
    // figures.
    auto cantidad = [](const char *campo, const char *titulo) {
        TColumnaGrilla c = ColumnaTexto(QLatin1String(campo), QLatin1String(titulo), 26);
        c.Alineacion = platform::report::Align::Right;
        return c;
    };
    n.Columnas = {
        ColumnaTexto(QStringLiteral("CodigoRecibidoDE"), QStringLiteral("Código"), 20),
        ColumnaTexto(QStringLiteral("RecibidoDE"), QStringLiteral("Empresa"), 60),
        cantidad("CantTotChq", "Historicos Cantidad"),
        ColumnaImporte(QStringLiteral("TotImpCheques"), QStringLiteral("Historicos Total"), 30),
        cantidad("CantEnCartera", "En Cartera Cantidad"),
        ColumnaImporte(
            QStringLiteral("TotEnCartera"), QStringLiteral("En Cartera Total"), 30, true),
        cantidad("CantEntregados", "Entregados A Vencer Cantidad"),
        ColumnaImporte(
            QStringLiteral("ImpEntregados"), QStringLiteral("Entregados A Vencer Total"), 30, true),
    };
    d.Niveles = { n };
    return d;
}

void ImprimirRiesgoFinancieroCheques()
{
    TParamRiesgoCheques p;
    const QDate hoy = QDate::currentDate();
    // Proposes almost a year each way from today, so that cheques still to fall due are included.
    p.Desde = QDateAFecha(hoy.addDays(-364));
    p.Hasta = QDateAFecha(hoy.addDays(364));
    if (PedirRangoFechas(QStringLiteral("Cheques entre Fechas"), p.Desde, p.Hasta)
        != QMessageBox::Ok)
        return;
    if (MsjConfirmacion(QStringLiteral("Desea Filtrar Por Entidad Receptora?."))) {
        TREmpresa banco;
        // Accepting without a bank also stops here, because an id of 0 would mean no filter and
        // print all of them.
        if (MostrarEmpresas(QStringLiteral("Seleccione un Banco"), EmpOrdXCodigo, false,
                ClasesEmpresa(QStringLiteral("B")), banco)
                != QMessageBox::Ok
            || banco.IdEmpresa == 0)
            return;
        p.IdBanco = banco.IdEmpresa;
    }
    MostrarReporteGrilla(DescripcionRiesgoCheques(p));
}
