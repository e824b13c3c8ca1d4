/*
 * Asks for the CAI data of one numerator and writes it back only on acceptance. `PedirDatosCAI`
 * sets the order: `Cargar` fills the controls, the modal run lets `Validar` hold back incomplete
 * data, and `Leer` copies the result into the caller's record. The point-of-sale number is
 * displayed but not copied back.
 */
#include "vouchers/pantalla/frmdlgcai.h"

#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/mensajes.h"
#include "foundation/rechazocampo.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFrmDlgCAI::TFrmDlgCAI(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("CAI Comprobante"), false, QStringLiteral("&Aceptar"))
{
    setObjectName(QStringLiteral("FrmDlgCAI"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QWidget(this);
    // One validator serves both number boxes and belongs to the form. Its pattern also accepts an
    // empty text, which is why `Validar` tests for that.
    const auto *digitos
        = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    EdtCAI = CrearEdit(this, "EdtCAI", 60);
    EdtCAI->setValidator(digitos);
    DtpVtoCAI = CrearControl<QDateEdit>(this, "DtpVtoCAI");
    DtpVtoCAI->setCalendarPopup(true);
    DtpVtoCAI->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EdtNroPtoVta = CrearEdit(this, "EdtNroPtoVta", 4);
    EdtNroPtoVta->setEnabled(false);
    EdtHasta = CrearEdit(this, "EdtHasta", 9);
    EdtHasta->setValidator(digitos);
    DisponerFilas(f,
        { { "Nro.CAI", EdtCAI }, { "Vto. CAI:", DtpVtoCAI }, { "Pto.Vta.:", EdtNroPtoVta },
            { "Hasta Nro.:", EdtHasta } })
        ->setContentsMargins(0, 0, 0, 0);
    v->addWidget(f);
    v->addLayout(FilaBotones());
}

void TFrmDlgCAI::Cargar(const TRNumeradorCAI &numerador)
{
    EdtCAI->setText(numerador.CAI);
    // A date box cannot be blank, so a missing expiry appears as today; accepting without touching
    // it stores today's date.
    DtpVtoCAI->setDate(EsFechaVacia(numerador.CAIFechaVto) ? QDate::currentDate()
                                                           : FechaAQDate(numerador.CAIFechaVto));
    EdtNroPtoVta->setText(numerador.NroPtoVta);
    EdtHasta->setText(QString::number(numerador.CAICompHasta));
}

void TFrmDlgCAI::Leer(TRNumeradorCAI &numerador) const
{
    numerador.CAI = EdtCAI->text().left(60);
    numerador.CAIFechaVto = QDateAFecha(DtpVtoCAI->date());
    // toInt would turn bad text into 0, but `Validar` has already refused such text when this runs
    // after acceptance.
    numerador.CAICompHasta = EdtHasta->text().toInt();
}

bool TFrmDlgCAI::Validar()
{
    if (EdtCAI->text().isEmpty())
        return RechazarCampo(
            EdtCAI, QStringLiteral("Debe completar Número de CAI."), TAvisoCampo::Informacion);
    // `ok` also catches numbers too large for an int: 3000000000 has digits only, yet exceeds
    // 2147483647 and is refused.
    bool ok = false;
    EdtHasta->text().toInt(&ok);
    if (EdtHasta->text().isEmpty() || !ok)
        return RechazarCampo(
            EdtHasta, QStringLiteral("Debe completar Número hasta."), TAvisoCampo::Informacion);
    return true;
}

bool PedirDatosCAI(const QString &titulo, TRNumeradorCAI &numerador)
{
    TDialogoTemporal<TFrmDlgCAI> f(PropietarioDialogo());
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    f->Cargar(numerador);
    // A cancelled run returns here, before `Leer`, so the caller's record stays as it was.
    if (f.Ejecutar() != QMessageBox::Ok || !f.get())
        return false;
    f->Leer(numerador);
    return true;
}
