/*
 * Gathers the vouchers of a VAT book, folds small consecutive ones into single lines and lays them
 * out as a paged report with carried totals and optional summaries. ImprimirLibroIVA calls Armar,
 * which loads the format, fills TmpCompLIVA, reads it into Lineas and then builds the bands. The
 * bands' callbacks read Lineas and the totals at print time, and those totals exist only after
 * afterLayout has walked the pages. Cells run parallel to Columnas, while amounts run parallel to
 * the totalised columns alone. The callbacks hold the report object's address, so it must outlive
 * the preview.
 */
#include "taxbooks/librolivarpt.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/filaactual.h"
#include "foundation/kzfechas.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/field.h"
#include "platform/db/interruptible.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/report/fixedlabel.h"
#include "platform/report/fonts.h"

#include <QApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QProgressDialog>
#include <QSet>
#include <array>

using namespace platform::report;

namespace {

// Report pixels per millimetre, about 3.78, so a margin of 10 mm is about 37.8 pixels.
constexpr double kMm = 96.0 / 25.4;
// The SQL texts below write this state as a plain 3, so both must change together.
constexpr int kAnulado = 3;

QFont fuentePx(const QFont &f)
{
    // Widths in report pixels (96 per inch) whatever the screen.
    QFont p(f);
    // A font of 6 points becomes 6 * 96 / 72 = 8 pixels. The minimum of 1 covers a font without a
    // point size, for which Qt gives -1.
    p.setPixelSize(qMax(1, qRound(f.pointSizeF() * 96.0 / 72.0)));
    return p;
}

// Measures n capital X in the given font, which turns a column width counted in characters into
// pixels. A negative count measures as zero.
double anchoX(const QFont &f, int n)
{
    return QFontMetricsF(fuentePx(f)).horizontalAdvance(QString(qMax(0, n), u'X'));
}

double altoX(const QFont &f)
{
    return QFontMetricsF(fuentePx(f)).height();
}

QFont fuente(double puntos, bool negrita = false)
{
    return resolveFont(QStringLiteral("Arial"), puntos, negrita);
}

QString textoFecha(TDateTime f)
{
    return FechaAQDate(f).toString(QStringLiteral("dd-MM-yyyy"));
}

// Field names are compared in this form, and ColumnasTmpCompLIVA gives its names in lower case to
// match.
QString campoDe(const QString &c)
{
    return c.trimmed().toLower();
}

// The text a cell shows for the current row; unknown fields print empty.
QString textoCelda(const platform::Field *f)
{
    if (!f || f->isNull())
        return {};
    switch (f->kind()) {
    case platform::FieldKind::Decimal:
    case platform::FieldKind::Float:
        // A figure that cannot be parsed prints as a zero amount; only a missing field or a NULL
        // prints empty.
        return ImporteConMascara(TImporte::Parse(f->asDecimal()).value_or(TImporte()));
    case platform::FieldKind::Date:
        return f->asDate().toString(QStringLiteral("dd/MM/yyyy"));
    case platform::FieldKind::DateTime:
        return f->asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    case platform::FieldKind::Time:
        return f->asTime().toString(QStringLiteral("hh:mm:ss"));
    default:
        return f->asString();
    }
}

// Gives zero for a missing, NULL or non-numeric field, so callers can add up a column without
// testing it first.
TImporte importeCelda(const platform::Field *f)
{
    if (!f || f->isNull() || !f->isNumeric())
        return {};
    return TImporte::Parse(f->asDecimal()).value_or(TImporte());
}

// A voucher row as grouping sees it.
struct TFila
{
    int Tipo = 0;
    QString PtoVta, Nro;
    QDate Fecha;
    int CondIva = 0;
    QString Cuit;
    TImporte TotalComp;
    int Estado = 0;
    // Holds one text per printed column, while Importes holds one amount per totalised column, so
    // an index into one is not valid for the other.
    QStringList Celdas;
    std::vector<TImporte> Importes;
};

bool tipoAgrupable(int tipo)
{
    return tipo == TipoCmp::Ticket || tipo == TipoCmp::FacturaB || tipo == TipoCmp::FacturaC
        || tipo == TipoCmp::FacturaBFiscal;
}

// Tests one voucher alone; whether it continues its neighbour is decided by consecutivos. A total
// of exactly 1000 still qualifies, and a CUIT of blanks counts as none.
bool agrupable(const TFila &a)
{
    return a.Estado != kAnulado && tipoAgrupable(a.Tipo) && a.Cuit.trimmed().isEmpty()
        && a.CondIva == 1 && a.TotalComp <= TImporte(1000);
}

// Compares direct neighbours: 0041 and 0042 follow each other because the numbers are parsed,
// while 41 and 43, or a number that is not numeric, do not. The type of x needs no check of its
// own, since it must equal that of y.
bool consecutivos(const TFila &x, const TFila &y)
{
    bool okX = false, okY = false;
    const qint64 nx = x.Nro.trimmed().toLongLong(&okX);
    const qint64 ny = y.Nro.trimmed().toLongLong(&okY);
    return okX && okY && x.Estado != kAnulado && y.Estado != kAnulado && tipoAgrupable(y.Tipo)
        && x.Tipo == y.Tipo && x.CondIva == y.CondIva && x.PtoVta == y.PtoVta && x.Fecha == y.Fecha
        && ny == nx + 1;
}

// The number 12 padded to 8 digits gives 00000012. A longer number is not cut, and text that is no
// number comes back merely trimmed.
QString rellenar(const QString &numero, int digitos)
{
    bool ok = false;
    const qint64 n = numero.trimmed().toLongLong(&ok);
    return ok ? QString::number(n).rightJustified(digitos, u'0') : numero.trimmed();
}

} // namespace

// Sets a variable that lives in the database session, so it has to run on the same connection as,
// and before, the statement of SelectResumenTasasLIVA.
QString ValorMonedaResumenLIVA()
{
    return QStringLiteral("SET @ValorPLIVA = CAST(GetValorDivisa('P') AS DECIMAL(20,9))");
}

