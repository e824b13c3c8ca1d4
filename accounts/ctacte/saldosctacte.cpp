/*
 * Builds and prints the balance listings of the current accounts. Apart from the verification,
 * they work in two stages: ArmarTmpCCSaldo sums the ledger once into the temporary table
 * TmpCCSaldo, then a description joins that table to the companies and is read as a grid report.
 * The table is shared state of the connection: it must be built before a description is read, and
 * a new build replaces the previous one. The debit/credit listings give one report per currency,
 * the general one puts the currencies together. The verification skips the table and compares
 * ledger and vouchers in a single query.
 */
#include "accounts/ctacte/saldosctacte.h"

#include "companies/dtmodempresas.h"
#include "companies/frmclaseempresa.h"
#include "companies/frmempresascodigo.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgbase.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "printing/columnasgrilla.h"
#include "session/permisos.h"

#include <QDate>
#include <QProgressDialog>
#include <functional>

namespace {

// Ledger rows: entity, neither annulled nor deleted (under the user's own scope).
constexpr TFiltroSistema kFiltroMovs = 0x61;
// Companies: entity, not deleted; and neither annulled.
constexpr TFiltroSistema kFiltroEmpresas = 0x21;
constexpr TFiltroSistema kFiltroEmpresasVivas = 0x61;

// A temporary table is visible only to its own connection, so simultaneous users do not collide.
// The listing queries spell the name out in their text, so a new name has to be changed there too.
const QString kTabla = QStringLiteral("TmpCCSaldo");

// A listing of one row a company, counted at the end.
TDescripcionGrilla descripcionEmpresas(const QString &titulo, const QString &archivo)
{
    TDescripcionGrilla d;
    d.Titulo = titulo;
    d.TituloEtiqueta = titulo;
    d.NombreArchivo = archivo;
    d.TituloConteoFinal = QStringLiteral("Cantidad de Empresas :");
    return d;
}

// The balances of the temporary table with their company, its class and the currency.
void desdeSaldosEmpresas(TSqlGrilla &s)
{
    // clang-format off
    s.Linea(QStringLiteral("FROM TmpCCSaldo AS T JOIN Empresas AS E ON (E.Id_Empresa = T.Id_Empresa)"))
        .Linea(QStringLiteral("  LEFT JOIN Empresas_Clases AS EC ON (EC.Tipo = E.Clase) AND (EC.Id_Entidad = E.Id_Entidad)"))
        .Linea(QStringLiteral("  LEFT JOIN Divisas AS D ON (D.Codigo = T.Divisa)"));
    // clang-format on
}

// The company's code, name, telephone and contact, first columns of the balance listings.
std::vector<TColumnaGrilla> columnasContactoEmpresa()
{
    return {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Código"), 20),
        ColumnaTexto(QStringLiteral("Nombre"), QStringLiteral("Empresa"), 60),
        ColumnaTexto(QStringLiteral("Telefono"), QStringLiteral("Teléfono"), 28),
        ColumnaTexto(QStringLiteral("Contacto"), QStringLiteral("Contacto"), 30),
    };
}

// "AND (alias.Clase IN (:clase65, ...))" with each letter bound; nothing for every class.
void condicionClases(TSqlGrilla &s, const SetOfClasesEmpresas &clases, const QString &alias)
{
    // Without the condition, companies whose Clase is NULL stay in the listing; an IN list would
    // drop them.
    if (AdmiteTodasLasClases(clases))
        return;
    QStringList marcas;
    for (int c = 1; c <= 255; ++c)
        if (clases.contiene(c)) {
            // Named by the character's code because the character itself may not be valid in a
            // parameter name: 'V' is bound as :clase86.
            const QString nombre = QStringLiteral("clase%1").arg(c);
            marcas << u':' + nombre;
            s.Valor(nombre, QString(QChar::fromLatin1(char(c))));
        }
    s.Linea(QStringLiteral("  AND (") + alias + QStringLiteral(".Clase IN (") + marcas.join(u',')
        + QStringLiteral("))"));
}

QString lado(bool alDebe)
{
    return alDebe ? QStringLiteral("Debe") : QStringLiteral("Haber");
}

// Letra is the code that selects the balances of a listing, Nombre the text for its title.
struct TDivisa
{
    QString Letra, Nombre;
};

// The currencies of TmpCCSaldo that have a balance on the side (with the zero-format rule).
std::vector<TDivisa> divisasConSaldo(bool alDebe)
{
    // MAX is there because only Divisa is grouped, and a code missing from Divisas shows as its
    // own letter. The rounding must match the one in DescripcionSaldosDebeHaber: a currency whose
    // only balance is 0.004 rounds to 0.00 and gets no report, just as its row would not be
    // listed.
    TSqlGrilla s;
    s.Linea(QStringLiteral("SELECT T.Divisa, MAX(IFNULL(D.Nombre, T.Divisa)) AS Nombre"))
        .Linea(QStringLiteral("FROM TmpCCSaldo AS T LEFT JOIN Divisas AS D ON (D.Codigo = "
                              "T.Divisa)"))
        .Linea(QStringLiteral("WHERE (ROUND(T.Saldo, 2) ") + (alDebe ? u'>' : u'<')
            + QStringLiteral(" 0)"))
        .Linea(QStringLiteral("GROUP BY T.Divisa ORDER BY T.Divisa"));
    const TTablaGrilla t = LeerFilas(s);
    std::vector<TDivisa> r;
    for (int i = 0; i < int(t.Filas.size()); ++i)
        r.push_back({ t.Texto(i, QStringLiteral("Divisa")).trimmed(),
            t.Texto(i, QStringLiteral("Nombre")).trimmed() });
    return r;
}

void avisarVariasDivisas(size_t cantidad)
{
    if (cantidad > 1)
        MsjInformacion(QStringLiteral("Se encontraron movimientos en distintas divisas.\n"
                                      "Por esta razón se generará un informe por cada una de "
                                      "estas."));
}

// Runs `paso` for 0..n-1 under a progress window; false once the user cancels.
bool conProgreso(const QString &texto, int n, const std::function<void(int)> &paso)
{
    // The window appears only when the run is expected to last longer than half a second.
    QProgressDialog progreso(texto, QStringLiteral("Cancelar"), 0, n, PropietarioDialogo());
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setMinimumDuration(500);
    for (int i = 0; i < n; ++i) {
        // On a modal progress window setValue also processes pending events, which is how a click
        // on Cancelar gets noticed. The check comes before the step, so a step already begun is
        // completed.
        progreso.setValue(i);
        if (progreso.wasCanceled())
            return false;
        paso(i);
    }
    progreso.setValue(n);
    return true;
}

// Reads and previews (or prints) the listing; nothing at all without rows.
bool mostrar(TDescripcionGrilla d, bool previa = true)
{
    TReporteGrilla r(std::move(d));
    // Currencies are picked from the whole table, so a salesman may have no balance in one of
    // them; that combination is passed over here instead of giving an empty report.
    if (!r.Leer())
        return false;
    r.Armar();
    if (previa)
        r.Mostrar();
    else
        r.Imprimir();
    return true;
}

// The debit/credit listings: one report per currency with balances on the side.
void saldosPorDivisa(const TParamSaldosCtaCte &p, const QString &titulo, bool siempreDivisa)
{
    // Built first, since the choice of currencies and the listings below read from it; one build
    // serves the reports of this run.
    ArmarTmpCCSaldo(p);
    const std::vector<TDivisa> divisas = divisasConSaldo(p.AlDebe);
    avisarVariasDivisas(divisas.size());
    // The result is not needed: cancelling just leaves out the currencies still to come.
    conProgreso(QStringLiteral("Saldos de Cuentas Corrientes"), int(divisas.size()), [&](int i) {
        const QString t = siempreDivisa || divisas.size() > 1
            ? titulo + QStringLiteral(" en ") + divisas[size_t(i)].Nombre
            : titulo;
        mostrar(DescripcionSaldosDebeHaber(p, divisas[size_t(i)].Letra, t));
    });
}

bool preguntarOrden()
{
    return MsjConfirmacion(QStringLiteral("Listado Ordenado por Nombre de Empresa?"));
}

} // namespace

