/*
 * Specialises the shared other-tax dialog for taxes not flagged EsGravado, leaving loading,
 * checking and write-back to it.
 */
#include "vouchers/pantalla/frmdlgconceptosnogravados.h"

#include "vouchers/pantalla/editimporte.h"

#include <QFormLayout>

TFrmDlgConceptosNoGravados::TFrmDlgConceptosNoGravados(QWidget *owner)
    : TFrmDlgOtroTributo(owner, QStringLiteral("Seleccione el Concepto No Gravado"), false)
{
    setObjectName(QStringLiteral("FrmDlgConceptosNoGravados"));
    // Only the row is hidden: the base keeps its value and the percentage still works on it.
    Campos->setRowVisible(EdtBaseImp, false);
}

TModalResult PedirConceptoNoGravado(const QString &titulo, TROtrosTributos &registro)
{
    return PedirOtroTributo<TFrmDlgConceptosNoGravados>(titulo, registro);
}
