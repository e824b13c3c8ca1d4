/*
 * Edits the card table through a list of rows and an entry panel; the base form runs the list, and
 * the overrides here move one row between the query and the controls. Abrir fills the bank combo
 * before it opens the list, because showing a row selects an entry in that combo. MostrarFila
 * copies the row to the controls and LeerControles copies them back into the query's fields.
 * Deleting has its own question and a check that the card is not in use.
 */
#include "treasury/pantalla/frmtarjetasabm.h"

#include "companies/combosempresas.h"
#include "foundation/consultaeditable.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "treasury/bancostarjetas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TFrmTarjetasABM::TFrmTarjetasABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("Tarjetas ABM"),
        { QStringLiteral("Id_Tarjeta"),
            { { QStringLiteral("CodigoTarjeta"), QStringLiteral("CodigoTarjeta") },
                { QStringLiteral("NombreTarjeta"), QStringLiteral("NombreTarjeta") },
                { QStringLiteral("ActivoStr"), QStringLiteral("Activo") } } })
{
    setObjectName(QStringLiteral("FrmTarjetasABM"));
    // ActivoStr exists only for the list: a nonzero Activo reads 'Si', 0 or NULL reads '---'. The
    // plain Activo must stay selected too, as MostrarFila reads it and LeerControles writes it.
    MyQTarjetas = CrearConsultaEditable(this, "MyQTarjetas", QStringLiteral("Tarjetas"),
        { QStringLiteral("SELECT Id_Tarjeta, CodigoTarjeta, NombreTarjeta, "
                         "Id_Clase, Id_BcoAcred, Activo, "
                         "IF(Activo, 'Si', '---') AS ActivoStr"),
            QStringLiteral("FROM Tarjetas"), QStringLiteral("ORDER BY NombreTarjeta") },
        QStringLiteral("Id_Tarjeta"));
    Lista = MyQTarjetas;
    BtnNuevo->setText(QStringLiteral("&Agrega"));
    DBEditCodigo = CrearEdit(Panel, "DBEditCodigo", 10);
    DBEditNombre = CrearEdit(Panel, "DBEditNombre", 40);
    CmbClase = CrearCombo(Panel, "CmbClase");
    // The item data, 1 or 2, is what goes to Id_Clase, so the order of the items can change but
    // their data cannot.
    CmbClase->addItem(QStringLiteral("Crédito"), 1);
    CmbClase->addItem(QStringLiteral("Débito"), 2);
    DBChkActivo = CrearControl<QCheckBox>(Panel, "DBChkActivo");
    CmbBcoAcred = CrearCombo(Panel, "CmbBcoAcred");
    DisponerFilas(Panel,
        { { "Codigo", DBEditCodigo }, { "Nombre", DBEditNombre }, { "Clase", CmbClase },
            { "Activo", DBChkActivo }, { "Cta.Banco Acred", CmbBcoAcred } });
    resize(560, 480);
}

void TFrmTarjetasABM::Abrir()
{
    // The company's id is what the column holds; the list shows its code.
    LlenarCombo(CmbBcoAcred,
        { QStringLiteral("SELECT Id_Empresa, Codigo FROM Empresas"),
            QStringLiteral("WHERE (Clase = 'B') AND ") + ArmaFiltroSistema(0x61),
            QStringLiteral("ORDER BY Nombre") },
        true);
    // The class name is required: Abrir() of this class hides the base's, so a bare Abrir(true)
    // would not compile.
    TFrmListaABM::Abrir(true);
}

QWidget *TFrmTarjetasABM::CampoFoco() const
{
    return DBEditCodigo;
}

void TFrmTarjetasABM::MostrarFila()
{
    // False for a closed or empty query and during an insert; the controls then take a new card's
    // defaults: blank code and name, class 1, active, no bank.
    const bool hay = MyQTarjetas->isActive() && !MyQTarjetas->isEmpty()
        && MyQTarjetas->state() != platform::DatasetState::Insert;
    DBEditCodigo->setText(hay ? TextoCampo(*MyQTarjetas, "CodigoTarjeta").trimmed() : QString());
    DBEditNombre->setText(hay ? TextoCampo(*MyQTarjetas, "NombreTarjeta") : QString());
    ElegirEnCombo(CmbClase, hay ? EnteroCampo(*MyQTarjetas, "Id_Clase") : 1);
    DBChkActivo->setChecked(!hay || EnteroCampo(*MyQTarjetas, "Activo") != 0);
    // A bank of 0 counts as none and is looked up as an invalid QVariant, the same value
    // LeerControles turns into NULL.
    const qint64 banco = hay ? EnteroCampo(*MyQTarjetas, "Id_BcoAcred") : 0;
    ElegirEnCombo(CmbBcoAcred, banco == 0 ? QVariant() : QVariant(banco));
}

void TFrmTarjetasABM::LeerControles()
{
    // Spaces are trimmed before the cut, so they do not use up the 10 characters; 10 and 40 are
    // the lengths given to the edits in the constructor.
    Campo(*MyQTarjetas, "CodigoTarjeta").setAsString(DBEditCodigo->text().trimmed().left(10));
    Campo(*MyQTarjetas, "NombreTarjeta").setAsString(DBEditNombre->text().trimmed().left(40));
    Campo(*MyQTarjetas, "Id_Clase").setAsInteger(CmbClase->currentData().toInt());
    Campo(*MyQTarjetas, "Activo").setAsInteger(DBChkActivo->isChecked() ? 1 : 0);
    const QVariant banco = CmbBcoAcred->currentData();
    if (banco.isValid())
        Campo(*MyQTarjetas, "Id_BcoAcred").setAsInteger(banco.toLongLong());
    else
        Campo(*MyQTarjetas, "Id_BcoAcred").setNull();
}

QString TFrmTarjetasABM::PreguntaEliminar()
{
    return QStringLiteral("Seguro de eliminar la Tarjeta : ")
        + TextoCampo(*MyQTarjetas, "CodigoTarjeta").trimmed() + u'?';
}

// The refusal is explained to the user here, so the caller only needs the false.
bool TFrmTarjetasABM::PuedeEliminar()
{
    if (!TarjetaReferenciada(IdActual()))
        return true;
    MsjInformacion(QStringLiteral("No se puede eliminar la Tarjeta ")
        + TextoCampo(*MyQTarjetas, "CodigoTarjeta").trimmed()
        + QStringLiteral(": tiene movimientos de caja o planes."));
    return false;
}

TModalResult MostrarTarjetasABM()
{
    TDialogoTemporal<TFrmTarjetasABM> dlg(PropietarioDialogo());
    dlg->Abrir();
    return dlg.Ejecutar();
}
