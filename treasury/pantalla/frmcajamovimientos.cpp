/*
 * Shows the cash movements of a date range in a grid with their totals in one currency, and lets
 * the user change currency or user, print the rows or open a row's voucher. MostrarCajaMovimientos
 * asks the dates and the scope, puts them in a filter and builds the form with it. Refrescar
 * copies the two combos into Filtro, reopens the query and redraws title, grid and totals, so it
 * has to run once before the form is shown. The amount label helpers are free functions that the
 * cash state form uses too.
 */
#include "treasury/pantalla/frmcajamovimientos.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/kznumeros.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "treasury/divisas.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Code and name of each currency neither annulled nor deleted, and the users (first "Todos").
void llenarListas(QComboBox *divisas, QComboBox *usuarios)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT Codigo, Nombre FROM Divisas"),
        QStringLiteral("WHERE NOT (Estado IN (3, 22)) ORDER BY Codigo") });
    for (q->first(); !q->eof(); q->next())
        divisas->addItem(TextoCampo(*q, "Nombre"), TextoCampo(*q, "Codigo"));
    usuarios->addItem(QStringLiteral("Todos"), QString());
    auto u = LeerDtMod({ QStringLiteral("SELECT Usuario FROM Usuarios"),
        QStringLiteral("WHERE (Estado = 20) ORDER BY Usuario") });
    for (u->first(); !u->eof(); u->next())
        usuarios->addItem(TextoCampo(*u, "Usuario"), TextoCampo(*u, "Usuario"));
}

} // namespace

// Does nothing on an empty dataset or when Id_Comprobante is 0, so a double click on a row without
// a voucher is simply ignored.
void AbrirComprobanteDeFila(const platform::Dataset &q)
{
    if (q.isEmpty())
        return;
    const qint64 id = EnteroCampo(q, "Id_Comprobante");
    if (id != 0)
        AbrirComprobante(qint32(id));
}

QLabel *EtiquetaImporte(QWidget *padre, const char *nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}

// Destino is a reference to the form's own pointer member, so assigning through it fills that
// member even though the table entry is const. The entry { LblSaldo, "LblSaldo" } leaves the new
// label in LblSaldo, which holds no valid pointer before this call.
void CrearEtiquetasImporte(QWidget *padre, std::initializer_list<TEtiquetaImporte> etiquetas)
{
    for (const TEtiquetaImporte &e : etiquetas)
        e.Destino = EtiquetaImporte(padre, e.Nombre);
}

// Keeps its own copy of the filter: type, dates and period scope stay as given, while currency and
// user are overwritten from the combos at each Refrescar. No movements are read here.
TFrmCajaMovimientos::TFrmCajaMovimientos(QWidget *owner, const TFiltroMovimientosCaja &filtro)
    : TFrmDlgBase(owner, QStringLiteral("Movimientos de Caja"), false)
    , Filtro(filtro)
{
    auto *raiz = AbrirDialogo(this, "FrmCajaMovimientos");
    MyQCajaMovimientos = CrearConsultaDtMod(this, "MyQCajaMovimientos");
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    CmbDivisa = CrearControl<QComboBox>(this, "CmbDivisa");
    CmbUsuario = CrearControl<QComboBox>(this, "CmbUsuario");
    llenarListas(CmbDivisa, CmbUsuario);
    // Looks for the filter's currency by its code, whichever it is. findData gives -1 when that
    // currency is not in the list, and the first entry is taken instead.
    const int pesos = CmbDivisa->findData(QString(Filtro.divisa));
    CmbDivisa->setCurrentIndex(pesos < 0 ? 0 : pesos);
    GrpTotales = CrearControl<QGroupBox>(this, "GrpTotales");
    CrearEtiquetasImporte(GrpTotales,
        { { LblIngresos, "LblIngresos" }, { LblEgresos, "LblEgresos" }, { LblSaldo, "LblSaldo" } });
    auto *t = new QHBoxLayout(GrpTotales);
    for (const auto &[rotulo, lbl] : { std::pair { "Ingresos", LblIngresos },
             std::pair { "Egresos", LblEgresos }, std::pair { "Saldo", LblSaldo } }) {
        t->addWidget(new QLabel(QString::fromLatin1(rotulo), GrpTotales));
        t->addWidget(lbl);
    }
    AgregarBotones(
        FilaBotones(), this, { { BtnReporte, "BtnReporte", QStringLiteral("&Reporte [F7]") } }, 0);

    auto *filtros = new QFormLayout;
    filtros->addRow(QStringLiteral("Divisa de los Movimientos :"), CmbDivisa);
    filtros->addRow(QStringLiteral("Filtrar por Usuario :"), CmbUsuario);
    raiz->addLayout(filtros);
    raiz->addWidget(DBGrid, 1);
    raiz->addWidget(GrpTotales);
    raiz->addLayout(FilaBotones());

    // Connected only after the lists are filled and the currency is chosen: currentIndexChanged
    // also fires on changes made by code, so an earlier connection would run Refrescar on a
    // half-built form. The user combo uses activated, which fires only on a choice made by the
    // user, even if the same entry is picked again.
    connect(CmbDivisa, &QComboBox::currentIndexChanged, this, [this] { Refrescar(); });
    connect(CmbUsuario, &QComboBox::activated, this, [this] { Refrescar(); });
    connect(BtnReporte, &QPushButton::clicked, this, &TFrmCajaMovimientos::Reporte);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFrmCajaMovimientos::VerComprobante);
    resize(1100, 560);
}

