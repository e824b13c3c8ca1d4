/*
 * Shows the branch's cash as opening, movements and totals and, when opened for closing, carries
 * the closing out. MostrarCajaMuestra builds the form, has AbrirConsultasCaja load the figures at
 * the server's time and then runs it. RealizarCierreCaja loads them again for the chosen date,
 * offers the totals as the amounts to leave and passes the answers to CerrarCaja. YaCerro stops a
 * second closing in the same form, and m_ultimoCierre remembers which closing was the last when
 * the figures were loaded.
 */
#include "treasury/pantalla/frmcajamuestra.h"

#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/decimaltexto.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/kznumeros.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "treasury/cierrezfiscalcaja.h"
#include "treasury/divisas.h"
#include "treasury/pantalla/frmcajamovimientos.h"
#include "treasury/reportecierrecaja.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCajaMuestra::TFrmCajaMuestra(QWidget *owner, bool realizaCierre)
    : TFrmDlgBase(owner, QStringLiteral("Estado Actual de Caja"), true, QStringLiteral("&Salir"))
    , RealizaCierre(realizaCierre)
{
    auto *raiz = AbrirDialogo(this, "FrmCajaMuestra");
    ActFiscal = CrearControl<QAction>(this, "ActFiscal");
    LblInicio = CrearControl<QLabel>(this, "LblInicio");
    // The labels are made before the groups because the row tables below copy their pointers; in
    // the other order they would copy members not yet set. Adding them to a grid later moves them
    // from the form to their group box.
    CrearEtiquetasImporte(this,
        { { LblInicioContado, "LblInicioContado" }, { LblInicioDivisa, "LblInicioDivisa" },
            { LblInicioCheques, "LblInicioCheques" }, { LblMovContado, "LblMovContado" },
            { LblMovDivisa, "LblMovDivisa" }, { LblMovTarjetas, "LblMovTarjetas" },
            { LblMovCheques, "LblMovCheques" }, { LblTotContado, "LblTotContado" },
            { LblTotDivisa, "LblTotDivisa" }, { LblTotTarjetas, "LblTotTarjetas" },
            { LblTotCheques, "LblTotCheques" }, { LblTotal, "LblTotal" } });

    const QString local = GetNombreAbrDivisa(GetMonedaLocalCaja());
    const QChar ext = GetMonedaExtranjeraCaja();
    // Without a foreign cash currency the code is a null QChar: the "Divisa Ctdo." rows are still
    // built, with an empty unit beside the amount.
    const QString extranjera = ext.isNull() ? QString() : GetNombreAbrDivisa(ext);
    // Builds one titled box with a line per tuple: caption, amount label and currency. The flag
    // chooses the unit, true for the foreign currency and false for the local one.
    const auto grupo
        = [&](const QString &titulo, const QList<std::tuple<const char *, QLabel *, bool>> &filas) {
              auto *g = new QGroupBox(titulo, this);
              auto *grid = new QGridLayout(g);
              int fila = 0;
              for (const auto &[rotulo, lbl, enExtranjera] : filas) {
                  grid->addWidget(new QLabel(QString::fromUtf8(rotulo), g), fila, 0);
                  grid->addWidget(lbl, fila, 1);
                  grid->addWidget(new QLabel(enExtranjera ? extranjera : local, g), fila, 2);
                  ++fila;
              }
              return g;
          };
    auto *inicio = new QHBoxLayout;
    inicio->addWidget(new QLabel(QStringLiteral("Fecha y Hora de Inicio :"), this));
    inicio->addWidget(LblInicio, 1);
    raiz->addLayout(inicio);
    raiz->addWidget(grupo(QStringLiteral("Inicio de Caja"),
        { { "Contado", LblInicioContado, false }, { "Divisa Ctdo.", LblInicioDivisa, true },
            { "Cheques", LblInicioCheques, false } }));
    raiz->addWidget(grupo(QStringLiteral("Movimientos"),
        { { "Contado", LblMovContado, false }, { "Divisa Ctdo.", LblMovDivisa, true },
            { "Tarjetas", LblMovTarjetas, false }, { "Cheques", LblMovCheques, false } }));
    raiz->addWidget(grupo(QStringLiteral("Saldos Totales"),
        { { "Contado", LblTotContado, false }, { "Divisa Ctdo.", LblTotDivisa, true },
            { "Tarjetas", LblTotTarjetas, false }, { "Cheques", LblTotCheques, false },
            { "Total", LblTotal, false } }));
    AgregarBotones(FilaBotones(), this,
        { { BtnCerrarCaja, "BtnCerrarCaja", QStringLiteral("&Cerrar Caja") },
            { BtnCierreZ, "BtnCierreZ", QStringLiteral("Cierre-Z Fiscal") } },
        0);
    raiz->addLayout(FilaBotones());
    BtnCancelar->hide();
    ConectarClics(this,
        { { BtnCerrarCaja, &TFrmCajaMuestra::RealizarCierreCaja },
            { BtnCierreZ, &TFrmCajaMuestra::CierreZFiscal } });

    // Goes before the visibility lines because the Z button depends on the state of ActFiscal.
    // That button needs both a form opened for closing and the action enabled; the cash closing
    // button needs only the first.
    AplicarPermisos(this);
    BtnCerrarCaja->setVisible(RealizaCierre);
    BtnCierreZ->setVisible(RealizaCierre && AccionHabilitada(ActFiscal));
    auto q = LeerDtMod({ QStringLiteral("SELECT CodSucursal, Nombre FROM Sucursales"),
                           QStringLiteral("WHERE (Id_Sucursal = :suc)") },
        QStringLiteral("suc"), GetIdSucursal());
    // If the branch row is not found, the title given to the base form stays.
    if (!q->isEmpty())
        setWindowTitle(QStringLiteral("Estado Actual de Caja en sucursal ")
            + TextoCampo(*q, "CodSucursal").trimmed() + QStringLiteral(" - ")
            + TextoCampo(*q, "Nombre"));
}