// The sign of the taxable base splits the rows: above zero for the debit summary, below zero for
// the credit one. A base of zero enters neither.
QString SelectResumenTasasLIVA(bool debito)
{
    // PasarADivisaXCotizaciones written out, with the local currency's value read once: two
    // stored-function calls per VAT-rate row cost more than the rest of the book. Its
    // DECIMAL(20,9) arguments and result are the casts.
    const auto pasar = [](const char *importe) {
        const QString v = QStringLiteral("CAST(%1 AS DECIMAL(20,9))").arg(QLatin1String(importe));
        const QString c = QStringLiteral("CAST(F.CotizacionDivisa AS DECIMAL(20,9))");
        // An amount of 100 at rate 1200 with a local value of 1 gives 120000. Equal rates leave
        // the amount alone, a local value of 0 gives 0 instead of a division by zero, and TRUNCATE
        // cuts without rounding, so 10.129 becomes 10.12.
        return QStringLiteral("TRUNCATE(CASE WHEN %2 = @ValorPLIVA THEN %1 WHEN @ValorPLIVA = 0 "
                              "THEN 0 ELSE CAST(%1 * %2 / @ValorPLIVA AS DECIMAL(20,9)) END, 2)")
            .arg(v, c);
    };
    // Rows are grouped by rate id, so MIN is there to reduce the percentage to one value per
    // group.
    return QStringLiteral(
        "SELECT GetDescripcionTasaIVA(I.Id_TasaIVA) AS CptoIVA, MIN(I.PorcIVA) AS PorcIVA, "
        "SUM(%1) AS NetoGravado, SUM(%2) AS IVA "
        "FROM TmpCompLIVA AS F JOIN ComprobantesTasasIva AS I ON I.Id_Comprobante = "
        "F.Id_Comprobante WHERE F.Estado <> 3 AND I.Estado NOT IN (3, 22) AND I.BaseImp %3 0 "
        "GROUP BY I.Id_TasaIVA ORDER BY I.Id_TasaIVA")
        .arg(pasar("I.BaseImp"), pasar("I.ImporteIVA"),
            debito ? QStringLiteral(">") : QStringLiteral("<"));
}

QFont FuenteColumnaLIVA(bool negrita)
{
    return fuente(6, negrita);
}

// Placeholders are replaced in full upper or full lower case only; a mixed form such as @Clase
// stays in the title as it is.
QString TituloLibroIVA(const QString &titulo, const TParametrosLibroIVA &p)
{
    QString t = titulo;
    const QString desde = textoFecha(p.Desde), hasta = textoFecha(p.Hasta);
    const QString clase = NombreClaseLIva(p.Clase);
    t.replace(QStringLiteral("@FDESDE"), desde).replace(QStringLiteral("@fdesde"), desde);
    t.replace(QStringLiteral("@FHASTA"), hasta).replace(QStringLiteral("@fhasta"), hasta);
    t.replace(QStringLiteral("@CLASE"), clase).replace(QStringLiteral("@clase"), clase);
    // The province is appended after the replacements, so its name is not searched for
    // placeholders.
    if (p.FiltraPorProvincia) {
        auto q = LeerDtMod({ QStringLiteral("SELECT kztables.GetNombreProvincia(:prov)") },
            QStringLiteral("prov"), p.CodProv);
        t += QStringLiteral(" de la provincia de ") + q->field(0).asString().trimmed();
    }
    return t;
}

// Without DtMod the entity and branch texts stay empty, but the page number, the date and the
// title are still set.
TTitulosLIVA ArmarTitulosLIVA(const TFormatoLibroIVA &f, const TOpcionesLibroIVA &o)
{
    TTitulosLIVA t;
    if (DtMod) {
        const platform::Table *sucursal = DtMod->MyTSucursales;
        t.NombreEmpresa = TextoFilaActual(DtMod->MyTEntidades, u"RazonSocial").trimmed();
        t.Titulo1 = TextoFilaActual(sucursal, u"Titulo1").trimmed();
        t.Titulo2 = TextoFilaActual(sucursal, u"Titulo2").trimmed();
        t.Titulo3 = TextoFilaActual(sucursal, u"Titulo3").trimmed();
        QString provincia;
        if (const QString cod = TextoFilaActual(sucursal, u"CodigoProvincia").trimmed();
            !cod.isEmpty()) {
            auto q = LeerDtMod({ QStringLiteral("SELECT kztables.GetNombreProvincia(:p)") },
                QStringLiteral("p"), cod.toInt());
            provincia = q->field(0).asString().trimmed();
        }
        t.Domicilio = ArmarDomicilioCompleto(TextoFilaActual(sucursal, u"Direccion").trimmed(),
            TextoFilaActual(sucursal, u"Localidad").trimmed(), provincia, QString(),
            TextoFilaActual(sucursal, u"CodPostal").trimmed());
    }
    // The number printed on the first sheet. With consecutive pages and ProximaPagina at 57 the
    // book starts at 57; a value below 1 is raised to 1.
    t.NroPagOriginal = o.PaginasConsecutivas ? qMax(1, o.ProximaPagina) : 1;
    t.Fecha = textoFecha(o.FechaListado);
    t.TituloRpt = TituloLibroIVA(f.Titulo, o);
    return t;
}

// Text columns keep the width their character count asks for, and the amount columns share what is
// left of the band in equal parts.
std::vector<TColumnaImpresaLIVA> DisponerColumnasLIVA(const TFormatoLibroIVA &f, double anchoBanda)
{
    std::vector<TColumnaImpresaLIVA> r;
    for (int n = 1; n <= kColumnasLIVA; ++n) {
        const TColumnaLIVA &c = f.Col[size_t(n - 1)];
        // Drops a column that has neither a title nor a use; one with only a title stays and
        // prints empty. N keeps the number from the format, so after a drop it no longer matches
        // the position in the result.
        if (c.Titulo.trimmed().isEmpty() && !c.Usada())
            continue;
        TColumnaImpresaLIVA p;
        p.N = n;
        p.Titulo = c.Titulo;
        p.Campo = c.Campo;
        p.EsImporte = c.EsImporte;
        p.Negrita = c.Negrita;
        p.Totaliza = c.Totaliza && c.Usada();
        p.Width = anchoX(FuenteColumnaLIVA(c.Negrita), c.Ancho);
        r.push_back(p);
    }
    double texto = 0;
    int importes = 0;
    for (const TColumnaImpresaLIVA &c : r) {
        if (c.EsImporte)
            ++importes;
        else
            texto += c.Width + 2;
    }
    // Without amount columns there is nothing to share: the text columns keep their widths.
    if (importes > 0) {
        // For a band of 700 pixels with 280 taken by text and 3 amount columns, each gets
        // floor(420 / 3) - 1 = 139. This replaces the character width computed above for those
        // columns.
        const double w = std::floor((anchoBanda - texto) / importes) - 1;
        for (TColumnaImpresaLIVA &c : r)
            if (c.EsImporte)
                c.Width = qMax(0.0, w);
    }
    double x = 10;
    for (TColumnaImpresaLIVA &c : r) {
        c.Left = x;
        x = c.Left + c.Width + 2;
    }
    return r;
}

