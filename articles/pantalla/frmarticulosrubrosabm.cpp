/*
 * Edits the name and active flag of one row of Articulos_Rubros. EditarRubro turns the code text
 * into a number, lets Cargar read the row and runs the dialog if it was found. Cargar must come
 * first, because it sets both the key and the original values that Validar later compares with the
 * controls to decide on an UPDATE.
 */
#include "articles/pantalla/frmarticulosrubrosabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/editsololectura.h"
#include "foundation/ejecucionaviso.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

TFrmArticulosRubrosABM::TFrmArticulosRubrosABM(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("ABM Rubros De Artículos"), true)
{
    auto *raiz = AbrirDialogo(this, "FrmArticulosRubrosABM");
    auto *f = new QWidget(this);
    // Display of the key; the UPDATE takes its key from CodRubro, not from this text.
    DBEdtCodigo = CrearEditLectura(this, "DBEdtCodigo", 5);
    DBEdtNombre = CrearEdit(this, "DBEdtNombre", 80);
    DBChkBxActivo = CrearControl<QCheckBox>(this, "DBChkBxActivo", QStringLiteral("Activo"));
    DisponerFilas(
        f, { { "Rubro :", DBEdtCodigo }, { "Descripción :", DBEdtNombre }, { "", DBChkBxActivo } })
        ->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(f);
    raiz->addLayout(FilaBotones());
    resize(420, 140);
}

bool TFrmArticulosRubrosABM::Cargar(int codRubro)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT AR.CodRubro,AR.Nombre,AR.Activo"),
                           QStringLiteral("FROM Articulos_Rubros AS AR"),
                           QStringLiteral("WHERE (AR.CodRubro = :rubro)") },
        QStringLiteral("rubro"), codRubro);
    if (q->isEmpty())
        return false;
    // Reached once the row is known to exist, so a failed first load leaves the code at -1 and the
    // controls untouched.
    CodRubro = codRubro;
    NombreOriginal = q->fieldByName(QStringLiteral("Nombre")).asString();
    ActivoOriginal = q->fieldByName(QStringLiteral("Activo")).asBoolean();
    DBEdtCodigo->setText(QString::number(codRubro));
    DBEdtNombre->setText(NombreOriginal);
    DBChkBxActivo->setChecked(ActivoOriginal);
    PrepararFormArticulos(this);
    DBEdtNombre->setFocus();
    return true;
}

bool TFrmArticulosRubrosABM::Validar()
{
    // An unchanged form is valid without touching the database. The name is compared exactly, so a
    // different case or an added space counts as a change.
    if (DBEdtNombre->text() == NombreOriginal && DBChkBxActivo->isChecked() == ActivoOriginal)
        return true;
    // What the statement reports becomes the answer of the validation.
    return EjecutarDtModAvisando({ QStringLiteral("UPDATE Articulos_Rubros"),
                                     QStringLiteral("SET Nombre = :nombre, Activo = :activo"),
                                     QStringLiteral("WHERE (CodRubro = :rubro)") },
        [this](platform::Query &q) {
            TextoVacioParam(q.paramByName(QStringLiteral("nombre")), DBEdtNombre->text(), 80);
            q.paramByName(QStringLiteral("activo")).setAsBoolean(DBChkBxActivo->isChecked());
            q.paramByName(QStringLiteral("rubro")).setAsInteger(CodRubro);
        });
}

TModalResult EditarRubro(const QString &codRubro)
{
    bool ok = false;
    // Surrounding spaces are tolerated: " 12 " gives 12, while an empty text or "A1" clears ok and
    // ends the call.
    const int codigo = codRubro.trimmed().toInt(&ok);
    if (!ok)
        return QMessageBox::NoButton;
    TDialogoTemporal<TFrmArticulosRubrosABM> f(PropietarioDialogo());
    if (!f->Cargar(codigo))
        return QMessageBox::NoButton;
    return f.Ejecutar();
}
