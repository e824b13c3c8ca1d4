/*
 * Prepares and prints the papers of financed projects and reports on last instalments. For the
 * letters, ConceptoCuotasAtrasadas can supply a concept and an interest, and
 * ImprimirCartasProyecto turns one set of data into a record per addressee through RegistroCarta.
 * The letter layout must already be open on entry, and it is opened again before each further
 * copy. The report goes from the period dialog to a grid description and then to the screen.
 */
#include "operations/proyectos/cartasproyecto.h"

#include "accounts/financiacion/financiacion.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "operations/proyectos/dialogosproyectos.h"
#include "operations/proyectos/proyectos.h"
#include "platform/db/query.h"
#include "printing/cartasetiquetas.h"
#include "printing/columnasgrilla.h"
#include "printing/kzforms.h"
#include "vouchers/dtmodcomprobantes.h"

// Builds the record in memory only, as a carrier for the letter's fields; nothing is stored here.
// The concept is cut to 80 characters.
TRComprobante RegistroCarta(qint64 destinatario, qint64 titular, TDateTime fecha, TDateTime vence,
    const TImporte &total, const QString &concepto)
{
    TRComprobante c;
    c.IdEmpresa = qint32(destinatario);
    c.IdVendedor = qint32(titular);
    c.Fecha = fecha;
    c.Vence = vence;
    c.Total = total;
    c.Concepto = concepto.left(80);
    return c;
}

QString ConceptoCuotasAtrasadas(const QString &ids, TDateTime proceso, TImporte &interes)
{
    // Cleared before the list is checked, so an invalid list leaves the caller with zero interest
    // and an empty concept.
    interes = TImporte();
    if (!EsListaIdsValida(ids))
        return {};
    // The list is ours: digits and commas only.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Comprobante, Fecha, Vence, Saldo"),
        QStringLiteral("FROM Facturas"), QStringLiteral("WHERE (Id_Comprobante IN (%1))").arg(ids),
        QStringLiteral("ORDER BY Fecha, Id_Comprobante") });
    q->open();
    QString concepto;
    for (q->first(); !q->eof(); q->next()) {
        const TDateTime fecha = FechaCampo(*q, "Fecha");
        // The year is not padded: 2024 gives "24" and 2005 gives "5".
        concepto += NombreMesAbreviado(fecha) + QLatin1Char('/')
            + QString::number(AnioDeFecha(fecha) - 2000) + QStringLiteral(", ");
        TRFinanciacionParametros p;
        // The month is already in the text at this point, so a voucher without parameters is still
        // named and only its interest is left out.
        if (!CargarFinanciacionParam(
                GetIdFinanciacionParamComprobante(EnteroCampo(*q, "Id_Comprobante")), p))
            continue;
        // Interest is taken on the balance still owed, not on the voucher's total, and a result
        // that is not valid adds nothing.
        const TCalculoInteres c
            = CalcularInteres(p, FechaCampo(*q, "Vence"), proceso, ImporteCampo(*q, "Saldo"), 0);
        if (c.Valido)
            interes += c.Interes;
    }
    if (!interes.EsCero())
        concepto += QStringLiteral(", Intereses");
    return concepto;
}

int ImprimirCartasProyecto(const TRProyecto &p, int n, const TRComprobante &datos)
{
    int copias = 0;
    // Only the addressee and the place change between copies; the holder stays in IdVendedor even
    // on the guarantors' letters.
    const auto imprimir = [&](qint64 destinatario, const TRLugarEntrega &lugar) {
        TRComprobante c = RegistroCarta(
            destinatario, p.Titular(), datos.Fecha, datos.Vence, datos.Total, datos.Concepto);
        ImprimirCarta(c, lugar, n);
        ++copias;
    };
    TRLugarEntrega lugar;
    if (p.IdEmpLugEntrega != 0 && CargarLugarEntrega(qint32(p.IdEmpLugEntrega), lugar)) {
        imprimir(p.Titular(), lugar);
        // The caller opened the layout for the first copy only. If it does not open again, the
        // count of copies already printed is returned.
        if (!AbrirFormularioCarta(n))
            return copias;
    }
    imprimir(p.Titular(), TRLugarEntrega());
    // The question is asked only when some slot is filled; refusing it keeps the holder's copies.
    // With an installation place and guarantors in slots 1 and 3, accepting it prints four copies.
    const bool conGarantes
        = std::any_of(p.IdGarante.begin(), p.IdGarante.end(), [](qint64 g) { return g != 0; });
    if (!conGarantes
        || !MsjConfirmacion(QStringLiteral("El Proyecto contiene Garantes, desea imprimir la "
                                           "correcpondiente carta para cada Garante ?")))
        return copias;
    for (const qint64 garante : p.IdGarante) {
        // Empty slots are skipped before the layout is opened, so no layout is opened without a
        // letter to print.
        if (garante == 0)
            continue;
        if (!AbrirFormularioCarta(n))
            break;
        imprimir(garante, TRLugarEntrega());
    }
    return copias;
}