// True only when the table was filled and holds at least one voucher. A cancelled or failed run
// returns false without a message from here, while an empty period has its own.
bool ArmarDatosLibroIVA(const TParametrosLibroIVA &p, bool conOTTmp)
{
    // The range of 0 to 0 gives a busy bar, as the number of steps is not known beforehand.
    QProgressDialog progreso(QStringLiteral("Armando el Libro de IVA..."),
        QStringLiteral("Cancelar"), 0, 0, QApplication::activeWindow());
    progreso.setMinimumDuration(800);
    // Each statement runs while this window takes the user's input, and only this one: its
    // "Cancelar" stops the statement the server is running.
    progreso.setWindowModality(Qt::ApplicationModal);
    platform::InterruptibleRunner ejecutor(*DtMod->MyConnection);
    ejecutor.setProgressWindow(&progreso);
    QObject::connect(
        &progreso, &QProgressDialog::canceled, &progreso, [&ejecutor] { ejecutor.interrupt(); });
    int filas = 0;
    if (!ArmarTmpCompLIVA(
            p, conOTTmp, filas,
            [&progreso] {
                // Events have to be processed before the test, or a click on "Cancelar" made
                // between two statements would not have been noticed yet.
                QApplication::processEvents();
                return !progreso.wasCanceled();
            },
            &ejecutor))
        return false;
    // Closes the progress window before the message about an empty book can open.
    progreso.reset();
    if (filas == 0) {
        MsjConsultaSinResultado(0, MensajeLibroIVASinComprobantes(p));
        return false;
    }
    return true;
}

// LIMIT 0 returns the table's fields without reading a row. With importes set, only the numeric
// ones are kept.
QSet<QString> ColumnasTmpCompLIVA(bool importes)
{
    QSet<QString> r;
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM TmpCompLIVA LIMIT 0") });
    for (int i = 0; i < q->fieldCount(); ++i)
        if (!importes || q->field(i).isNumeric())
            r.insert(q->field(i).name().toLower());
    return r;
}