// Leaves one row per company and currency, positive for a debit balance and negative for a credit
// one. A company that moved in two currencies has two rows, and they are never added together.
void ArmarTmpCCSaldo(const TParamSaldosCtaCte &p)
{
    // An earlier listing on this connection may have left the table behind, and the CREATE below
    // would then fail.
    EjecutarSqlGrilla(
        TSqlGrilla().Linea(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kTabla));
    // One pass over the ledger for every currency: per company (or per salesman) and currency.
    const QString clave
        = p.AgrupadoXVendedores ? QStringLiteral("E.Id_Vendedor") : QStringLiteral("C.Id_Empresa");
    TSqlGrilla s;
    s.Linea(QStringLiteral("CREATE TEMPORARY TABLE ") + kTabla
        + QStringLiteral(" (PRIMARY KEY (Id_Empresa, Divisa)) ENGINE=MEMORY"));
    // When grouped by salesman, his id is stored under Id_Empresa, so the later join to Empresas
    // finds the salesman's own record. Companies 10 and 11 of salesman 7, with 100 and -40 in one
    // currency, give a single row for 7 with 60.
    s.Linea(QStringLiteral("SELECT ") + clave
        + QStringLiteral(" AS Id_Empresa, IFNULL(C.Divisa, 'P') AS Divisa, MAX(E.Id_Vendedor) AS "
                         "Id_Vendedor, SUM(C.Importe) AS Saldo"));
    s.Linea(
        QStringLiteral("FROM CCEmpre AS C JOIN Empresas AS E ON (E.Id_Empresa = C.Id_Empresa)"));
    s.Linea(QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(kFiltroMovs, QStringLiteral("C")));
    // A Hasta of 0 means no date limit, and the whole ledger is summed.
    if (p.Hasta != 0) {
        s.Linea(QStringLiteral("  AND (C.Fecha <= :hasta)"));
        s.Valor(QStringLiteral("hasta"), FechaAQDate(p.Hasta));
    }
    // The salesman's id is part of the primary key here and cannot be NULL, so companies without a
    // salesman are left out. Clases has no effect in this mode.
    if (p.AgrupadoXVendedores)
        s.Linea(QStringLiteral("  AND (E.Id_Vendedor IS NOT NULL)"));
    else
        condicionClases(s, p.Clases, QStringLiteral("E"));
    // The <=> comparison treats NULL as a value, so a company without a class is kept. With a
    // plain = the condition would be NULL for it and the row would be lost.
    if (p.SinAnuladas)
        s.Linea(QStringLiteral("  AND NOT (E.Clase <=> 'A')"));
    if (p.IdVendedor != 0) {
        s.Linea(QStringLiteral("  AND (E.Id_Vendedor = :vendedor)"));
        s.Valor(QStringLiteral("vendedor"), p.IdVendedor);
    }
    // Groups by the same IFNULL as the selected column. Grouping by the bare C.Divisa would give
    // separate groups for NULL and 'P', both stored as 'P', and the primary key would reject the
    // second.
    s.Linea(QStringLiteral("GROUP BY ") + clave + QStringLiteral(", IFNULL(C.Divisa, 'P')"));
    // Only an exact 0 is dropped here; balances under half a cent stay in the table and are
    // filtered by the rounding in the debit/credit listings.
    s.Linea(QStringLiteral("HAVING NOT (SUM(C.Importe) = 0)"));
    EjecutarSqlGrilla(s);
}