QStringList LineasDatosCuentaProyecto(qint64 idLugar)
{
    QStringList lineas;
    // Ten lines are returned in every case, so a caller can rely on the positions; only the first
    // three are ever filled.
    for (int i = 0; i < 10; ++i)
        lineas << QString();
    TRLugarEntrega l;
    if (idLugar == 0 || !CargarLugarEntrega(qint32(idLugar), l))
        return lineas;
    // The street and district parts are added only when they are not blank, and a blank first
    // street leaves out the second as well. Block, locality and province are added with no such
    // check.
    QString direccion = QStringLiteral("  ") + l.Direccion;
    if (!l.CalleEntre1.trimmed().isEmpty())
        direccion
            += QStringLiteral(", Entre : ") + l.CalleEntre1 + QStringLiteral(" y ") + l.CalleEntre2;
    if (!l.Barrio.trimmed().isEmpty())
        direccion += QStringLiteral(", Barrio : ") + l.Barrio;
    direccion += QStringLiteral(", Manzana : ") + l.Manzana + QStringLiteral(", ") + l.Localidad
        + QStringLiteral(", ") + l.Provincia;
    lineas[0] = QStringLiteral("Lugar de entrega : ");
    lineas[1] = direccion.left(120);
    lineas[2] = (QStringLiteral("  ") + l.Observaciones).left(120);
    return lineas;
}

TDescripcionGrilla DescripcionVencimientosProyectos(
    TDateTime desde, TDateTime hasta, const QString &periodo)
{
    TDescripcionGrilla d;
    d.Titulo = QStringLiteral("ProyectosVtos Por Codigo");
    d.TituloEtiqueta = QStringLiteral("Proyectos Financiados con vencimiento al ") + periodo;
    d.NombreArchivo = d.Titulo;
    // The period is tested on the outer query, after the last instalment has been chosen. A
    // customer with instalments in March and April, the April one having the higher id, appears in
    // a report for April but not in one for March. Moving the dates into the subquery would
    // instead list the last instalment within the period.
    TNivelGrilla n;
    // Each customer's last instalment is its highest id, whatever its date.
    n.Sql.Linea(QStringLiteral("SELECT F.Id_Comprobante, F.Fecha, F.Id_Empresa, F.CodigoEmpresa,"))
        .Linea(QStringLiteral("       F.NombreEmpresa,"))
        .Linea(QStringLiteral("       GetNombreAbrevYNroLegalComprobante(F.Id_Comprobante) AS "
                              "NombreAbrevYNroLegalComprobante"))
        .Linea(QStringLiteral("FROM Facturas F"))
        .Linea(QStringLiteral("  JOIN (SELECT MAX(Id_Comprobante) AS Id_Comp FROM Facturas"))
        .Linea(
            QStringLiteral("        WHERE (TipoComprobante = :cuota) AND ") + ArmaFiltroSistema(97))
        .Linea(QStringLiteral("        GROUP BY Id_Empresa) U ON (U.Id_Comp = F.Id_Comprobante)"))
        .Linea(QStringLiteral("WHERE (F.Fecha >= :desde) AND (F.Fecha <= :hasta)"))
        .Linea(QStringLiteral("ORDER BY F.NombreEmpresa"))
        .Valor(QStringLiteral("cuota"), qint64(TipoCmp::Cuota))
        .Valor(QStringLiteral("desde"), FechaAQDate(desde))
        .Valor(QStringLiteral("hasta"), FechaAQDate(hasta));
    n.Columnas = { ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Codigo"), 25),
        ColumnaTexto(QStringLiteral("NombreEmpresa"), QStringLiteral("Nombre"), 80),
        ColumnaTexto(QStringLiteral("NombreAbrevYNroLegalComprobante"),
            QStringLiteral("Ult.Comprobante"), 50) };
    d.Niveles = { n };
    return d;
}

void ImprimirVencimientosProyectos()
{
    QString periodo;
    // Both ends start one month from today, as the values the dialog opens with.
    TDateTime desde = SumarMeses(1, Hoy());
    TDateTime hasta = desde;
    if (!DialogosProyectos().PedirPeriodo(
            QStringLiteral("Selecione un Periodo"), periodo, desde, hasta))
        return;
    MostrarReporteGrilla(DescripcionVencimientosProyectos(desde, hasta, periodo));
}