// Works in two passes: it first copies the rows into memory, because grouping must look at the row
// that follows, and then folds them into lines. Only neighbours are compared, so the sort order
// decides which vouchers can join.
std::vector<TLineaLIVA> ArmarLineasLIVA(
    const std::vector<TColumnaImpresaLIVA> &columnas, bool agrupar, bool ordenPorTipo)
{
    // The columns the data set has, so that an unknown field gives an empty column.
    const QSet<QString> existentes = ColumnasTmpCompLIVA();
    // These fields are read whatever the format prints, because grouping and annulled rows depend
    // on them. Number and total come from Facturas through a LEFT JOIN, so a voucher without a row
    // there still gives a line.
    QStringList select { QStringLiteral("T.TComp"), QStringLiteral("T.NroPtoVta"),
        QStringLiteral("T.Fecha"), QStringLiteral("T.CodCondIva"), QStringLiteral("T.NroCUIT"),
        QStringLiteral("T.Estado"), QStringLiteral("F.NroComprobante AS LIVA_NroComp"),
        QStringLiteral("F.Total AS LIVA_TotalComp") };
    std::vector<QString> alias(columnas.size());
    for (size_t i = 0; i < columnas.size(); ++i) {
        // An unknown name in the statement would make all of it fail, so only fields the table has
        // are selected; the others keep an empty alias.
        if (existentes.contains(campoDe(columnas[i].Campo))) {
            // The numbered alias lets two columns show the same field, and keeps a column apart
            // from the fixed fields above, such as Fecha.
            alias[i] = QStringLiteral("LIVA_C%1").arg(i);
            select << QStringLiteral("T.`%1` AS %2").arg(columnas[i].Campo.trimmed(), alias[i]);
        }
    }
    const QString orden = OrdenTmpCompLIVA(ordenPorTipo, QStringLiteral("T"));
    // The id closes the sort, so vouchers that tie on the other keys come out in a fixed order.
    auto q = LeerDtMod({ QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")),
        QStringLiteral("FROM TmpCompLIVA AS T"),
        QStringLiteral("LEFT JOIN Facturas AS F ON F.Id_Comprobante = T.Id_Comprobante"),
        orden + QStringLiteral(", T.Id_Comprobante") });

    // The pointers belong to the open query and show the current row as the cursor moves. A column
    // whose field is unknown stays null, which textoCelda and importeCelda accept.
    std::vector<const platform::Field *> campos(columnas.size(), nullptr);
    for (size_t i = 0; i < columnas.size(); ++i)
        if (!alias[i].isEmpty())
            campos[i] = &q->fieldByName(alias[i]);
    const platform::Field &fTipo = q->fieldByName(QStringLiteral("TComp"));
    const platform::Field &fPto = q->fieldByName(QStringLiteral("NroPtoVta"));
    const platform::Field &fFecha = q->fieldByName(QStringLiteral("Fecha"));
    const platform::Field &fCond = q->fieldByName(QStringLiteral("CodCondIva"));
    const platform::Field &fCuit = q->fieldByName(QStringLiteral("NroCUIT"));
    const platform::Field &fEstado = q->fieldByName(QStringLiteral("Estado"));
    const platform::Field &fNro = q->fieldByName(QStringLiteral("LIVA_NroComp"));
    const platform::Field &fTotal = q->fieldByName(QStringLiteral("LIVA_TotalComp"));

    // Maps position k of the amounts to its column. Armar builds indiceTotal with the same test,
    // and the two must agree or totals would print under the wrong titles.
    std::vector<size_t> totaliza;
    for (size_t i = 0; i < columnas.size(); ++i)
        if (columnas[i].Totaliza)
            totaliza.push_back(i);

    std::vector<TFila> filas;
    filas.reserve(size_t(q->recordCount()));
    for (q->first(); !q->eof(); q->next()) {
        TFila f;
        f.Tipo = int(fTipo.asInteger());
        f.PtoVta = fPto.asString().trimmed();
        f.Nro = fNro.asString();
        f.Fecha = fFecha.asDate();
        f.CondIva = int(fCond.asInteger());
        f.Cuit = fCuit.asString();
        f.TotalComp = importeCelda(&fTotal);
        f.Estado = int(fEstado.asInteger());
        f.Celdas.reserve(qsizetype(columnas.size()));
        for (const platform::Field *c : campos)
            f.Celdas << textoCelda(c);
        f.Importes.resize(totaliza.size());
        for (size_t k = 0; k < totaliza.size(); ++k)
            f.Importes[k] = importeCelda(campos[totaliza[k]]);
        filas.push_back(std::move(f));
    }

    // Looks columns up by field, since the format decides their place; a field may appear in
    // several columns or in none.
    auto columnasDe = [&](const char *campo) {
        std::vector<size_t> r;
        for (size_t i = 0; i < columnas.size(); ++i)
            if (campoDe(columnas[i].Campo) == QLatin1String(campo))
                r.push_back(i);
        return r;
    };
    const auto cNro = columnasDe("nrocomprobante");
    const auto cHasta = columnasDe("nrocomphasta");
    const auto cNombre = columnasDe("nombreempresa");
    const QSet<QString> visiblesAnulado { QStringLiteral("fecha"),
        QStringLiteral("tipocomprobante"), QStringLiteral("tipoabrevcomprobante"),
        QStringLiteral("nrocomprobante") };

    std::vector<TLineaLIVA> lineas;
    lineas.reserve(filas.size());
    // Each pass consumes one run. With numbers 101, 102 and 103 that qualify at rows 0 to 2, fin
    // reaches 2, the line counts 3 vouchers and the next pass starts at row 3.
    for (size_t i = 0; i < filas.size();) {
        const TFila &a = filas[i];
        size_t fin = i;
        if (agrupar && agrupable(a)) {
            // Each member must qualify on its own: a larger voucher or one with a CUIT ends
            // the run as surely as a gap in the numbers.
            while (fin + 1 < filas.size() && agrupable(filas[fin + 1])
                && consecutivos(filas[fin], filas[fin + 1]))
                ++fin;
        }
        TLineaLIVA l;
        const TFila &ultima = filas[fin];
        // The line begins as a copy of the last voucher, which for a single row is the row itself.
        // In a run, the columns not rewritten below keep that last voucher's values.
        l.Celdas = ultima.Celdas;
        l.Importes = ultima.Importes;
        l.Comprobantes = int(fin - i + 1);
        if (fin > i) {
            // The copied amounts are the last voucher's, and adding the whole run on top of them
            // would count it twice, so they go back to zero first.
            for (auto &v : l.Importes)
                v = TImporte();
            for (size_t k = i; k <= fin; ++k)
                for (size_t t = 0; t < totaliza.size(); ++t)
                    l.Importes[t] += filas[k].Importes[t];
            // For point of sale 3 and numbers 101 to 103 this column shows 0003-00000101, and the
            // "hasta" column 00000103.
            for (size_t c : cNro)
                l.Celdas[qsizetype(c)]
                    = rellenar(a.PtoVta, 4) + QStringLiteral("-") + rellenar(a.Nro, 8);
            for (size_t c : cHasta)
                l.Celdas[qsizetype(c)] = rellenar(ultima.Nro, 8);
            // The run covers several vouchers, so the last one's name would not speak for the
            // line.
            for (size_t c : cNombre)
                l.Celdas[qsizetype(c)].clear();
            // The cell still shows the last voucher's amount and has to be written again from the
            // sum.
            for (size_t t = 0; t < totaliza.size(); ++t)
                if (campos[totaliza[t]]) // an unknown field stays an empty column
                    l.Celdas[qsizetype(totaliza[t])] = ImporteConMascara(l.Importes[t]);
        } else if (a.Estado == kAnulado) {
            l.Anulado = true;
            // An annulled voucher keeps its line but carries zero amounts, so it adds nothing to
            // the page or final totals.
            for (auto &v : l.Importes)
                v = TImporte();
            // The total column says "Anulado" and the date, type and number stay readable; the
            // other columns are starred, including one without a field.
            for (size_t c = 0; c < columnas.size(); ++c) {
                const QString campo = campoDe(columnas[c].Campo);
                if (campo == QLatin1String("total"))
                    l.Celdas[qsizetype(c)] = QStringLiteral("Anulado");
                else if (!visiblesAnulado.contains(campo))
                    l.Celdas[qsizetype(c)] = QStringLiteral("**********");
            }
        }
        lineas.push_back(std::move(l));
        i = fin + 1;
    }
    return lineas;
}

// ---- The report ---------------------------------------------------------------------------

struct TLibroIVARpt::TEstado
{
    // Summary rows: the caption, then one figure per column.
    std::vector<QStringList> Debito, Credito, Regimenes, CondIVA, Provincias;
    QStringList TotalDebito, TotalCredito, TotalRegimenes;
    std::vector<int> PaginaDeLinea; // the page each line landed on
    // Pages count from 0, and -1 means not known yet. The footer and the transport row compare
    // against these two values, so both stay hidden until afterLayout has set them.
    int UltimaPaginaDetalle = -1;
    int PaginaTotales = -1;
    // Per totalised column: its field is no column of the data set (it prints empty).
    std::vector<bool> SinColumna;
    // The index counts totalised columns, not printed ones. A column whose field is unknown or not
    // numeric gives an empty text instead of a zero.
    QString Total(size_t k, const TImporte &v) const
    {
        return k < SinColumna.size() && SinColumna[k] ? QString()
                                                      : FormatearNumero(GetMascaraImporte(), v);
    }
};