// Describes the listing of one currency and one side over the table already built. The sign of the
// balance selects the side and the amount is shown without it: -150.25 is listed at the Haber as
// 150.25 and does not appear at the Debe.
TDescripcionGrilla DescripcionSaldosDebeHaber(
    const TParamSaldosCtaCte &p, const QString &divisa, const QString &titulo)
{
    TDescripcionGrilla d = descripcionEmpresas(titulo, QStringLiteral("Saldos Cta Cte"));
    TNivelGrilla n;
    // clang-format off
    n.Sql.Linea(QStringLiteral("SELECT E.Id_Empresa, E.Codigo, E.Nombre, E.CUIT AS Cuit, E.Telefono, E.Contacto,"))
        .Linea(QStringLiteral("  IFNULL(EC.Nombre, '') AS ClaseSTR, E.Clase, E.FechaUltimaOper, T.Divisa,"))
        .Linea(QStringLiteral("  IFNULL(D.Abreviacion, '') AS DivisaAbrev, ABS(T.Saldo) AS Saldo"));
    desdeSaldosEmpresas(n.Sql);
    // A balance that shows as 0.00 is no balance.
    n.Sql.Linea(QStringLiteral("WHERE (T.Divisa = :divisa) AND (ROUND(T.Saldo, 2) ") + (p.AlDebe ? u'>' : u'<') + QStringLiteral(" 0)"))
        .Valor(QStringLiteral("divisa"), divisa);
    // clang-format on
    if (p.AgrupadoXVendedores)
        n.Sql.Linea(QStringLiteral("  AND (E.Clase = 'V')"));
    // Filtering at this point lets one table serve the reports of several salesmen. In the grouped
    // mode the rows are the salesmen themselves, and the condition would test the salesman
    // assigned to them.
    if (p.IdVendedor != 0 && !p.AgrupadoXVendedores)
        n.Sql.Linea(QStringLiteral("  AND (E.Id_Vendedor = :vendedor)"))
            .Valor(QStringLiteral("vendedor"), p.IdVendedor);
    // The filter can come back empty, and a lone AND would break the query.
    if (const QString f = FiltroPtosVtaDenegados(kFiltroEmpresasVivas, QStringLiteral("E"));
        !f.isEmpty())
        n.Sql.Linea(QStringLiteral("  AND ") + f);
    // By amount, the largest balance comes first whatever its sign, and the name settles ties.
    n.Sql.Linea(p.PorNombre ? QStringLiteral("ORDER BY E.Nombre, E.Codigo")
                            : QStringLiteral("ORDER BY ABS(T.Saldo) DESC, E.Nombre"));
    n.Columnas = columnasContactoEmpresa();
    n.Columnas.insert(n.Columnas.end(),
        {
            ColumnaImporte(QStringLiteral("Saldo"), QStringLiteral("Saldo"), 24, true),
            ColumnaTexto(QStringLiteral("ClaseSTR"), QStringLiteral("Clase"), 16),
            ColumnaFecha(QStringLiteral("FechaUltimaOper"), QStringLiteral("F.Ult.Oper"), 14),
        });
    d.Niveles = { n };
    return d;
}

