/*
 * Lets the user move stock from one deposit to another through a modal form. Both pick buttons end
 * in `elegir`, which keeps the two deposits different and stores id, code and name together, and
 * `habilitar` unlocks the accept button once both ids are set. Accepting reaches `Continuar`
 * through `Validar`: it runs the transfer, which fills `Movimiento`, and then prints that voucher,
 * so a false at any stage keeps the form open. The free function at the end wraps the form with
 * the Enter key handling, the entity's skin and the final reset of the forced deposits.
 */
#include "vouchers/pantalla/frmdepositosmovimientoentre.h"

#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "session/servicioscondiciones.h"
#include "vouchers/depositos/transferenciadepositos.h"
#include "vouchers/navegadorcomprobantes.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Hands the new controls back through the reference parameters. They are created on `padre`, but
// adding them to the layout moves them under the group box, so Qt deletes them with the form.
QGroupBox *grupoDeposito(QWidget *padre, const QString &titulo, const char *cod, const char *nom,
    const char *btn, QLineEdit *&edtCod, QLineEdit *&edtNom, QPushButton *&boton)
{
    auto *g = new QGroupBox(titulo, padre);
    auto *fila = new QHBoxLayout(g);
    edtCod = CrearEdit(padre, cod, 10);
    // Both boxes are read-only so that their text can come from the picker alone and stays in step
    // with the stored id.
    edtCod->setReadOnly(true);
    edtCod->setMaximumWidth(110);
    edtNom = CrearEdit(padre, nom, 60);
    edtNom->setReadOnly(true);
    boton = CrearBoton(padre, btn, QStringLiteral("..."));
    // Without this, Enter could press the "..." button as the dialog's default.
    boton->setAutoDefault(false);
    fila->addWidget(edtCod);
    fila->addWidget(edtNom, 1);
    fila->addWidget(boton);
    return g;
}

} // namespace

