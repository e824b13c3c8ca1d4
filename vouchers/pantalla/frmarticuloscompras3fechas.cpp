/*
 * Asks for three dates in a modal dialog. PedirFechasCompra loads them, runs the dialog and, after
 * OK, takes them back with Leer. Leer does not look at the editors but at the copies Validar made,
 * so it gives useful dates only after an acceptance. Meanwhile an event filter on the first editor
 * overwrites the other two when the focus leaves it.
 */
#include "vouchers/pantalla/frmarticuloscompras3fechas.h"

#include "foundation/appmsg.h"
#include "foundation/disposicionform.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/kzwindows.h"

#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QVBoxLayout>

namespace {

QDateEdit *SelectorFecha(QWidget *padre, const char *nombre)
{
    QDateEdit *e = CrearSelectorFecha(padre, QString::fromLatin1(nombre));
    // QDateEdit keeps its date inside this range, so a loaded date beyond it is pulled to the
    // nearest end.
    e->setDateRange(QDate(1900, 1, 1), QDate(2050, 12, 31));
    return e;
}

QDate FechaInicial(TDateTime fecha)
{
    return FechaAQDate(EsFechaVacia(fecha) ? Hoy() : fecha);
}

} // namespace

TFrmArticulosCompras3Fechas::TFrmArticulosCompras3Fechas(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Condiciones de Comprobante"), true)
{
    setObjectName(QStringLiteral("FrmArticulosCompras3Fechas"));
    DtpFecha = SelectorFecha(this, "DtpFecha");
    DtpFechaLibroIVA = SelectorFecha(this, "DtpFechaLibroIVA");
    DtpFechaVto = SelectorFecha(this, "DtpFechaVto");
    // Only the voucher date is watched; a date typed in the other two stays until the voucher date
    // is left again.
    DtpFecha->installEventFilter(this);

    auto *raiz = new QVBoxLayout(this);
    auto *f = new QWidget(this);
    DisponerFilas(f,
        { { "Fecha Comprobante", DtpFecha }, { "Fecha Libro  I.V.A.", DtpFechaLibroIVA },
            { "Fecha  Vencimineto", DtpFechaVto } })
        ->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(f);
    raiz->addLayout(FilaBotones());
    setTabOrder(DtpFecha, DtpFechaLibroIVA);
    setTabOrder(DtpFechaLibroIVA, DtpFechaVto);
}

void TFrmArticulosCompras3Fechas::Cargar(
    TDateTime fecha, TDateTime fechaLibroIVA, TDateTime fechaVto)
{
    DtpFecha->setDate(FechaInicial(fecha));
    DtpFechaLibroIVA->setDate(FechaInicial(fechaLibroIVA));
    DtpFechaVto->setDate(FechaInicial(fechaVto));
    DtpFecha->setFocus();
}

void TFrmArticulosCompras3Fechas::Leer(
    TDateTime &fecha, TDateTime &fechaLibroIVA, TDateTime &fechaVto) const
{
    fecha = QDateAFecha(m_fecha);
    fechaLibroIVA = QDateAFecha(m_fechaLibroIVA);
    fechaVto = QDateAFecha(m_fechaVto);
}

// Captured on acceptance: focus moving away while the dialog closes must not carry the voucher
// date over dates the user saw and accepted.
bool TFrmArticulosCompras3Fechas::Validar()
{
    m_fecha = DtpFecha->date();
    m_fechaLibroIVA = DtpFechaLibroIVA->date();
    m_fechaVto = DtpFechaVto->date();
    return true;
}

bool TFrmArticulosCompras3Fechas::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == DtpFecha && ev->type() == QEvent::FocusOut) {
        // Leaving the field, not its calendar opening or the window losing activation.
        const Qt::FocusReason razon = static_cast<QFocusEvent *>(ev)->reason();
        if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason && isVisible())
            SalirFecha();
    }
    // The event is handed on in every case; copying the dates does not consume it.
    return TFrmDlgBase::eventFilter(obj, ev);
}

void TFrmArticulosCompras3Fechas::SalirFecha()
{
    // The copy does not ask whether the voucher date changed: with 10/03 there and a due date of
    // 10/04, tabbing out turns the due date into 10/03.
    DtpFechaLibroIVA->setDate(DtpFecha->date());
    DtpFechaVto->setDate(DtpFecha->date());
}

TModalResult PedirFechasCompra(TDateTime &fecha, TDateTime &fechaLibroIVA, TDateTime &fechaVto)
{
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmArticulosCompras3Fechas> dlg(PropietarioDialogo());
    dlg->Cargar(fecha, fechaLibroIVA, fechaVto);
    AplicarColoresGradiente(dlg.get());
    const TModalResult r = dlg.Ejecutar();
    if (r == QMessageBox::Ok && dlg.get())
        dlg->Leer(fecha, fechaLibroIVA, fechaVto);
    return r;
}
