/*
 * Asks for an address in a modal dialog and hands back its five texts. PedirDireccion builds the
 * dialog, runs it and copies the fields out while it still exists. The constructor fills the
 * province and country lists from the database, and the locality list follows the chosen province
 * through LlenarLocalidades. The OK button goes through Aceptar, which demands a street and a
 * number, while F2 accepts directly.
 */
#include "integrations/mapas/frmdlgdireccion.h"

#include "companies/combosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/teclasform.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmDlgDireccion::TFrmDlgDireccion(const QString &titulo, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmDlgDireccion"));
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ingrese Dirección") : titulo);
    auto *panel = new QWidget(this);
    EdCalle = CrearControl<QLineEdit>(panel, "EdCalle");
    EdCalle->setMaxLength(100);
    // Lets eventFilter see when the street field loses the focus.
    EdCalle->installEventFilter(this);
    EdAltura = CrearControl<QLineEdit>(panel, "EdAltura");
    EdAltura->setMaxLength(10);
    CboProvincia = CrearCombo(panel, "CboProvincia");
    CboLocalidad = CrearCombo(panel, "CboLocalidad");
    CboPais = CrearCombo(panel, "CboPais");
    DisponerFilas(panel,
        { { "Dirección :", EdCalle }, { "Altura :", EdAltura }, { "Provincia :", CboProvincia },
            { "Localidad :", CboLocalidad }, { "País :", CboPais } });
    auto *botones = CrearFilaBotones(this,
        { { BtnAceptar, "BtnAceptar", QStringLiteral("&Aceptar") },
            { BtnCancelar, "BtnCancelar", QStringLiteral("&Cancelar") } },
        true);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(panel);
    raiz->addLayout(botones);
    ConectarClics(
        this, { { BtnAceptar, &TFrmDlgDireccion::Aceptar }, { BtnCancelar, &QDialog::reject } });

    LlenarCombo(CboProvincia,
        { QStringLiteral("SELECT Id_Provincia, Provincia FROM kztables.Provincias"),
            QStringLiteral("ORDER BY Provincia") });
    // The choice has to stand before LlenarLocalidades runs, since that method reads the province
    // combo's current data.
    ElegirEnCombo(CboProvincia, 1);
    LlenarLocalidades();
    LlenarCombo(CboPais,
        { QStringLiteral("SELECT Codigo, Pais FROM kztables.afip_paises"),
            QStringLiteral("ORDER BY Denominacion") });
    ElegirEnCombo(CboPais, 200);
    // Connected after the first fill, so loading and preselecting the provinces above does not run
    // the locality query. From here on a change of province reloads the list.
    connect(CboProvincia, &QComboBox::currentIndexChanged, this, [this] { LlenarLocalidades(); });
}

void TFrmDlgDireccion::LlenarLocalidades()
{
    // The province of id 1 (the capital) is not divided into localities here.
    if (CboProvincia->currentData().toInt() == 1) {
        // With the list empty, PedirDireccion hands back an empty locality.
        CboLocalidad->clear();
        return;
    }
    LlenarCombo(CboLocalidad,
        { QStringLiteral("SELECT Id_Localidad, Localidad FROM kztables.Localidades"),
            QStringLiteral("WHERE (Id_Provincia = :p) ORDER BY Localidad") },
        false, [this](platform::Query &q) {
            q.paramByName(QStringLiteral("p")).setAsInteger(CboProvincia->currentData().toInt());
        });
    // Index -1 is Qt's "nothing selected", for a province without localities.
    CboLocalidad->setCurrentIndex(CboLocalidad->count() > 0 ? 0 : -1);
}

void TFrmDlgDireccion::Aceptar()
{
    // Trimming serves the check alone: a field of blanks counts as empty, but the text handed back
    // keeps its outer blanks.
    if (EdCalle->text().trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe especificar una dirección."));
        EdCalle->setFocus();
        return;
    }
    if (EdAltura->text().trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe una altura para dirección."));
        EdAltura->setFocus();
        return;
    }
    accept();
}

void TFrmDlgDireccion::keyPressEvent(QKeyEvent *e)
{
    // F2 closes with OK without the checks, as the dialog always did.
    if (!AtenderTecla(e, { { Qt::Key_F2, [this] { accept(); } } }))
        QDialog::keyPressEvent(e);
}

// Rewrites the street through PrimeraLetraMayuscula when its field loses the focus. The event
// still goes on to QDialog, so the field does its own focus handling as well.
bool TFrmDlgDireccion::eventFilter(QObject *o, QEvent *e)
{
    if (o == EdCalle && e->type() == QEvent::FocusOut)
        EdCalle->setText(PrimeraLetraMayuscula(EdCalle->text()));
    return QDialog::eventFilter(o, e);
}

int PedirDireccion(const QString &titulo, QString &calle, QString &altura, QString &pais,
    QString &localidad, QString &provincia)
{
    TEnterComoTabGuard enterComoTab(true);
    TFrmDlgDireccion f(titulo);
    const int r = f.exec();
    // After any other result the caller's five texts stay as they were.
    if (r == QDialog::Accepted) {
        calle = f.EdCalle->text();
        altura = f.EdAltura->text();
        pais = f.CboPais->currentText();
        localidad = f.CboLocalidad->currentText();
        provincia = f.CboProvincia->currentText();
    }
    return r;
}