void TFrmCajaMuestra::AbrirConsultasCaja(TDateTime fecha)
{
    // Read before the figures: in the other order, a closing stored between the two reads would
    // pair old figures with the newer value.
    m_ultimoCierre = UltimoCierreCaja();
    Estado = LeerEstadoCaja(fecha);
    const TEstadoCaja &e = Estado;
    // An empty opening date leaves the label blank instead of formatting a date that does not
    // exist.
    LblInicio->setText(EsFechaVacia(e.InicioFecha)
            ? QString()
            : FechaAQDate(e.InicioFecha).toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                + FechaAQTime(e.InicioHora).toString(QStringLiteral("HH:mm:ss")));
    // Pairs each label with the address of its amount in Estado. A new amount label needs an entry
    // here as well as in the constructor, or it stays blank.
    const std::pair<QLabel *, const TImporte *> montos[]
        = { { LblInicioContado, &e.InicioDivisaSis }, { LblInicioDivisa, &e.InicioDivisaExt },
              { LblInicioCheques, &e.InicioCheques }, { LblMovContado, &e.IngresoDivisaSis },
              { LblMovDivisa, &e.IngresoDivisaExt }, { LblMovTarjetas, &e.IngresoTarjetas },
              { LblMovCheques, &e.IngresoCheques }, { LblTotContado, &e.TotDivisaSis },
              { LblTotDivisa, &e.TotDivisaExt }, { LblTotTarjetas, &e.TotalTarjetas },
              { LblTotCheques, &e.TotCheques }, { LblTotal, &e.TotalCaja } };
    for (const auto &[lbl, v] : montos)
        lbl->setText(ImporteConMascara(*v));
}

void TFrmCajaMuestra::RealizarCierreCaja()
{
    // This also covers the call that comes from CierreZFiscal.
    if (YaCerro)
        return;
    TDateTime fecha = GetFechaHoraServidor();
    if (PedirFecha(QStringLiteral("Cierre al Inclusive"), fecha) != QMessageBox::Ok)
        return;
    // Keeps the day and drops the time: 14/03 17:45 becomes 14/03. The confirmation, the reading
    // and the closing below all use this value.
    fecha = QDateAFecha(FechaAQDate(fecha));
    if (!MsjConfirmacion(QStringLiteral("Seguro de Realizar el Cierre de Caja al ")
            + FechaAQDate(fecha).toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("?")))
        return;
    // AbrirConsultasCaja overwrites m_ultimoCierre, so the earlier value is kept and put back. If
    // it was 40 when the form loaded and another station has since stored 41, CerrarCaja still
    // receives 40, the closing the user was looking at.
    const qint64 ultimo = m_ultimoCierre;
    AbrirConsultasCaja(fecha);
    m_ultimoCierre = ultimo;
    // Offers the current total as the amount to leave and returns false if the user cancels. The
    // dialog works with a double, so the answer is turned into a two-decimal text before it
    // becomes a TImporte, which keeps binary residue out of the amount.
    const auto pedir = [](QChar divisa, const TImporte &inicial, TImporte &deja) {
        double valor = inicial.ADoubleAproximado();
        if (PedirValor(QStringLiteral("Deja ") + GetNombreAbrDivisa(divisa), false, valor)
            != QMessageBox::Ok)
            return false;
        deja = TImporte::DesdeTexto(DecimalDeReal(valor, 2));
        return true;
    };
    TImporte dejaLocal, dejaExt;
    if (!pedir(GetMonedaLocalCaja(), Estado.TotDivisaSis, dejaLocal))
        return;
    const QChar ext = GetMonedaExtranjeraCaja();
    // Without a foreign currency the question is skipped and dejaExt keeps its default value.
    // Cancelling either question returns before CerrarCaja, so nothing is closed.
    if (!ext.isNull() && !pedir(ext, Estado.TotDivisaExt, dejaExt))
        return;
    TRComprobante cierre;
    const TResultadoCierre r = CerrarCaja(fecha, dejaLocal, dejaExt, m_ultimoCierre, cierre);
    // YaCerro is still false here, so the user can try again from the same form.
    if (r == TResultadoCierre::Fallo)
        return;
    // Any result other than Fallo uses up the form's single closing, but only Cerrado prints the
    // report.
    YaCerro = true;
    if (r == TResultadoCierre::Cerrado)
        ImprimirCajaCierre(cierre);
    // Loads the state at the present time again, replacing the figures of the chosen date and
    // renewing m_ultimoCierre.
    AbrirConsultasCaja(GetFechaHoraServidor());
}

// The cash closing starts only when the fiscal one returns true. It then asks its own date and
// confirmation, and nothing here undoes the Z closing if the user cancels them.
void TFrmCajaMuestra::CierreZFiscal()
{
    if (RealizarCierreZFiscalCaja())
        RealizarCierreCaja();
}

void MostrarCajaMuestra(bool realizaCierre)
{
    // Declared before the dialog, so it is destroyed after it and Enter acts as Tab for as long as
    // the form exists.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmCajaMuestra> dlg(PropietarioDialogo(), realizaCierre);
    dlg->AbrirConsultasCaja(GetFechaHoraServidor());
    dlg.Ejecutar();
}
