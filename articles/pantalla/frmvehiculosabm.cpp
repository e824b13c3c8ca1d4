/*
 * Edits the data of one vehicle, new or existing, held in V. MostrarVehiculoABM prepares V
 * according to the mode, calls Cargar to copy it into the controls and runs the dialog; Guardar
 * copies the controls back into V and has GrabarVehiculo store it. The dialog is accepted only
 * after a successful save, so an accepted result means the data was stored.
 */
#include "articles/pantalla/frmvehiculosabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlesform.h"
#include "foundation/disposicionform.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmVehiculosABM::TFrmVehiculosABM(QWidget *owner)
    : QDialog(owner)
{
    auto *raiz = AbrirDialogo(this, "FrmVehiculosABM", QStringLiteral("Nuevo Vehiculo"));
    auto *datos = new QWidget(this);
    // The lambda reaches BtnGuardar through this when the user types, by which time the button
    // exists, although it is created further down.
    const auto edit = [this](int largo) {
        auto *e = new QLineEdit(this);
        e->setMaxLength(largo);
        connect(e, &QLineEdit::textEdited, this, [this] { BtnGuardar->setEnabled(true); });
        return e;
    };
    EdNroChasis = edit(40);
    EdNroMotor = edit(40);
    EdPatente = edit(20);
    EdDespacho = edit(40);
    CboColor = new QComboBox(this);
    // Must precede the next line: a combo that is not editable has no line edit to limit.
    CboColor->setEditable(true);
    CboColor->lineEdit()->setMaxLength(20);
    MemObservacion = new QPlainTextEdit(this);
    DisponerFilas(datos,
        { { "Nro.Chasis :", EdNroChasis }, { "Nro.Motor :", EdNroMotor },
            { "Patente :", EdPatente }, { "Color :", CboColor }, { "Despacho :", EdDespacho },
            { "Observación :", MemObservacion } })
        ->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(datos);
    // This call fills in BtnGuardar and BtnSalir, so the connections have to follow it.
    raiz->addLayout(CrearFilaBotones(this,
        { { BtnGuardar, "BtnGuardar", QStringLiteral("&Guardar [F2]") },
            { BtnSalir, "BtnSalir", QStringLiteral("&Salir") } },
        true));
    connect(BtnGuardar, &QPushButton::clicked, this, [this] { Guardar(); });
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::reject);
    PrepararFormArticulos(this);
    resize(460, 360);
}

void TFrmVehiculosABM::Cargar()
{
    EdNroChasis->setText(V.NroChasis);
    EdNroMotor->setText(V.NroMotor);
    EdPatente->setText(V.Patente);
    CboColor->setEditText(V.Color);
    EdDespacho->setText(V.DespachoMotor);
    MemObservacion->setPlainText(V.Observacion);
    BtnGuardar->setEnabled(true);
}

bool TFrmVehiculosABM::Guardar()
{
    // Plate, colour and despacho are trimmed, while the chassis and motor numbers and the note go
    // into V as typed.
    V.NroChasis = EdNroChasis->text();
    V.NroMotor = EdNroMotor->text();
    V.Patente = EdPatente->text().trimmed();
    V.Color = CboColor->currentText().trimmed();
    V.DespachoMotor = EdDespacho->text().trimmed();
    V.Observacion = MemObservacion->toPlainText();
    QString campo;
    // On failure campo tells which field to return to: NroMotor leads to the motor number,
    // anything else to the chassis. The dialog stays open with the text as entered.
    if (!GrabarVehiculo(V, campo)) {
        (campo == QLatin1String("NroMotor") ? EdNroMotor : EdNroChasis)->setFocus();
        return false;
    }
    accept();
    return true;
}

void TFrmVehiculosABM::keyPressEvent(QKeyEvent *ev)
{
    // F2 follows the state of the button; while it is disabled the key goes to QDialog.
    if (ev->key() == Qt::Key_F2 && BtnGuardar->isEnabled()) {
        Guardar();
        return;
    }
    QDialog::keyPressEvent(ev);
}

int MostrarVehiculoABM(const QString &caption, quint8 modo, qint64 idArticulo, qint64 &idVehiculo)
{
    TFrmVehiculosABM f;
    if (!caption.isEmpty())
        f.setWindowTitle(caption);
    f.Modo = modo;
    // A new unit starts from an empty V carrying only the article id. Otherwise the vehicle is
    // loaded by idVehiculo, idArticulo is ignored, and a failed load returns 2 without showing the
    // dialog.
    if (modo == 3)
        f.V.IdArticulo = idArticulo;
    else if (!CargarVehiculo(idVehiculo, f.V))
        return 2;
    f.Cargar();
    if (f.exec() != QDialog::Accepted)
        return 2;
    // The id is taken from V after saving; when editing, the caller's value is left alone.
    if (modo == 3)
        idVehiculo = f.V.IdVehiculo;
    return 1;
}
