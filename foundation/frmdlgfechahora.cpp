/*
 * Asks for a date and a time with two editors in one modal dialog. The entry routine loads both
 * before the run and reads both after OK, keeping them in separate values: the day goes to one
 * variable and the time of day to the other. The date editor is the one shared with the date
 * dialog.
 */
#include "foundation/frmdlgfechahora.h"

#include "foundation/controlnombrado.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/kzwindows.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QVBoxLayout>

TFrmDlgFechaHora::TFrmDlgFechaHora(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Fecha"), true)
{
    setObjectName(QStringLiteral("FrmDlgFechaHora"));
    DtTmPckFecha = CrearSelectorFecha(this, QStringLiteral("DtTmPckFecha"));
    cxTmEdt = CrearControl<QTimeEdit>(this, "cxTmEdt");
    cxTmEdt->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    LblFecha = new QLabel(QStringLiteral("Fecha :"), this);
    LblHora = new QLabel(QStringLiteral("Hora :"), this);
    LblFecha->setBuddy(DtTmPckFecha);
    LblHora->setBuddy(cxTmEdt);

    auto *raiz = new QVBoxLayout(this);
    auto *grilla = new QGridLayout;
    grilla->addWidget(LblFecha, 0, 0);
    grilla->addWidget(DtTmPckFecha, 0, 1);
    grilla->addWidget(LblHora, 1, 0);
    grilla->addWidget(cxTmEdt, 1, 1);
    raiz->addLayout(grilla);
    raiz->addLayout(FilaBotones());
}

void TFrmDlgFechaHora::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    DtTmPckFecha->setFocus();
}

TModalResult PedirFechaHora(const QString &titulo, TDateTime &fecha, TDateTime &hora)
{
    TDialogoTemporal<TFrmDlgFechaHora> dlg(nullptr);
    dlg->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Fecha y Hora") : titulo);
    // The date alone decides: with an empty date the time passed in is ignored and both editors
    // start at now.
    if (EsFechaVacia(fecha)) {
        // One reading of the clock feeds both editors, so they cannot fall on different sides of
        // midnight.
        const TDateTime ahora = Ahora();
        dlg->DtTmPckFecha->setDate(FechaAQDate(ahora));
        dlg->cxTmEdt->setTime(FechaAQTime(ahora));
    } else {
        dlg->DtTmPckFecha->setDate(FechaAQDate(fecha));
        dlg->cxTmEdt->setTime(FechaAQTime(hora));
    }
    AplicarColoresGradiente(dlg.get());
    const TModalResult r = dlg.Ejecutar();
    if (r == QMessageBox::Ok) {
        fecha = QDateAFecha(dlg->DtTmPckFecha->date());
        hora = QTimeAFecha(dlg->cxTmEdt->time());
    }
    return r;
}