namespace {

// The summary of a data set: per row, the caption then the figures of `campos`.
std::vector<QStringList> leerResumen(const QStringList &sql, const QString &caption,
    const QStringList &campos, QStringList *totales = nullptr)
{
    // The caption field must exist, while a missing figure field leaves an empty cell and adds
    // zero. Sums are made from the amounts and not from the formatted texts; with no rows, totales
    // still receives a zero for each field.
    std::vector<QStringList> r;
    auto q = LeerDtMod(sql);
    std::vector<TImporte> suma(size_t(campos.size()));
    for (q->first(); !q->eof(); q->next()) {
        QStringList fila { q->fieldByName(caption).asString().trimmed() };
        for (qsizetype i = 0; i < campos.size(); ++i) {
            const platform::Field *f = q->findField(campos[i]);
            fila << (f ? textoCelda(f) : QString());
            suma[size_t(i)] += importeCelda(f);
        }
        r.push_back(fila);
    }
    if (totales) {
        totales->clear();
        for (const TImporte &v : suma)
            *totales << ImporteConMascara(v);
    }
    return r;
}

} // namespace

// The three checks that can return false come before the first band is added, so a refused book
// leaves the report without bands.
bool TLibroIVARpt::Armar(const TOpcionesLibroIVA &o)
{
    TFormatoLibroIVA formato;
    if (o.IdFormato == 0 || !CargarFormatoLibroIVA(o.IdFormato, formato)) {
        MsjError(QStringLiteral("No se encuentra Formatdo de Libro de IVA"));
        return false;
    }
    Reporte.orientation = formato.Apaisado ? QPageLayout::Landscape : QPageLayout::Portrait;
    Reporte.margins = QMarginsF(10 * kMm, 5 * kMm, 5 * kMm, 5 * kMm);
    // The usable width depends on the orientation and the margins, so it is taken after both are
    // set; the columns and most labels are measured from it.
    const double ancho
        = Reporte.pageSizePixels().width() - Reporte.margins.left() - Reporte.margins.right();
    Titulos = ArmarTitulosLIVA(formato, o);
    Reporte.title = Titulos.TituloRpt;
    Columnas = DisponerColumnasLIVA(formato, ancho);

    // From here on TmpCompLIVA exists, and the lines and the summaries are read from it. The
    // second argument asks for OTTmp too, which the special-regimes summary reads.
    if (!ArmarDatosLibroIVA(o, true))
        return false;
    Lineas = ArmarLineasLIVA(Columnas, o.Agrupar, o.OrdenPorTipo);

    // The page callbacks share this state. Some of them keep only plain pointers to its row lists,
    // so m_estado must hold it for as long as the report is used.
    auto e = std::make_shared<TEstado>();
    m_estado = e;

    // Totalised fields that the data set holds as amounts.
    QStringList totalizados;
    std::vector<size_t> indiceTotal; // column index of each total
    for (size_t i = 0; i < Columnas.size(); ++i)
        if (Columnas[i].Totaliza) {
            totalizados << Columnas[i].Campo.trimmed();
            indiceTotal.push_back(i);
        }
    const QSet<QString> numericos = ColumnasTmpCompLIVA(true);
    for (const QString &c : totalizados)
        e->SinColumna.push_back(!numericos.contains(c.toLower()));
    QStringList sumas, camposTtl;
    // A field that is not numeric gets no SUM but keeps its name in the list. leerResumen then
    // finds no such field and leaves the cell empty, so the later figures stay under their own
    // titles.
    for (const QString &c : totalizados) {
        camposTtl << QStringLiteral("Ttl") + c;
        if (numericos.contains(c.toLower()))
            sumas << QStringLiteral("SUM(F.`%1`) AS `Ttl%1`").arg(c);
    }
    const QString sumasSql = sumas.isEmpty() ? QString() : QStringLiteral(", ") + sumas.join(u',');
    // The totalled columns of the live vouchers by one of their columns, named by an expression.
    const auto resumenPor
        = [&](const QString &columna, const QString &nombre, const QString &alias) {
              // Grouping by CodigoProvincia with one totalised field, Total, gives a row with the
              // code, the name as NomProvincia and SUM(F.Total) as TtlTotal. The alias is also the
              // field leerResumen reads as the caption.
              return leerResumen(
                  { QStringLiteral("SELECT F.%1, %2 AS %3%4 FROM TmpCompLIVA AS F WHERE "
                                   "NOT(F.Estado = 3) AND NOT(F.Estado = 22) GROUP BY F.%1")
                          .arg(columna, nombre, alias, sumasSql) },
                  alias, camposTtl);
          };
    if (o.Resumen) {
        // Both rate summaries below divide by the variable this sets, so it has to come first.
        EjecutarEnUnidad({ ValorMonedaResumenLIVA() });
        const QStringList cols { QStringLiteral("NetoGravado"), QStringLiteral("IVA") };
        e->Debito = leerResumen(
            { SelectResumenTasasLIVA(true) }, QStringLiteral("CptoIVA"), cols, &e->TotalDebito);
        e->Credito = leerResumen(
            { SelectResumenTasasLIVA(false) }, QStringLiteral("CptoIVA"), cols, &e->TotalCredito);
        e->Regimenes
            = leerResumen({ QStringLiteral("SELECT * FROM OTTmp") }, QStringLiteral("Cpto"),
                { QStringLiteral("BaseImp"), QStringLiteral("Importe") }, &e->TotalRegimenes);
        e->CondIVA = resumenPor(QStringLiteral("CodCondIva"),
            QStringLiteral("kztables.GetNomCondIVAVur(F.CodCondIva)"),
            QStringLiteral("NombreCondIVA"));
    }
    if (o.ResumenPorProvincia)
        e->Provincias = resumenPor(QStringLiteral("CodigoProvincia"),
            QStringLiteral("kztables.GetNombreProvincia(F.CodigoProvincia)"),
            QStringLiteral("NomProvincia"));

    // ---- Bands ----
    const double hX = std::ceil(altoX(FuenteColumnaLIVA(false)));
    const QFont f7 = fuente(7), f7b = fuente(7, true), f9b = fuente(9, true),
                f11b = fuente(11, true);
    const int primera = Titulos.NroPagOriginal;

    // Page header: entity, titles, the report's title, the column titles, the transport.
    const double yTitulos = 74;
    const double yTransp = yTitulos + hX + 8;
    // The entity block at the top left, the date and the page at the top right; the page label
    // is returned for the band to fill.
    auto encabezado = [&](Band &b, const QString &nombreTercera, const QString &tercera,
                          const QString &fecha) {
        fixedLabel(b, QStringLiteral("QRLblNombreEmpresa"), Titulos.NombreEmpresa,
            { 0, 0, ancho * 0.65, 16 }, f9b);
        fixedLabel(
            b, QStringLiteral("QRLblTitulo1"), Titulos.Titulo1, { 0, 16, ancho * 0.65, 13 }, f7);
        fixedLabel(
            b, QStringLiteral("QRLblTitulo2"), Titulos.Titulo2, { 0, 29, ancho * 0.65, 13 }, f7);
        fixedLabel(b, nombreTercera, tercera, { 0, 42, ancho * 0.65, 13 }, f7);
        fixedLabel(b, QStringLiteral("QRLblFecha"), fecha, { ancho - 160, 0, 160, 13 }, f7);
        return fixedLabel(b, QStringLiteral("QRLblPagina"), {}, { ancho - 160, 13, 160, 13 }, f7);
    };
    // The height includes the transport row, so its space is reserved on pages where the row is
    // hidden too.
    Band &cab = Reporte.addBand(BandKind::PageHeader, yTransp + hX + 4);
    Label *lblPagina = encabezado(cab, QStringLiteral("QRLblDomicilio"), Titulos.Domicilio,
        QStringLiteral("Fecha  : ") + Titulos.Fecha);
    fixedLabel(cab, QStringLiteral("TituloRpt"), Titulos.TituloRpt, { 0, 54, ancho, 18 }, f11b,
        Align::Center);
    auto *sombra = cab.add<Shape>();
    sombra->name = QStringLiteral("QRShpTitulo");
    sombra->rect = QRectF(0, yTitulos - 3, ancho, hX + 6);
    sombra->fill = QColor(0xd8, 0xd8, 0xd8);
    sombra->pen = QColor(0xd8, 0xd8, 0xd8);
    // The shade goes on the back layer so that the column titles stay readable over it.
    sombra->layer = Layer::Back;
    for (const TColumnaImpresaLIVA &c : Columnas)
        fixedLabel(cab, QStringLiteral("QrLblTit%1").arg(c.N), c.Titulo,
            { c.Left, yTitulos, c.Width, hX }, FuenteColumnaLIVA(c.Negrita), Align::Center);
    Label *lblTransp = fixedLabel(cab, QStringLiteral("QrLblTransporte"),
        QStringLiteral("Transporte"), { 0, yTransp, 60, hX }, FuenteColumnaLIVA(true));
    std::vector<Label *> transp;
    // Creates one empty label per totalised column, in the order of indiceTotal, so label k shows
    // amount k. The 2-pixel shift matches the detail cells and keeps the figures in line.
    auto totalesEn = [&](Band &b, const QString &prefijo, double y) {
        std::vector<Label *> r;
        for (size_t k = 0; k < indiceTotal.size(); ++k) {
            const TColumnaImpresaLIVA &c = Columnas[indiceTotal[k]];
            r.push_back(
                fixedLabel(b, prefijo + QString::number(c.N), {}, { c.Left + 2, y, c.Width, hX },
                    FuenteColumnaLIVA(c.Negrita), c.EsImporte ? Align::Right : Align::Left));
        }
        return r;
    };
    transp = totalesEn(cab, QStringLiteral("QrLblTransp"), yTransp);
    cab.beforePrint
        = [this, e, lblPagina, lblTransp, transp, primera](Band &, const PrintContext &ctx) {
              lblPagina->text = QStringLiteral("Página : %1").arg(primera + ctx.page);
              // The transport shows after the first page and as far as the page with the final
              // totals. With three pages of detail and the totals on index 2, it shows on indexes
              // 1 and 2, and the summary pages after them have none.
              const bool ver = ctx.page > 0 && ctx.page <= e->PaginaTotales;
              lblTransp->visible = ver;
              for (size_t k = 0; k < transp.size(); ++k) {
                  transp[k]->visible = ver;
                  transp[k]->text = ver && size_t(ctx.page) < Transporte.size()
                      ? e->Total(k, Transporte[size_t(ctx.page)][k])
                      : QString();
              }
          };

    // Detail: one iteration per printed line.
    Band &det = Reporte.addBand(BandKind::Detail, hX + 2);
    det.printCount = int(Lineas.size());
    std::vector<Label *> celdas;
    for (const TColumnaImpresaLIVA &c : Columnas)
        celdas.push_back(fixedLabel(det, QStringLiteral("QrDBTxtDet%1").arg(c.N), {},
            { c.Left + 2, 0, c.Width, hX }, FuenteColumnaLIVA(c.Negrita),
            c.EsImporte ? Align::Right : Align::Left));
    // The iteration number is the index into Lineas, so the band's print count must stay equal to
    // the number of lines.
    det.beforePrint = [this, celdas](Band &, const PrintContext &ctx) {
        const TLineaLIVA &l = Lineas[size_t(ctx.iteration)];
        for (size_t i = 0; i < celdas.size(); ++i)
            celdas[i]->text = l.Celdas.value(qsizetype(i));
    };

    // Page footer: the page's totals, while the detail goes on to another page.
    Band &pie = Reporte.addBand(BandKind::PageFooter, hX + 6);
    Label *lblPie = fixedLabel(pie, QStringLiteral("QRLblTotalPagina"),
        QStringLiteral("Total Página"), { 0, 2, 60, hX }, FuenteColumnaLIVA(true));
    const std::vector<Label *> ttlPag = totalesEn(pie, QStringLiteral("QrLblTtlPag"), 2);
    pie.beforePrint = [this, e, lblPie, ttlPag](Band &, const PrintContext &ctx) {
        // Left out on the last page of detail, because the final band prints that page's totals.
        // With detail on indexes 0 to 2, the footer shows on 0 and 1.
        const bool ver = ctx.page < e->UltimaPaginaDetalle;
        lblPie->visible = ver;
        for (size_t k = 0; k < ttlPag.size(); ++k) {
            ttlPag[k]->visible = ver;
            ttlPag[k]->text = ver ? e->Total(k, TotalesPagina[size_t(ctx.page)][k]) : QString();
        }
    };

    // Final totals: the last page's and the book's.
    Band &fin = Reporte.addBand(BandKind::Summary, 2 * (hX + 4) + 4);
    auto *regla = fin.add<Shape>();
    regla->rect = QRectF(0, 0, ancho, 1);
    regla->fill = Qt::black;
    fixedLabel(fin, QStringLiteral("QRLblTtlPagina"), QStringLiteral("Total Página"),
        { 0, 3, 60, hX }, FuenteColumnaLIVA(true));
    fixedLabel(fin, QStringLiteral("QRLblTotal"), QStringLiteral("Total"),
        { 0, 3 + hX + 4, 60, hX }, FuenteColumnaLIVA(true));
    const std::vector<Label *> ttlTtlPag = totalesEn(fin, QStringLiteral("QrLblTtlTtlPag"), 3);
    const std::vector<Label *> ttlTtl = totalesEn(fin, QStringLiteral("QrLblTtlTtl"), 3 + hX + 4);
    // The figures are looked up when the band prints, since at building time neither the page nor
    // its totals are known.
    fin.beforePrint = [this, e, ttlTtlPag, ttlTtl](Band &, const PrintContext &ctx) {
        for (size_t k = 0; k < ttlTtl.size(); ++k) {
            ttlTtlPag[k]->text = e->Total(k, TotalesPagina[size_t(ctx.page)][k]);
            ttlTtl[k]->text = e->Total(k, TotalesFinales[k]);
        }
    };

    // A three-column summary (concept and two figures): title, rows and total.
    auto resumenFijo = [&](const QString &titulo, const QStringList &cabezas,
                           const std::vector<QStringList> *filas, const QStringList *total) {
        // The count is taken while the bands are being built, so the rows must have been loaded
        // before this runs.
        const int n = int(filas->size());
        const QRectF r0(10, 0, 300, hX + 2), r1(320, 0, 130, hX + 2), r2(460, 0, 130, hX + 2);
        Band &t = Reporte.addBand(BandKind::Summary, 2 * hX + 22);
        // Title and total print once when there are rows and not at all when there are none, so an
        // empty summary leaves no trace.
        t.printCount = n > 0 ? 1 : 0;
        fixedLabel(t, QStringLiteral("QRLblTit"), titulo, { 10, 8, ancho, hX + 4 }, f7b);
        for (int i = 0; i < 3; ++i) {
            const QRectF r = (i == 0 ? r0 : i == 1 ? r1 : r2).translated(0, hX + 16);
            fixedLabel(t, QStringLiteral("QRLblCab%1").arg(i), cabezas[i], r, f7b,
                i == 0 ? Align::Left : Align::Right);
        }
        Band &d = Reporte.addBand(BandKind::Summary, hX + 4);
        d.printCount = n;
        std::array<Label *, 3> l {};
        for (int i = 0; i < 3; ++i)
            l[size_t(i)] = fixedLabel(d, QStringLiteral("QRDBTxt%1").arg(i), {},
                i == 0       ? r0
                    : i == 1 ? r1
                             : r2,
                f7, i == 0 ? Align::Left : Align::Right);
        // Copies the pointer and not the rows, which stay in the shared state.
        d.beforePrint = [filas, l](Band &, const PrintContext &ctx) {
            const QStringList &f = (*filas)[size_t(ctx.iteration)];
            for (int i = 0; i < 3; ++i)
                l[size_t(i)]->text = f.value(i);
        };
        Band &tt = Reporte.addBand(BandKind::Summary, hX + 8);
        tt.printCount = n > 0 ? 1 : 0;
        fixedLabel(
            tt, QStringLiteral("QRLblTotal"), QStringLiteral("Total"), r0.translated(0, 2), f7b);
        fixedLabel(tt, QStringLiteral("QRLblTtl1"), total->value(0), r1.translated(0, 2), f7b,
            Align::Right);
        fixedLabel(tt, QStringLiteral("QRLblTtl2"), total->value(1), r2.translated(0, 2), f7b,
            Align::Right);
    };
    if (o.Resumen) {
        resumenFijo(QStringLiteral("TOTALES DE OPERACIONES QUE GENERAN DEBITO FISCAL"),
            { QStringLiteral("Concepto"), QStringLiteral("Total Gravado"),
                QStringLiteral("Total IVA") },
            &e->Debito, &e->TotalDebito);
        resumenFijo(QStringLiteral("REGIMENES ESPECIALES"),
            { QStringLiteral("Concepto"), QStringLiteral("Base Imponible"),
                QStringLiteral("Total") },
            &e->Regimenes, &e->TotalRegimenes);
        resumenFijo(QStringLiteral("TOTALES DE OPERACIONES QUE GENERAN CREDITO FISCAL"),
            { QStringLiteral("Concepto"), QStringLiteral("Total Gravado"),
                QStringLiteral("Total IVA") },
            &e->Credito, &e->TotalCredito);
    }

    // The summaries by VAT condition and by province, each on pages of its own.
    auto resumenColumnas = [&](const QString &titulo, const QString &cabecera,
                               const std::vector<QStringList> *filas) {
        const double yCab = 70;
        Band &t = Reporte.addBand(BandKind::Summary, yCab + hX + 8);
        // The page break lets the summary carry its own entity block, date and page number.
        t.newPageBefore = true;
        const QString fecha = QStringLiteral("Fecha : ") + Titulos.Fecha;
        Label *pag = encabezado(t, QStringLiteral("QRLblTitulo3"), Titulos.Titulo3, fecha);
        fixedLabel(
            t, QStringLiteral("QRLblTitulo"), titulo, { 0, 52, ancho, 16 }, f9b, Align::Center);
        const QFont fc = f7b;
        Label *cab0 = fixedLabel(
            t, QStringLiteral("QRLblCabeza"), cabecera, { 10, yCab, anchoX(fc, 14), hX + 2 }, fc);
        // Figures: the amount columns share what the caption leaves.
        double x = cab0->rect.width() + 10;
        int importes = 0;
        // Only totalised columns appear in these summaries, so the share is worked out again for
        // them and differs from the width in the book.
        for (size_t k : indiceTotal)
            importes += Columnas[k].EsImporte ? 1 : 0;
        // Without amount columns the share is 0, which avoids dividing by zero; totalised text
        // columns keep their own width.
        const double w = importes > 0 ? std::floor((ancho - x) / importes) - 1 : 0;
        std::vector<QRectF> rects;
        for (size_t k : indiceTotal) {
            const TColumnaImpresaLIVA &c = Columnas[k];
            const double cw = c.EsImporte ? w : c.Width;
            rects.emplace_back(x, 0, cw, hX + 2);
            fixedLabel(t, QStringLiteral("QrLblRmTit%1").arg(c.N), c.Titulo,
                rects.back().translated(0, yCab), fc, Align::Center);
            x += cw + 2;
        }
        t.beforePrint = [pag, primera](Band &, const PrintContext &ctx) {
            // Numbering continues from the book: with a first page of 57, the page at index 4
            // prints 61.
            pag->text = QStringLiteral("Página : %1").arg(primera + ctx.page);
        };
        Band &d = Reporte.addBand(BandKind::Summary, hX + 4);
        d.printCount = int(filas->size());
        Label *nombre = fixedLabel(
            d, QStringLiteral("QRDBTxtNombre"), {}, { 10, 1, cab0->rect.width(), hX + 2 }, f7);
        std::vector<Label *> l;
        for (size_t k = 0; k < rects.size(); ++k)
            l.push_back(
                fixedLabel(d, QStringLiteral("QrDBTxtRmDet%1").arg(Columnas[indiceTotal[k]].N), {},
                    rects[k].translated(0, 1), f7, Align::Right));
        d.beforePrint = [filas, nombre, l](Band &, const PrintContext &ctx) {
            const QStringList &f = (*filas)[size_t(ctx.iteration)];
            nombre->text = f.value(0);
            // Position 0 of a row is the caption, so figure k is found at k + 1.
            for (size_t k = 0; k < l.size(); ++k)
                l[k]->text = f.value(qsizetype(k) + 1);
        };
        Band &tt = Reporte.addBand(BandKind::Summary, hX + 8);
        fixedLabel(tt, QStringLiteral("QRLblTotal"), QStringLiteral("Total"),
            { 10, 3, cab0->rect.width(), hX + 2 }, f7b);
        std::vector<Label *> tl;
        for (size_t k = 0; k < rects.size(); ++k)
            tl.push_back(
                fixedLabel(tt, QStringLiteral("QrDBTxtRmTtl%1").arg(Columnas[indiceTotal[k]].N), {},
                    rects[k].translated(0, 3), f7b, Align::Right));
        // These are the book's final figures from afterLayout, not a sum of the rows printed
        // above.
        tt.beforePrint = [this, e, tl](Band &, const PrintContext &) {
            for (size_t k = 0; k < tl.size(); ++k)
                tl[k]->text = e->Total(k, TotalesFinales[k]);
        };
    };
    if (o.Resumen)
        resumenColumnas(QStringLiteral("Resumen Libro de IVA"), QStringLiteral("Condición de Iva"),
            &e->CondIVA);
    if (o.ResumenPorProvincia)
        resumenColumnas(QStringLiteral(" Resumen Por Provincia - Libro de IVA"),
            QStringLiteral("Provincia"), &e->Provincias);

    // The figures of each page, from the layout.
    Reporte.afterLayout = [this, e, &det, &fin](const Layout &pages) {
        const size_t totales = Lineas.empty() ? 0 : Lineas.front().Importes.size();
        // Everything is set back to its starting value first, so laying the report out again does
        // not add the amounts twice.
        TotalesPagina.assign(pages.size(), std::vector<TImporte>(totales));
        Transporte.assign(pages.size(), std::vector<TImporte>(totales));
        TotalesFinales.assign(totales, TImporte());
        e->UltimaPaginaDetalle = -1;
        e->PaginaTotales = -1;
        for (size_t p = 0; p < pages.size(); ++p) {
            // Taken before the page's own lines are added, so it holds what earlier pages brought.
            // For pages of 100, 50 and 25 the transports are 0, 100 and 150, and the final total
            // is 175.
            Transporte[p] = TotalesFinales;
            for (const Placement &pl : pages[p]) {
                if (pl.band == &det) {
                    const TLineaLIVA &l = Lineas[size_t(pl.iteration)];
                    for (size_t k = 0; k < totales; ++k) {
                        TotalesPagina[p][k] += l.Importes[k];
                        TotalesFinales[k] += l.Importes[k];
                    }
                    // Pages are walked in order, so the last one that holds a detail line remains
                    // here.
                    e->UltimaPaginaDetalle = int(p);
                } else if (pl.band == &fin) {
                    e->PaginaTotales = int(p);
                }
            }
        }
    };
    return true;
}

void ImprimirLibroIVA(const TOpcionesLibroIVA &o)
{
    // Drops the temporary table on each way out, be it a refused book, an exception or a closed
    // preview. It is declared before the report, so it is destroyed after it.
    struct TBorrar
    {
        ~TBorrar() { BorrarTmpCompLIVA(); }
    } borrar;
    TLibroIVARpt rpt;
    // Nothing to add here: Armar has shown its message, or the user cancelled.
    if (!rpt.Armar(o))
        return;
    PreviewOptions opciones;
    opciones.askPdfPath = [](const QString &propuesto) {
        return MsjGuardarArchivo(QStringLiteral("Guardar Libro de IVA como PDF"),
            QStringLiteral("Archivos PDF (*.pdf)"), LimpiarNombreArchivo(propuesto),
            QStringLiteral("pdf"));
    };
    opciones.showError = [](const QString &m) { MsjError(m); };
    // The report object has to stay alive while the preview is open, because the bands fill their
    // labels from it.
    rpt.Reporte.previewPages(opciones);
}