// Goes through the same builder as the debit/credit listings, so it replaces whatever table they
// left on the connection.
void ArmarTmpCCSaldoGeneral(TDateTime hasta, const SetOfClasesEmpresas &clases, bool conAnuladas)
{
    TParamSaldosCtaCte p;
    p.Hasta = hasta;
    p.Clases = clases;
    p.SinAnuladas = !conAnuladas;
    ArmarTmpCCSaldo(p);
}

// Lists one row per company and currency, with the sign deciding the column: -80.00 gives a NULL
// Debe and a Haber of 80.00. There is no rounding condition here, so a balance under half a cent
// still has its row.
TDescripcionGrilla DescripcionSaldosGenerales(const QString &titulo)
{
    TDescripcionGrilla d = descripcionEmpresas(titulo, QStringLiteral("Saldos Generales"));
    d.Apaisado = true;
    TNivelGrilla n;
    // clang-format off
    n.Sql.Linea(QStringLiteral("SELECT E.Id_Empresa, E.Codigo, E.Nombre, E.Telefono, E.Contacto, IFNULL(EC.Nombre, '') AS ClaseSTR,"))
        .Linea(QStringLiteral("  IF(T.Saldo > 0, T.Saldo, NULL) AS Debe, IF(T.Saldo < 0, -T.Saldo, NULL) AS Haber,"))
        .Linea(QStringLiteral("  IFNULL(D.Abreviacion, '') AS DivisaAbrev, E.FechaUltimaOper, E.CUIT AS Cuit"));
    // clang-format on
    desdeSaldosEmpresas(n.Sql);
    // This filter lets annulled companies through because the user may have asked for them. When
    // he did not, ArmarTmpCCSaldo has already left class 'A' out of the table.
    const QString f = FiltroPtosVtaDenegados(kFiltroEmpresas, QStringLiteral("E"));
    if (!f.isEmpty())
        n.Sql.Linea(QStringLiteral("WHERE ") + f);
    // The currency comes last so that the rows of one company stay together.
    n.Sql.Linea(QStringLiteral("ORDER BY E.Nombre, E.Codigo, T.Divisa"));
    n.Columnas = columnasContactoEmpresa();
    n.Columnas.insert(n.Columnas.end(),
        {
            ColumnaTexto(QStringLiteral("ClaseSTR"), QStringLiteral("Clase"), 16),
            ColumnaImporte(QStringLiteral("Debe"), QStringLiteral("Debe"), 24, true),
            ColumnaImporte(QStringLiteral("Haber"), QStringLiteral("Haber"), 24, true),
            ColumnaTexto(QStringLiteral("DivisaAbrev"), QStringLiteral("Div"), 8),
            ColumnaFecha(QStringLiteral("FechaUltimaOper"), QStringLiteral("Ult.Oper"), 14),
            ColumnaTexto(QStringLiteral("Cuit"), QStringLiteral("C.U.I.T."), 26),
        });
    d.Niveles = { n };
    return d;
}