TFrmDepositosMovimientoEntre::TFrmDepositosMovimientoEntre(QWidget *owner)
    : TFrmDlgBase(
        owner, QStringLiteral("Movimiento entre Depósitos"), false, QStringLiteral("Continuar"))
{
    setObjectName(QStringLiteral("FrmDepositosMovimientoEntre"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(grupoDeposito(this, QStringLiteral("Depósito Origen"), "EdtCodOrigen",
        "EdtNomOrigen", "BtnOrigen", EdtCodOrigen, EdtNomOrigen, BtnOrigen));
    raiz->addWidget(grupoDeposito(this, QStringLiteral("Depósito Destino"), "EdtCodDestino",
        "EdtNomDestino", "BtnDestino", EdtCodDestino, EdtNomDestino, BtnDestino));
    auto *fecha = new QHBoxLayout;
    fecha->addWidget(new QLabel(QStringLiteral("Fecha :"), this));
    DtpFecha = CrearControl<QDateTimeEdit>(this, "DtpFecha");
    DtpFecha->setCalendarPopup(true);
    DtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The proposed date comes from the server's clock, so a workstation with a wrong date does not
    // affect it.
    DtpFecha->setDateTime(FechaAQDateTime(GetFechaHoraServidor()));
    fecha->addWidget(DtpFecha);
    fecha->addStretch(1);
    raiz->addLayout(fecha);
    raiz->addLayout(FilaBotones());
    BtnAceptar->setObjectName(QStringLiteral("BtnContinuar"));
    // Stays disabled until `habilitar` finds both deposits chosen.
    BtnAceptar->setEnabled(false);

    connect(BtnOrigen, &QPushButton::clicked, this, &TFrmDepositosMovimientoEntre::ElegirOrigen);
    connect(BtnDestino, &QPushButton::clicked, this, &TFrmDepositosMovimientoEntre::ElegirDestino);
    resize(520, 240);
}

void TFrmDepositosMovimientoEntre::ElegirOrigen()
{
    elegir(true);
}

void TFrmDepositosMovimientoEntre::ElegirDestino()
{
    elegir(false);
}

void TFrmDepositosMovimientoEntre::elegir(bool origen)
{
    // `id` works both ways: it enters the picker as the current choice and returns as the new one.
    // Cancelling, or accepting with 0, leaves the earlier deposit in place.
    int id = origen ? IdDepOrigen : IdDepDestino;
    if (ServiciosCondiciones().MostrarDepositos(origen
                ? QStringLiteral("Seleccione el depósito Origen")
                : QStringLiteral("Seleccione el depósito Destino"),
            false, id)
            != QMessageBox::Ok
        || id == 0)
        return;
    // The comparison is against the opposite side. With origin 3 and destination 5, picking 5 as
    // origin is refused and 3 stays, while picking 3 again passes and rereads its code and name.
    if (id == (origen ? IdDepDestino : IdDepOrigen)) {
        MsjError(QStringLiteral("Seleccione otro depósito"));
        return;
    }
    QString codigo, nombre;
    ServiciosCondiciones().GetCodigoNombreDeposito(id, codigo, nombre);
    codigo = codigo.trimmed();
    nombre = nombre.trimmed();
    // The code box shows upper case; the code itself stays as stored.
    if (origen) {
        IdDepOrigen = id;
        CodDepOrigen = codigo;
        NomDepOrigen = nombre;
        EdtCodOrigen->setText(codigo.toUpper());
        EdtNomOrigen->setText(nombre);
    } else {
        IdDepDestino = id;
        CodDepDestino = codigo;
        NomDepDestino = nombre;
        EdtCodDestino->setText(codigo.toUpper());
        EdtNomDestino->setText(nombre);
    }
    habilitar();
}

void TFrmDepositosMovimientoEntre::habilitar()
{
    // Once enabled the button stays so, because `elegir` never stores a 0.
    BtnAceptar->setEnabled(IdDepOrigen != 0 && IdDepDestino != 0);
}

bool TFrmDepositosMovimientoEntre::Continuar()
{
    // Repeats the button's condition because this method is public and can be called without the
    // button.
    if (IdDepOrigen == 0 || IdDepDestino == 0)
        return false;
    TDatosTransferencia d;
    d.IdDepOrigen = IdDepOrigen;
    d.IdDepDestino = IdDepDestino;
    d.CodDepOrigen = CodDepOrigen;
    d.CodDepDestino = CodDepDestino;
    d.Fecha = QDateTimeAFecha(DtpFecha->dateTime());
    // A failed transfer returns before the success message and before any printing, with the
    // choices still on screen.
    if (!TransferirEntreDepositos(d, Movimiento))
        return false;
    MsjInformacion(QStringLiteral("Movimiento de Stock realizada exitosamente."));
    TServiciosNavegadorComprobantes &n = ServiciosNavegadorComprobantes();
    // Without a layout for the movement the vouchers stay stored and the form stays open.
    if (!n.AbrirFormularioComprobante(
            false, false, Movimiento.IdPtoVta, 0, TipoCmp::MovimientoStock))
        return false;
    // Printing needs the layout opened just above, and the true that follows is what lets the form
    // close.
    n.ImprimirComprobante(Movimiento, n.GetOrdenImpresionRenglones());
    return true;
}

void MostrarMovimientoEntreDepositos()
{
    TEnterComoTabGuard enter(true);
    {
        // The inner block destroys the form before the forced deposits are reset below, and that
        // reset runs whether the user accepted or cancelled.
        TDialogoTemporal<TFrmDepositosMovimientoEntre> f(PropietarioDialogo());
        // The skin is read from the current entity row, so the table must be open and have one;
        // otherwise the form keeps its default look.
        if (DtMod && DtMod->MyTEntidades->isActive() && !DtMod->MyTEntidades->isEmpty())
            AplicarSkinFormulario(
                f.get(), DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString());
        f.Ejecutar();
    }
    ServiciosTransferenciaDepositos().FijarDepositosForzados(0, 0);
}
