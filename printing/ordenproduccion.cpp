/*
 * Prints a production order by filling the shared form variables from its production row, its
 * voucher and two separate lists, then previewing the voucher type's layout. The entry point
 * creates the data module, runs the fill and print, and afterwards resets the layout state and
 * frees the module whatever the result. The voucher's lines and the list of articles with their
 * inputs each number their rows from 1, in different variables, so they print side by side. Reads
 * that find no production row, voucher, layout or articles end the work before printing.
 */
#include "printing/ordenproduccion.h"

#include "articles/busquedasarticulos.h"
#include "companies/dtmodempresas.h"
#include "foundation/kzfechas.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "printing/codigobarras.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "printing/llenadocomprobante.h"
#include "printing/variablesformulario.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

void set(const char *nombre, const QVariant &valor)
{
    SetVariableFormulario(QString::fromLatin1(nombre), 0, valor, 2);
}

void setRenglon(const char *nombre, int r, const QVariant &valor, quint8 decimales)
{
    // Callers may count past the last row; such rows are dropped here, before the cast to quint8
    // could wrap them onto a lower one.
    if (r >= 1 && r <= CantidadValoresVariable)
        SetVariableFormulario(QString::fromLatin1(nombre), quint8(r), valor, decimales);
}

// A null column gives an invalid date, which the callers test so as to leave the variable empty.
QDate fechaColumna(const platform::Dataset &q, const char *columna)
{
    const platform::Field &f = q.fieldByName(QString::fromLatin1(columna));
    return f.isNull() ? QDate() : f.asDateTime().date();
}

QString unidad(const platform::Dataset &q)
{
    QString nombre;
    GetNombreUnidadMedida(int(q.fieldByName(QStringLiteral("Id_Unidad")).asInteger()), nombre);
    return nombre;
}

// One row of the articles' list (rows past the last row variable are not kept).
void filaLista(int k, const QString &texto, const QString &unidadMedida, const TImporte &cantidad)
{
    setRenglon("RValorGenA1", k, texto, 2);
    setRenglon("RValorGenA2", k, unidadMedida, 2);
    // a text slot: the number written with 2 decimals
    setRenglon("RValorGenA3", k,
        FormatearNumero(QStringLiteral("#,##0.00"),
            cantidad.Redondear(2, TModoRedondeo::MitadAlejandoseDeCero).ADoubleAproximado()),
        2);
}