// Sets the ledger balance of a company against the open balance of its vouchers. Both sides are
// summed in subqueries before the join; joined row by row, 3 movements and 2 vouchers would count
// each movement twice and each voucher three times. With 500 in the ledger, 400 in sales and 50 in
// purchases, Diferencia is 50. A company lacking either side still appears, with 0 for it.
TDescripcionGrilla DescripcionVerificacionSaldos(const SetOfClasesEmpresas &clases)
{
    using namespace TipoCmp;
    // A voucher type in neither this set nor the next adds nothing to the two sums, and its open
    // balance then shows up as a difference. A new type has to be entered in one of them to be
    // counted.
    const SetOfByte ventas { Factura, Ticket, FacturaA, FacturaB, FacturaC, NotaDebitoA,
        NotaDebitoB, NotaDebitoC, NotaCreditoA, NotaCreditoB, NotaCreditoC, FacturaE, NotaDebitoE,
        NotaCreditoE, FacturaAFiscal, FacturaBFiscal };
    const SetOfByte compras { Compra, CompraA, CompraB, CompraC, NotaDebitoCompraA,
        NotaDebitoCompraB, NotaDebitoCompraC, NotaCreditoCompraA, NotaCreditoCompraB,
        NotaCreditoCompraC, NotaDebitoCompra, NotaCreditoCompra, CompraE, NotaDebitoCompraE,
        NotaCreditoCompraE, TicketCompra, FacturaCompraAFiscal, FacturaCompraBFiscal };
    const QString titulo
        = QStringLiteral("Reporte Verificacion Saldo Cta Contra Saldo Comprobantes");
    TDescripcionGrilla d = descripcionEmpresas(titulo, titulo);
    d.Apaisado = true;
    TNivelGrilla n;
    // The ledger of the current entity only, neither annulled nor deleted, against the unpaid
    // vouchers of the same entity.
    // clang-format off
    n.Sql.Linea(QStringLiteral("SELECT E.Id_Empresa, E.Codigo, E.Nombre, E.CUIT AS Cuit, IFNULL(EC.Nombre, '') AS ClaseSTR,"))
        .Linea(QStringLiteral("  E.FechaUltimaOper, IFNULL(C.Saldo, 0) AS Saldo, IFNULL(F.SaldoVentas, 0) AS SaldoVentas,"))
        .Linea(QStringLiteral("  IFNULL(F.SaldoCompras, 0) AS SaldoCompras,"))
        .Linea(QStringLiteral("  IFNULL(C.Saldo, 0) - (IFNULL(F.SaldoVentas, 0) + IFNULL(F.SaldoCompras, 0)) AS Diferencia"))
        .Linea(QStringLiteral("FROM Empresas AS E"))
        .Linea(QStringLiteral("  LEFT JOIN Empresas_Clases AS EC ON (EC.Tipo = E.Clase) AND (EC.Id_Entidad = E.Id_Entidad)"))
        .Linea(QStringLiteral("  LEFT JOIN (SELECT M.Id_Empresa, SUM(M.Importe) AS Saldo FROM CCEmpre AS M"))
        .Linea(QStringLiteral("    WHERE ") + ArmaFiltroSistema(0x61, QStringLiteral("M")) + QStringLiteral(" GROUP BY M.Id_Empresa) AS C"))
        .Linea(QStringLiteral("    ON (C.Id_Empresa = E.Id_Empresa)"))
        .Linea(QStringLiteral("  LEFT JOIN (SELECT V.Id_Empresa,"))
        .Linea(QStringLiteral("    SUM(IF(V.TipoComprobante IN (") + ConjuntoATexto(ventas) + QStringLiteral("), V.Saldo, 0)) AS SaldoVentas,"))
        .Linea(QStringLiteral("    SUM(IF(V.TipoComprobante IN (") + ConjuntoATexto(compras) + QStringLiteral("), V.Saldo, 0)) AS SaldoCompras"))
        .Linea(QStringLiteral("    FROM Facturas AS V WHERE (V.Estado = 2) AND NOT (V.Saldo = 0) AND ") + ArmaFiltroSistema(0x01, QStringLiteral("V")))
        .Linea(QStringLiteral("    GROUP BY V.Id_Empresa) AS F ON (F.Id_Empresa = E.Id_Empresa)"))
        .Linea(QStringLiteral("WHERE (E.FechaUltimaOper >= '2007-01-01') AND ") + ArmaFiltroSistema(kFiltroEmpresas, QStringLiteral("E")));
    // clang-format on
    condicionClases(n.Sql, clases, QStringLiteral("E"));
    // Must follow condicionClases, which adds its AND to the WHERE above. The balances named here
    // are the selected columns, after their IFNULL.
    n.Sql.Linea(
        QStringLiteral("ORDER BY SaldoVentas DESC, SaldoCompras DESC, Saldo DESC, E.Codigo"));
    n.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Codigo"), 20),
        ColumnaTexto(QStringLiteral("Nombre"), QStringLiteral("Empresa"), 60),
        ColumnaTexto(QStringLiteral("Cuit"), QStringLiteral("Nro CUIT"), 26),
        ColumnaTexto(QStringLiteral("ClaseSTR"), QStringLiteral("Clase"), 16),
        ColumnaFecha(QStringLiteral("FechaUltimaOper"), QStringLiteral("Ult.Oper Fecha"), 16),
        ColumnaImporte(QStringLiteral("Saldo"), QStringLiteral("CtaCte Saldos"), 26),
        ColumnaImporte(QStringLiteral("SaldoVentas"), QStringLiteral("Ventas Saldos"), 26, true),
        ColumnaImporte(QStringLiteral("SaldoCompras"), QStringLiteral("Compras Saldos"), 26, true),
        ColumnaImporte(QStringLiteral("Diferencia"), QStringLiteral("Diferencia"), 26, true),
    };
    d.Niveles = { n };
    d.TextoCelda
        = [](const TTablaGrilla &t, int fila, const TColumnaGrilla &c) -> std::optional<QString> {
        // Only a zero difference is blanked, which leaves the mismatches easy to spot; for other
        // cells the function supplies no text of its own.
        if (c.Campo == QLatin1String("Diferencia")
            && t.Importe(fila, QStringLiteral("Diferencia")).EsCero())
            return QString();
        return std::nullopt;
    };
    return d;
}

