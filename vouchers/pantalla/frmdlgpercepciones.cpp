/*
 * Adds a province to the shared other-tax dialog, for the one tax that needs it. TributoElegido
 * shows or hides the province panel when a tax is chosen, and ProvinciaElegida rebuilds the
 * concept from tax and province. IdProvincia hands the selection to the base class's Leer, so the
 * selection must be emptied whenever the panel is hidden.
 */
#include "vouchers/pantalla/frmdlgpercepciones.h"

#include "foundation/controlnombrado.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "vouchers/pantalla/editimporte.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// The tax id that brings up the province; it is compared with IdTributo, so it has to match
// Id_TipoTributo in the table.
constexpr quint8 kIngresosBrutos = 2;
}

TFrmDlgPercepciones::TFrmDlgPercepciones(QWidget *owner)
    : TFrmDlgOtroTributo(owner, QStringLiteral("Seleccione la Percepción"), true)
{
    setObjectName(QStringLiteral("FrmDlgPercepciones"));
    PnlProvincia = CrearControl<QWidget>(this, "PnlProvincia");
    auto *fila = new QHBoxLayout(PnlProvincia);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(new QLabel(QStringLiteral("Provincia :"), PnlProvincia));
    CmbProvincia = CrearControl<QComboBox>(PnlProvincia, "CmbProvincia");
    fila->addWidget(CmbProvincia, 1);
    // Row 1 places the province between the tax and the percentage.
    Campos->insertRow(1, PnlProvincia);
    PnlProvincia->hide();
    // These controls are created after those of the base class and would come last in the tab
    // order; the two calls put the province where it is seen.
    setTabOrder(CmbTributo, CmbProvincia);
    setTabOrder(CmbProvincia, EdtPorc);

    if (DtModConectado()) {
        auto q = LeerDtMod({ QStringLiteral(
            "SELECT Id_Provincia, Provincia FROM kztables.Provincias ORDER BY Provincia") });
        for (q->first(); !q->eof(); q->next())
            CmbProvincia->addItem(q->fieldByName(QStringLiteral("Provincia")).asString().trimmed(),
                q->fieldByName(QStringLiteral("Id_Provincia")).asInteger());
    }
    CmbProvincia->setCurrentIndex(-1);
    connect(CmbProvincia, &QComboBox::activated, this, &TFrmDlgPercepciones::ProvinciaElegida);
}

void TFrmDlgPercepciones::TributoElegido()
{
    const bool porProvincia = IdTributo() == kIngresosBrutos;
    PnlProvincia->setVisible(porProvincia);
    if (!porProvincia) {
        // A province picked for another tax does not travel with this one.
        CmbProvincia->setCurrentIndex(-1);
        EdtConcepto->setText(QStringLiteral("Perc. ") + DescripcionTributo());
    } else if (CmbProvincia->currentIndex() >= 0) {
        // Choosing this tax again with a province still selected rebuilds the concept at once.
        // With none selected, the concept keeps its text until a province is picked.
        ProvinciaElegida();
    }
}

void TFrmDlgPercepciones::ProvinciaElegida()
{
    if (IdTributo() == kIngresosBrutos && CmbProvincia->currentIndex() >= 0)
        EdtConcepto->setText(DescripcionTributo() + u' ' + CmbProvincia->currentText());
    else
        EdtConcepto->setText(DescripcionTributo());
}

quint8 TFrmDlgPercepciones::IdProvincia() const
{
    // 0 stands for no province, which is also what the base class returns.
    return CmbProvincia->currentIndex() < 0 ? 0 : quint8(CmbProvincia->currentData().toUInt());
}

TModalResult PedirPercepcion(const QString &titulo, TROtrosTributos &registro)
{
    return PedirOtroTributo<TFrmDlgPercepciones>(titulo, registro);
}
