/*
 * Asks for a lot and a batch with their expiry months in a modal dialog. PedirLotePartida builds
 * the form, lays the caller's values over the defaults set by the constructor, and copies the
 * edits back only after an accepted dialog. Validar holds back a form in which both texts are
 * blank.
 */
#include "invoicing/pantalla/dialogoslote.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/mensajes.h"
#include "foundation/rechazocampo.h"
#include "invoicing/pantalla/editsdialogos.h"
#include "platform/db/field.h"
#include "platform/db/table.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Only month and year are shown, but the control still holds a full date, so the day last set
// stays in the value read back.
QDateEdit *selectorMes(QWidget *padre, const char *nombre)
{
    auto *d = CrearControl<QDateEdit>(padre, nombre);
    d->setDisplayFormat(QStringLiteral("MM/yy"));
    d->setCalendarPopup(true);
    return d;
}

QLineEdit *editMayusculas(QWidget *padre, const char *nombre)
{
    auto *e = CrearControl<QLineEdit>(padre, nombre);
    ForzarMayusculas(e);
    return e;
}

} // namespace

TFrmLotePartida::TFrmLotePartida(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Lotes y partidas"), true)
{
    setObjectName(QStringLiteral("FrmLotePartida"));
    // The controls are made on the panel that lays them out, in tab order.
    auto *campos = new QWidget(this);
    EdtLote = editMayusculas(campos, "EdtLote");
    EdtPartida = editMayusculas(campos, "EdtPartida");
    DtpVtoLote = selectorMes(campos, "DtpVtoLote");
    DtpVtoPartida = selectorMes(campos, "DtpVtoPartida");
    // The default is a month ahead of today, with the hidden day included.
    const QDate proximoMes = FechaAQDate(SumarUnMes(Hoy()));
    DtpVtoLote->setDate(proximoMes);
    DtpVtoPartida->setDate(proximoMes);

    DisponerFilas(campos,
        { { "Lote", EdtLote }, { "Vencimiento", DtpVtoLote }, { "Partida", EdtPartida },
            { "Vencimiento", DtpVtoPartida } })
        ->setContentsMargins(0, 0, 0, 0);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(campos);
    raiz->addLayout(FilaBotones());
}

bool TFrmLotePartida::Validar()
{
    // One of the two texts is enough, and spaces do not count. The months are not checked.
    if (EdtLote->text().trimmed().isEmpty() && EdtPartida->text().trimmed().isEmpty())
        return RechazarCampo(EdtLote, QStringLiteral("Debe establecer algun dato."));
    return true;
}

bool PedirLotePartida(const QString &titulo, QString &lote, TDateTime &vtoLote, QString &partida,
    TDateTime &vtoPartida)
{
    TDialogoTemporal<TFrmLotePartida> f(PropietarioDialogo());
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    // The skin name is read only while the entities table is open; otherwise the form keeps its
    // default look.
    if (DtMod && DtMod->MyTEntidades && DtMod->MyTEntidades->isActive())
        AplicarSkinFormulario(
            f.get(), DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString());
    // The capitals are forced here too, because ForzarMayusculas reacts to typing and not to
    // setText.
    if (!lote.trimmed().isEmpty())
        f->EdtLote->setText(lote.trimmed().toUpper());
    if (!partida.trimmed().isEmpty())
        f->EdtPartida->setText(partida.trimmed().toUpper());
    if (!EsFechaVacia(vtoLote))
        f->DtpVtoLote->setDate(FechaAQDate(vtoLote));
    if (!EsFechaVacia(vtoPartida))
        f->DtpVtoPartida->setDate(FechaAQDate(vtoPartida));
    if (f.Ejecutar() != QMessageBox::Ok)
        return false;
    // Both months come back even when their text is blank: with only batch "P7" typed, `lote` is
    // empty and `vtoLote` still gets the date shown.
    lote = f->EdtLote->text().trimmed();
    partida = f->EdtPartida->text().trimmed();
    vtoLote = QDateAFecha(f->DtpVtoLote->date());
    vtoPartida = QDateAFecha(f->DtpVtoPartida->date());
    return true;
}