// Asks for the date, the classes if wanted, and the order. Cancelling the date or the classes ends
// it before the temporary table is touched.
void ImprimirCtaCteSaldosDebeHaber(bool alDebe, bool filtraXClaseEmpresa)
{
    TParamSaldosCtaCte p;
    p.AlDebe = alDebe;
    // The date proposed is the server's, so it does not depend on the workstation's clock.
    p.Hasta = GetFechaHoraServidor();
    if (PedirFecha(QStringLiteral("Saldos al "), p.Hasta) != QMessageBox::Ok)
        return;
    // Starts from every class, which is what the listing uses when no choice is offered.
    p.Clases = ClasesEmpresa(QStringLiteral("*"));
    if (filtraXClaseEmpresa && SeleccionarClaseEmpresa(p.Clases) != QMessageBox::Ok)
        return;
    p.PorNombre = preguntarOrden();
    const QString titulo = QStringLiteral("Saldos al ") + lado(alDebe) + QStringLiteral(" al ")
        + FechaConFormato(p.Hasta, QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" de Clase ")
        + (AdmiteTodasLasClases(p.Clases) ? QStringLiteral("Todas")
                                          : GetNombreClaseEmpresa(p.Clases));
    // The currency is named in the title even when there is only one.
    saldosPorDivisa(p, titulo, true);
}

