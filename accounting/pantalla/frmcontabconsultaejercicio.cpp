/*
 * Gives the accounting consults of the active fiscal year a common frame and their printing path.
 * The constructor makes the widgets but lays out only the range row; a subclass puts the grid and
 * its own controls in Raiz, then calls TerminarColumna to close the column. MyQCuentas feeds the
 * list, and Habilitar turns its state into the enabled state of BtnImprimir, which both F7 and
 * ImprimirCuentas obey. A print is built by ArmarListadoContab on top of the plain column listing
 * and shown by MostrarListadoContab.
 */
#include "accounting/pantalla/frmcontabconsultaejercicio.h"

#include "accounting/dtmodcontab.h"
#include "accounting/pantalla/columnasgrilla.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kznumeros.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/report/arialfont.h"
#include "platform/report/fixedlabel.h"
#include "platform/report/report.h"
#include "vouchers/listadocolumnas.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

QString ImporteContab(const TImporte &x, bool blancoSiCero)
{
    return blancoSiCero && x == TImporte() ? QString()
                                           : FormatearNumero(QStringLiteral("#,##0.00"), x);
}

void AbrirConsultaContab(
    platform::DataGrid *grilla, platform::Query *q, const QList<QPair<QString, QString>> &columnas)
{
    q->open();
    FormatearCamposReales(q);
    FormatearCamposFecha(QStringLiteral("DD/MM/YY"), q);
    MostrarColumnasGrilla(grilla, q, columnas);
}

QList<QPair<QString, QString>> ColumnasCuentaContab(const QList<QPair<QString, QString>> &resto)
{
    return QList<QPair<QString, QString>> { { QStringLiteral("CodCuenta"),
                                                QStringLiteral("Cuenta") },
        { QStringLiteral("DescCuenta"), QStringLiteral("Descripción Cuenta") } }
    + resto;
}

// BtnConsultar is not created here, so the subclass has to assign it before using it.
TFrmContabConsultaEjercicio::TFrmContabConsultaEjercicio(
    QWidget *owner, const QString &caption, const char *nombre)
    : TFrmDlgBase(owner, caption, false, QStringLiteral("&Salir"))
{
    setObjectName(QLatin1String(nombre));
    BtnCancelar->hide();
    MyQCuentas = CrearConsultaLectura(this, "MyQCuentas");
    Raiz = new QVBoxLayout(this);
    Filtros = new QWidget(this);
    CrearRangoEjercicio(Filtros, QStringLiteral("Movimientos entre Fechas"));
    Raiz->addWidget(Filtros);
    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setEditable(false);
    BtnImprimir = CrearBoton(this, "BtnImprimir", QStringLiteral("&Imprimir [F7]"));
    LblEstado = CrearControl<QLabel>(this, "LblEstado");

    connect(BtnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });

    setWindowTitle(
        caption + QStringLiteral(" - Ejercicio ") + GetPeriodoEjercicio(GetIdEjercicioActivo()));
    // No list has been opened yet; Habilitar has to be called after each opening for the button to
    // follow the rows.
    BtnImprimir->setEnabled(false);
}

void TFrmContabConsultaEjercicio::TerminarColumna(std::initializer_list<QPushButton *> propios)
{
    Raiz->addWidget(LblEstado);
    int i = 0;
    // Inserting by index keeps the buttons already in the row to the right: with two own buttons
    // they take 0 and 1, and BtnImprimir takes 2.
    for (QPushButton *b : propios)
        FilaBotones()->insertWidget(i++, b);
    FilaBotones()->insertWidget(i, BtnImprimir);
    Raiz->addLayout(FilaBotones());
}

TFiltroMayores TFrmContabConsultaEjercicio::Filtro() const
{
    return FiltroMayoresActual(Desde, Hasta);
}

void TFrmContabConsultaEjercicio::Habilitar()
{
    // isActive goes first, so that only an open query is asked whether it is empty.
    BtnImprimir->setEnabled(MyQCuentas->isActive() && !MyQCuentas->isEmpty());
}

bool TFrmContabConsultaEjercicio::ImprimirCuentas(
    const std::function<bool(platform::report::Report &)> &armar)
{
    if (!BtnImprimir->isEnabled())
        return false;
    // Keeps the grid from following the cursor while `armar` works on the query; the controls are
    // released before the preview opens.
    MyQCuentas->disableControls();
    platform::report::Report r;
    const bool armado = armar(r);
    MyQCuentas->enableControls();
    if (armado)
        MostrarListadoContab(r);
    // True says that printing was enabled, even when `armar` returned false and nothing was shown.
    return true;
}

bool TFrmContabConsultaEjercicio::TeclaDialogo(QKeyEvent *ev)
{
    return AtenderTecla(ev,
               { { Qt::Key_F7,
                   [this] {
                       // A key press does not pass through the button, so its enabled state is
                       // checked here.
                       if (BtnImprimir->isEnabled())
                           Imprimir();
                   } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

void ArmarListadoContab(
    const TListadoColumnas &l, const TListadoContab &extra, platform::report::Report &r)
{
    using namespace platform::report;
    // Goes first because the loop below only adds labels to bands that already exist.
    ArmarListadoColumnas(l, r);
    auto etiqueta = [](Band &b, const QString &nombre, double x, double y, double ancho,
                        Align alineacion, bool negrita) {
        return fixedLabel(
            b, nombre, {}, QRectF(x, y, ancho, 16), arialFont(8, negrita), alineacion);
    };
    for (const auto &banda : r.bands()) {
        Band &b = *banda;
        if (b.kind == BandKind::Detail && !extra.titulos.isEmpty()) {
            Label *titulo = etiqueta(
                b, QStringLiteral("QRLblTituloCuenta"), 0, 1, extra.anchoTitulo, Align::Left, true);
            // The handler runs when the report is printed, possibly after `extra` is gone, so it
            // shares ownership of its own copy of the titles.
            auto titulos = std::make_shared<QHash<int, QString>>(extra.titulos);
            b.beforePrint
                = [anterior = b.beforePrint, titulos, titulo](Band &band, const PrintContext &ctx) {
                      // The handler set by the column listing is kept and run first, since
                      // assigning beforePrint replaces it.
                      anterior(band, ctx);
                      // A row without a title gets an empty text, which also clears the one left
                      // by an earlier row.
                      titulo->text = titulos->value(ctx.iteration);
                  };
        }
        if (b.kind == BandKind::Summary)
            for (int i = 0; i < extra.resumenImportes.size(); ++i) {
                // With primeraColumnaResumen 2 and three amounts, the totals take the place, width
                // and alignment of columns 2, 3 and 4; the sum must stay within the listing's
                // columns.
                const TColumnaListado &c = l.columnas.at(size_t(extra.primeraColumnaResumen + i));
                etiqueta(b, c.nombre + QStringLiteral("Total"), c.x, 6, c.ancho, c.alineacion, true)
                    ->text
                    = extra.resumenImportes.at(i);
            }
    }
}

void MostrarListadoContab(platform::report::Report &r)
{
    ServiciosExternosEmpresas().ArmarEncabezadoListado(r);
    platform::report::PreviewOptions opciones;
    opciones.askPdfPath = [](const QString &propuesto) {
        return MsjGuardarArchivo(QStringLiteral("Guardar como PDF"),
            QStringLiteral("Archivos PDF (*.pdf)"), propuesto, QStringLiteral("pdf"));
    };
    opciones.showError = [](const QString &m) { MsjError(m); };
    r.previewPages(opciones);
}