// False means that nothing was printed. The variables may be partly filled by then, which does no
// harm to a later call because it clears them at the start.
bool imprimir(qint64 id)
{
    const TDecimalesComprobante d = GetDecimalesComprobante();
    LimpiarVariablesFormulario();
    LlenarVariablesEmisor();
    auto prod = LeerDtMod({ QStringLiteral("SELECT * FROM Produccion"),
                              QStringLiteral("WHERE (Id_Comprobante = :id) LIMIT 1") },
        QStringLiteral("id"), id);
    TRComprobante comp;
    if (prod->isEmpty() || !CargarComprobante(qint32(id), comp))
        return false;
    // The layout is chosen by point of sale and voucher type, so the voucher has to be loaded
    // before this call.
    if (!AbrirFormularioComprobante(false, false, comp.IdPtoVta, comp.TipoComprobante, 0))
        return false;

    const QString nombreTipo = GetNombreComprobante(comp.TipoComprobante);
    const QString nroLegal = FormatearNroLegal(comp.NroPtoVta, comp.NroComprobante);
    set("CodBarrasIdComp",
        CodificarI2de5(RellenarIzquierda(QString::number(id), 10, QLatin1Char('0')), false));
    // Kept for the print title at the end; the date variables are filled separately from
    // comp.Fecha.
    const QDate fecha = FechaAQDate(comp.Fecha);
    LlenarVariablesFecha(comp.Fecha);
    set("HoraComprobante", FechaAQTime(comp.Hora));
    set("NombreComprobante", nombreTipo);
    set("NroComprobante",
        comp.NroComprobante.size() > 8
            ? comp.NroComprobante
            : RellenarIzquierda(comp.NroComprobante, 8, QLatin1Char('0')));
    set("NroCompYNroPtoVta", nroLegal);
    set("NombreYNroCompleto", nombreTipo + QLatin1Char(' ') + nroLegal);
    const qint64 responsable = prod->fieldByName(QStringLiteral("Id_EmpResponsable")).asInteger();
    set("CodigoVendedor", QString::number(responsable));
    set("CodigoNombreVendedor",
        GetCodigoEmpresa(responsable) + QLatin1Char(' ') + GetNombreEmpresa(responsable));
    set("ConceptoComprobante", prod->fieldByName(QStringLiteral("Descripcion")).asString());
    set("NroPedido",
        GetNroLegalComprobante(
            qint32(prod->fieldByName(QStringLiteral("Id_CompPedido")).asInteger())));
    // Without a date the variable is not set at all and stays as the clearing left it.
    if (const QDate f = fechaColumna(*prod, "FechaMaxEntrega"); f.isValid())
        set("FechaMaxEntrega", f);
    if (const QDate f = fechaColumna(*prod, "FechaFinalizacion"); f.isValid())
        set("FechaVtoComprobante", f);
    // Values other than 1 and 2 leave ValorGen1 empty.
    const qint64 finalidad = prod->fieldByName(QStringLiteral("TipoFinalidad")).asInteger();
    if (finalidad == 1)
        set("ValorGen1", QStringLiteral("Stock"));
    else if (finalidad == 2)
        set("ValorGen1", QStringLiteral("Pedido"));
    // A note made only of blanks is skipped; otherwise its lines go to NotaComprobante1,
    // NotaComprobante2 and so on.
    const QString observacion = prod->fieldByName(QStringLiteral("Observacion")).asString();
    if (!observacion.trimmed().isEmpty())
        SetLineasVariable(QStringLiteral("NotaComprobante"), observacion);

    auto lineas = LeerDtMod(
        { QStringLiteral("SELECT * FROM Ventas"),
            QStringLiteral("WHERE (Id_Comprobante = :id) ORDER BY NroDeRenglon, Id_Venta") },
        QStringLiteral("id"), id);
    // r ends one past the last line and is not stopped at the limit, because the count of omitted
    // rows below needs the real number.
    int r = 1;
    for (lineas->first(); !lineas->eof(); lineas->next(), ++r) {
        setRenglon("CodigoArticuloRn", r, TextoCampo(*lineas, "CodigoArticulo"), d.Precios);
        setRenglon(
            "CodigoExtArticuloRn", r, TextoCampo(*lineas, "CodigoArticuloExtenso"), d.Precios);
        setRenglon("CodArtProveedorRn", r, TextoCampo(*lineas, "CodigoProveedor"), d.Precios);
        // SetImporteVariable is called directly with a cast row, so it needs the check that
        // setRenglon makes for the other columns.
        if (r <= CantidadValoresVariable) {
            SetImporteVariable(QStringLiteral("CantidadRn"), quint8(r),
                ImporteCampo(*lineas, "Cantidad"), d.Unidades);
            SetImporteVariable(
                QStringLiteral("PiezasRn"), quint8(r), ImporteCampo(*lineas, "Piezas"), d.Precios);
        }
        setRenglon("DescripcionRn", r, TextoCampo(*lineas, "DescripcionArticulo"), d.Precios);
        setRenglon("EstadoRn", r,
            GetNombreEstado(quint8(lineas->fieldByName(QStringLiteral("Estado")).asInteger())),
            d.Precios);
    }

    // Articles and inputs hang from the production's own id, not from the voucher id used so far.
    const qint64 idProduccion = prod->fieldByName(QStringLiteral("Id_Produccion")).asInteger();
    // Each function result is wrapped in IFNULL because CONCAT returns NULL when one argument is
    // NULL, which would lose the whole text.
    auto arts = LeerDtMod(
        { QStringLiteral("SELECT Id_Articulo, Id_Unidad, Cantidad, "
                         "CONCAT(IFNULL(GetCodArticulo(Id_Articulo), ''), ' - ', "
                         "IFNULL(GetDescripcionArticulo(Id_Articulo), '')) AS "
                         "CodDescip FROM ProduccionArticulos"),
            QStringLiteral("WHERE (Id_Produccion = :id) AND (Estado <> 22) ORDER BY Orden") },
        QStringLiteral("id"), idProduccion);
    // An order without articles stops here even when the voucher has lines of its own.
    if (arts->isEmpty())
        return false;
    // One counter runs through articles and inputs: an article with two inputs takes rows 1 to 3
    // and the next article starts at row 4.
    int k = 1;
    for (arts->first(); !arts->eof(); arts->next()) {
        filaLista(k++,
            QStringLiteral("* ") + arts->fieldByName(QStringLiteral("CodDescip")).asString(),
            unidad(*arts), ImporteCampo(arts->fieldByName(QStringLiteral("Cantidad"))));
        // Runs once per article, because the inputs are matched by production and article
        // together. An input at level 2 reads "-- code - description"; a null level counts as 0
        // and leaves just the leading space.
        auto ins
            = ConsultaDtMod({ QStringLiteral("SELECT Id_Unidad, Cantidad, CONCAT(REPEAT('-', "
                                             "IFNULL(Nivel, 0)), ' ', "
                                             "IFNULL(GetCodArticulo(Id_ArtInsumo), ''), ' - ', "
                                             "IFNULL(GetDescripcionArticulo(Id_ArtInsumo), "
                                             "'')) AS CodDescInsumo"),
                QStringLiteral("FROM ProduccionArticulosInsumos"),
                QStringLiteral(
                    "WHERE (Id_Produccion = :id) AND (Id_Articulo = :art) AND (Estado <> 22)"),
                QStringLiteral("ORDER BY Orden") });
        // Both parameters have to be set before open, which runs the query with them.
        ins->paramByName(QStringLiteral("id")).setAsInteger(idProduccion);
        ins->paramByName(QStringLiteral("art"))
            .setAsInteger(arts->fieldByName(QStringLiteral("Id_Articulo")).asInteger());
        ins->open();
        for (ins->first(); !ins->eof(); ins->next())
            filaLista(k++, ins->fieldByName(QStringLiteral("CodDescInsumo")).asString(),
                unidad(*ins), ImporteCampo(ins->fieldByName(QStringLiteral("Cantidad"))));
    }
    // Both counters stand one past their last row. As the lists share row numbers, the longer one
    // decides: 3 lines and 130 list rows give 130, and the user gets one message instead of two.
    const int renglones = qMax(r - 1, k - 1);
    if (renglones > CantidadValoresVariable)
        AvisarRenglonesOmitidos(renglones);

    // The type name and legal number are followed by an underscore and the date, so 5 March 2025
    // ends the title in "_05-03-25". Without a valid date the title ends at the underscore.
    const QString titulo = nombreTipo + QLatin1Char(' ') + nroLegal + QLatin1Char('_')
        + (fecha.isValid() ? fecha.toString(QStringLiteral("dd-MM-yy")) : QString());
    // KZWinReg may be null here, in which case printer index 0 is used.
    ServiciosImpresionComprobante().ImprimirFormulario(titulo, ArchivoFormulario, QString(), true,
        false, false, 1, KZWinReg ? KZWinReg->WRegGetPrinterIndex(1) : 0);
    return true;
}

} // namespace

void ImprimirOrdenProduccion(qint64 idComprobante)
{
    // The data module has to exist before the fill and is freed last; the result of imprimir is
    // ignored so that the cleanup below also runs when nothing was printed.
    CrearDtModComprobantesImpGral();
    imprimir(idComprobante);
    // Resets the global layout state, so that a later print does not take this order's layout as
    // the one loaded.
    FormularioCargado = false;
    ArchivoFormulario.clear();
    LiberarDtModComprobantesImpGral();
}
