/*
 * Asks for one date in a modal dialog: the entry routine builds a temporary form, loads the
 * picker, runs it and copies the date back on OK. The picker comes from a factory that the other
 * date dialogs call too, so a change to its format or range reaches them as well.
 */
#include "foundation/frmdlgfecha.h"

#include "foundation/kzwindows.h"
#include <QDateEdit>
#include <QVBoxLayout>

QDateEdit *CrearSelectorFecha(QWidget *parent, const QString &nombre)
{
    auto *e = new QDateEdit(parent);
    e->setObjectName(nombre);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    e->setMinimumDate(QDate(100, 1, 1)); // the earliest the picker can show
    e->setMaximumDate(QDate(9999, 12, 31));
    return e;
}

TFrmDlgFecha::TFrmDlgFecha(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Fecha"), true)
{
    setObjectName(QStringLiteral("FrmDlgFecha"));
    DtTmPckFecha = CrearSelectorFecha(this, QStringLiteral("DtTmPckFecha"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(DtTmPckFecha);
    raiz->addLayout(FilaBotones());
}

void TFrmDlgFecha::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    DtTmPckFecha->setFocus();
}

TModalResult PedirFecha(const QString &titulo, TDateTime &fecha)
{
    TDialogoTemporal<TFrmDlgFecha> dlg(PropietarioDialogo());
    dlg->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Fecha") : titulo);
    dlg->DtTmPckFecha->setDate(FechaAQDate(EsFechaVacia(fecha) ? Hoy() : fecha));
    AplicarColoresGradiente(dlg.get());
    const TModalResult r = dlg.Ejecutar();
    // Ejecutar answers Cancel when the dialog was destroyed while open, so after OK the form still
    // exists and can be read.
    if (r == QMessageBox::Ok)
        fecha = QDateAFecha(dlg->DtTmPckFecha->date());
    return r;
}