int TFrmCajaMovimientos::Refrescar()
{
    const QString d = CmbDivisa->currentData().toString();
    // With an empty currency list there is no data and 'P' is used; otherwise the first character
    // is the code, since the filter holds a single QChar.
    Filtro.divisa = d.isEmpty() ? QChar(QLatin1Char('P')) : d.at(0);
    Filtro.usuario = CmbUsuario->currentData().toString();
    AbrirMovimientosCaja(*MyQCajaMovimientos, Filtro);
    setWindowTitle(TituloMovimientosCaja(Filtro));
    MostrarColumnas(DBGrid, MyQCajaMovimientos,
        { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("Hora"), QStringLiteral("Hora") },
            { QStringLiteral("Detalle"), QStringLiteral("Concepto") },
            { QStringLiteral("ModoPagoSTR"), QStringLiteral("Modo") },
            { QStringLiteral("RubroSTR"), QStringLiteral("Rubro") },
            { QStringLiteral("DetalleSTR"), QStringLiteral("Detalle") },
            { QStringLiteral("EntroPesos"), QStringLiteral("Ingreso") },
            { QStringLiteral("SalioPesos"), QStringLiteral("Egreso") },
            { QStringLiteral("DivisaStr"), QStringLiteral("Div") },
            { QStringLiteral("TipoCompOriSTR"), QStringLiteral("Tipo") },
            { QStringLiteral("NroCompOriStr"), QStringLiteral("Número") },
            { QStringLiteral("CodEmpreOri"), QStringLiteral("Cod Empre") },
            { QStringLiteral("ClaseEmp"), QStringLiteral("CE") },
            { QStringLiteral("Id_CjaRubGas"), QStringLiteral("RG") },
            { QStringLiteral("User"), QStringLiteral("Usuario") } },
        QStringLiteral("Detalle"));
    // Adds up the rows of the query just reopened instead of reading again, so the totals agree
    // with the grid; it must therefore stay after AbrirMovimientosCaja.
    const TTotalesCaja t = SumarColumnas(*MyQCajaMovimientos, "EntroPesos", "SalioPesos");
    GrpTotales->setTitle(QStringLiteral("Totales en ") + GetNombreDivisa(Filtro.divisa));
    const QString abr = GetNombreAbrDivisa(Filtro.divisa) + QLatin1Char(' ');
    LblIngresos->setText(abr + FormatearNumero(GetMascaraImporte(), t.Ingresos));
    LblEgresos->setText(abr + FormatearNumero(GetMascaraImporte(), t.Egresos));
    LblSaldo->setText(abr + FormatearNumero(GetMascaraImporte(), t.Saldo()));
    return MyQCajaMovimientos->recordCount();
}

// Hands over the open query and the title that Refrescar set, so the listing has the currency and
// user on screen.
void TFrmCajaMovimientos::Reporte()
{
    ImprimirCajaMovimientos(*MyQCajaMovimientos, windowTitle());
}

void TFrmCajaMovimientos::VerComprobante()
{
    AbrirComprobanteDeFila(*MyQCajaMovimientos);
}

// F7 is tried first, and a key it does not take goes on to the base dialog; without that last call
// the base form's own shortcuts would stop working.
bool TFrmCajaMovimientos::TeclaDialogo(QKeyEvent *ev)
{
    // Only the plain key: with Shift, Ctrl or Alt it is not the shortcut.
    return (ev->modifiers() == Qt::NoModifier
               && AtenderTecla(ev, { { Qt::Key_F7, [this] { Reporte(); } } }))
        || TFrmDlgBase::TeclaDialogo(ev);
}

void MostrarCajaMovimientos(TReporteCaja tipo)
{
    TFiltroMovimientosCaja f;
    f.tipo = tipo;
    if (PedirRangoFechas(QStringLiteral("Movimientos entre Fechas"), f.desde, f.hasta)
        != QMessageBox::Ok)
        return;
    // The answer goes straight into the filter. Unlike leaving the date dialog, a "no" does not
    // cancel: it only widens the reading beyond the active cash period.
    f.soloCajaActiva
        = MsjConfirmacion(QStringLiteral("Incluir Solo los Movimientos de la Caja Activa"));
    TDialogoTemporal<TFrmCajaMovimientos> dlg(PropietarioDialogo(), f);
    // The rows are read before the dialog runs, so an empty result is told and ends here without
    // the form appearing.
    if (MsjConsultaSinResultado(dlg->Refrescar()))
        return;
    dlg.Ejecutar();
}
