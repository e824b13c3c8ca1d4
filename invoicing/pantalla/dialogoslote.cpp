#include "invoicing/pantalla/dialogoslote.h"

#include "foundation/appmsg.h"
#include "foundation/dtmod.h"
#include "foundation/mensajes.h"
#include "invoicing/pantalla/editsdialogos.h"
#include "platform/db/field.h"
#include "platform/db/table.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QDateEdit *selectorMes(QWidget *padre, const char *nombre)
{
    auto *d = new QDateEdit(padre);
    d->setObjectName(QString::fromLatin1(nombre));
    d->setDisplayFormat(QStringLiteral("MM/yy"));
    d->setCalendarPopup(true);
    return d;
}

QLineEdit *editMayusculas(QWidget *padre, const char *nombre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    ForzarMayusculas(e);
    return e;
}

} // namespace

TFrmLotePartida::TFrmLotePartida(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Lotes y partidas"), true)
{
    setObjectName(QStringLiteral("FrmLotePartida"));
    EdtLote = editMayusculas(this, "EdtLote");
    EdtPartida = editMayusculas(this, "EdtPartida");
    DtpVtoLote = selectorMes(this, "DtpVtoLote");
    DtpVtoPartida = selectorMes(this, "DtpVtoPartida");
    const QDate proximoMes = FechaAQDate(SumarUnMes(Hoy()));
    DtpVtoLote->setDate(proximoMes);
    DtpVtoPartida->setDate(proximoMes);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Lote"), EdtLote);
    form->addRow(QStringLiteral("Vencimiento"), DtpVtoLote);
    form->addRow(QStringLiteral("Partida"), EdtPartida);
    form->addRow(QStringLiteral("Vencimiento"), DtpVtoPartida);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(form);
    raiz->addLayout(FilaBotones());
}

bool TFrmLotePartida::Validar()
{
    if (EdtLote->text().trimmed().isEmpty() && EdtPartida->text().trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe establecer algun dato."));
        EdtLote->setFocus();
        return false;
    }
    return true;
}

bool PedirLotePartida(const QString &titulo, QString &lote, TDateTime &vtoLote, QString &partida,
    TDateTime &vtoPartida)
{
    TDialogoTemporal<TFrmLotePartida> f(PropietarioDialogo());
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    if (DtMod && DtMod->MyTEntidades && DtMod->MyTEntidades->isActive())
        AplicarSkinFormulario(
            f.get(), DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString());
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
    lote = f->EdtLote->text().trimmed();
    partida = f->EdtPartida->text().trimmed();
    vtoLote = QDateAFecha(f->DtpVtoLote->date());
    vtoPartida = QDateAFecha(f->DtpVtoPartida->date());
    return true;
}