// The variant without date or class questions: the classes come from the caller, only the order is
// asked, and the title names the currency only when there are several.
void ImprimirCtaCteSaldosDebeHaberDashboard(bool alDebe, const SetOfClasesEmpresas &clases)
{
    TParamSaldosCtaCte p;
    p.AlDebe = alDebe;
    p.Clases = clases;
    p.PorNombre = preguntarOrden();
    saldosPorDivisa(p, QStringLiteral("Saldos al ") + lado(alDebe), false);
}

// Prints one report per currency and salesman, with the companies assigned to him. The salesmen
// are settled first, either all or a single one entered by code, and the table is built only after
// the last question.
void ImprimirCtaCteSaldosXVendedor()
{
    TParamSaldosCtaCte p;
    p.Hasta = GetFechaHoraServidor();
    if (PedirFecha(QStringLiteral("Saldos al "), p.Hasta) != QMessageBox::Ok)
        return;
    p.PorNombre = preguntarOrden();
    const QString titulo = QStringLiteral("Saldos al Debe al ")
        + FechaConFormato(p.Hasta, QStringLiteral("dd-MM-yyyy"));
    std::vector<TREmpresa> vendedores;
    if (MsjConfirmacion(QStringLiteral("de todos los vendedores?"))) {
        TSqlGrilla s;
        s.Linea(QStringLiteral("SELECT E.Id_Empresa FROM Empresas AS E WHERE (E.Clase = 'V') AND ")
            + FiltroPtosVtaDenegados(kFiltroEmpresas, QStringLiteral("E")));
        s.Linea(QStringLiteral("ORDER BY E.Codigo"));
        const TTablaGrilla t = LeerFilas(s);
        for (int i = 0; i < int(t.Filas.size()); ++i) {
            TREmpresa v;
            // A salesman whose record cannot be loaded is skipped, and the rest are still listed.
            if (CargarEmpresa(EmpOrdXId, t.Entero(i, QStringLiteral("Id_Empresa")), v))
                vendedores.push_back(v);
        }
        if (vendedores.empty()) {
            MsjInformacion(QStringLiteral("No se encuentran vendedores disponibles"));
            return;
        }
    } else {
        TREmpresa v;
        if (IngresarCodigoEmpresa(
                QStringLiteral("Vendedor"), v, false, ClasesEmpresa(QStringLiteral("V")))
            != QMessageBox::Ok)
            return;
        vendedores.push_back(v);
    }
    const bool previa = MsjConfirmacion(QStringLiteral("Desea previsualizar los Informes?"));
    // Built without a salesman set, so this one table holds the companies of them all; the
    // restriction comes later, in each report's own query.
    ArmarTmpCCSaldo(p);
    const std::vector<TDivisa> divisas = divisasConSaldo(true);
    avisarVariasDivisas(divisas.size());
    const int n = int(divisas.size() * vendedores.size());
    conProgreso(QStringLiteral("Saldos por Vendedor"), n, [&](int i) {
        // One counter runs over both lists, the currency changing slowest. With 2 currencies and 3
        // salesmen there are 6 steps, and step 4 is the second currency (4 / 3 = 1) and the second
        // salesman (4 % 3 = 1).
        const TDivisa &d = divisas[size_t(i) / vendedores.size()];
        const TREmpresa &v = vendedores[size_t(i) % vendedores.size()];
        // A copy carries the salesman, so p stays as it was when the table was built.
        TParamSaldosCtaCte uno = p;
        uno.IdVendedor = v.IdEmpresa;
        mostrar(DescripcionSaldosDebeHaber(uno, d.Letra,
                    titulo + QStringLiteral(" en ") + d.Nombre + QStringLiteral("\n Vendedor : ")
                        + v.Codigo.trimmed() + QStringLiteral(" - ") + v.Nombre.trimmed()),
            previa);
    });
}

