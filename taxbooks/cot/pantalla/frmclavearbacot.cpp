/*
 * Makes sure an ARBA key is stored before a COT is requested: an existing one is accepted without
 * asking, otherwise a dialog takes it and saves it.
 */
#include "taxbooks/cot/pantalla/frmclavearbacot.h"

#include "foundation/controlnombrado.h"
#include "foundation/kzini.h"
#include "foundation/mensajes.h"
#include "taxbooks/cot/solicitudcot.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TFrmClaveARBACOT::TFrmClaveARBACOT(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("ARBA - Clave COT"), true)
{
    EdClave = CrearControl<QLineEdit>(this, "EdClave");
    EdClave->setEchoMode(QLineEdit::Password);
    EdClave->setMaxLength(60);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Clave de ARBA :"), EdClave);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(campos);
    raiz->addLayout(FilaBotones());
    setEnterAcepta(true);
    EdClave->setFocus();
}

bool TFrmClaveARBACOT::Validar()
{
    if (!EdClave->text().isEmpty())
        return true;
    MsjError(QStringLiteral("Debe ingresar la Clave de ARBA."));
    return false;
}

bool AsegurarClaveARBACOT()
{
    // A stored text that is not empty is enough; whether ARBA accepts it is not checked here.
    if (!LeerIniTexto(IniSeccion, QStringLiteral("ARBACOTPass")).isEmpty())
        return true;
    TDialogoTemporal<TFrmClaveARBACOT> dlg(PropietarioDialogo());
    if (dlg.Ejecutar() != QMessageBox::Ok)
        return false;
    // A key that could not be stored counts as missing, so ObtenerCOT stops before sending its
    // request.
    if (GuardarClaveARBACOT(dlg->EdClave->text()))
        return true;
    MsjError(QStringLiteral("No se pudo grabar la Clave de ARBA en ") + IniFileName);
    return false;
}