void ImprimirCtaCteSaldosAgrupadoXVendedores()
{
    TParamSaldosCtaCte p;
    p.Hasta = GetFechaHoraServidor();
    if (PedirFecha(QStringLiteral("Saldos al "), p.Hasta) != QMessageBox::Ok)
        return;
    // Has to be set before the call below, as it changes both how the table is grouped and which
    // rows the listing accepts. Neither the order nor the classes are asked.
    p.AgrupadoXVendedores = true;
    saldosPorDivisa(p,
        QStringLiteral("Saldos al Debe al ")
            + FechaConFormato(p.Hasta, QStringLiteral("dd-MM-yyyy"))
            + QStringLiteral(" por Vendedores"),
        false);
}

// Prints a single report with both sides and the currencies together, so there is no loop by
// currency. Only cancelling the date stops it.
void ImprimirCtaCteSaldosGenerales()
{
    TDateTime hasta = GetFechaHoraServidor();
    if (PedirFecha(QStringLiteral("Saldos al "), hasta) != QMessageBox::Ok)
        return;
    SetOfClasesEmpresas clases = ClasesEmpresa(QStringLiteral("*"));
    // A cancelled choice lists every class.
    if (SeleccionarClaseEmpresa(clases) != QMessageBox::Ok)
        clases = ClasesEmpresa(QStringLiteral("*"));
    // The answer goes both to the table, which leaves class 'A' out on a no, and to the title,
    // which then says so.
    const bool conAnuladas = MsjConfirmacion(QStringLiteral("Incluye Empresas Anuladas?."));
    // Must run before the report is shown, since its query reads this table.
    ArmarTmpCCSaldoGeneral(hasta, clases, conAnuladas);
    const QString titulo = QStringLiteral("Saldos Generales de Ctas Ctes")
        + (conAnuladas ? QString() : QStringLiteral(" Sin Anuladas")) + QStringLiteral(" al ")
        + FechaConFormato(hasta, QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" de Clase ")
        + (AdmiteTodasLasClases(clases) ? QStringLiteral("Todas") : GetNombreClaseEmpresa(clases));
    MostrarReporteGrilla(DescripcionSaldosGenerales(titulo));
}

// No date is asked, because the query sums the whole ledger against the vouchers' present open
// balances. Unlike in the general listing, cancelling the choice of classes ends it.
void ImprimirVerificacionSaldosCtaCte()
{
    SetOfClasesEmpresas clases = ClasesEmpresa(QStringLiteral("*"));
    if (SeleccionarClaseEmpresa(clases) != QMessageBox::Ok)
        return;
    MostrarReporteGrilla(DescripcionVerificacionSaldos(clases));
}
