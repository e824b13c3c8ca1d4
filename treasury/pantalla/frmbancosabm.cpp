/*
 * Edits the table of bank institutions in a list form and also serves as a picker that hands back
 * a bank code. The base form drives the list and the editing, and calls the overrides here to fill
 * the controls from the current row, to write them back and to ask before a deletion. All of them
 * work on the one query created in the constructor, which must be opened through Abrir before the
 * form is run.
 */
#include "treasury/pantalla/frmbancosabm.h"

#include "foundation/consultaeditable.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/filaactual.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "treasury/bancostarjetas.h"

#include <QCheckBox>
#include <QLineEdit>

TFrmBancosABM::TFrmBancosABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("ABM de Bancos"),
        { QStringLiteral("Id_EntidadBancaria"),
            { { QStringLiteral("CodigoEntidad"), QStringLiteral("Código") },
                { QStringLiteral("NombreEntidad"), QStringLiteral("Nombre") },
                { QStringLiteral("ActivoStr"), QStringLiteral("Activo") } } })
{
    setObjectName(QStringLiteral("FrmBancosABM"));
    // ActivoStr exists only for the grid; the value that is edited and stored is Activo.
    MyQBancos = CrearConsultaEditable(this, "MyQBancos", QStringLiteral("EntidadesBancarias"),
        { QStringLiteral("SELECT Id_EntidadBancaria, CodigoEntidad, NombreEntidad, "
                         "Activo, IF(Activo, 'Si', '---') AS ActivoStr"),
            QStringLiteral("FROM EntidadesBancarias"), QStringLiteral("ORDER BY NombreEntidad") },
        QStringLiteral("Id_EntidadBancaria"));
    // The base class reaches the rows through Lista, so it has to point at this query before the
    // form is opened.
    Lista = MyQBancos;
    DBEditCodigo = CrearEdit(Panel, "DBEditCodigo", 10);
    DBEditNombre = CrearEdit(Panel, "DBEditNombre", 80);
    DBChkActivo = CrearControl<QCheckBox>(Panel, "DBChkActivo");
    DisponerFilas(Panel,
        { { "Código :", DBEditCodigo }, { "Nombre :", DBEditNombre }, { "Activo", DBChkActivo } });
    // As a picker a double click takes the row.
    connect(Grilla, &QAbstractItemView::doubleClicked, this, [this] {
        // During an edit a double click must not close the form, as the row is not stored yet.
        if (!Editando())
            Aceptar();
    });
    resize(520, 460);
}

void TFrmBancosABM::Abrir()
{
    TFrmListaABM::Abrir(true);
}

QString TFrmBancosABM::CodigoActual() const
{
    return TextoFilaActual(MyQBancos, "CodigoEntidad").trimmed();
}

QWidget *TFrmBancosABM::CampoFoco() const
{
    return DBEditCodigo;
}

// With the query closed, empty or inserting there is no stored row to show: the texts are blanked
// and Activo is ticked, so a new bank starts active.
void TFrmBancosABM::MostrarFila()
{
    const bool hay = MyQBancos->isActive() && !MyQBancos->isEmpty()
        && MyQBancos->state() != platform::DatasetState::Insert;
    DBEditCodigo->setText(hay ? TextoCampo(*MyQBancos, "CodigoEntidad").trimmed() : QString());
    DBEditNombre->setText(hay ? TextoCampo(*MyQBancos, "NombreEntidad") : QString());
    DBChkActivo->setChecked(!hay || EnteroCampo(*MyQBancos, "Activo") != 0);
}

// The texts are trimmed and then cut to 10 and 80 characters, the same lengths given to the edits.
void TFrmBancosABM::LeerControles()
{
    Campo(*MyQBancos, "CodigoEntidad").setAsString(DBEditCodigo->text().trimmed().left(10));
    Campo(*MyQBancos, "NombreEntidad").setAsString(DBEditNombre->text().trimmed().left(80));
    Campo(*MyQBancos, "Activo").setAsInteger(DBChkActivo->isChecked() ? 1 : 0);
}

QString TFrmBancosABM::PreguntaEliminar()
{
    return QStringLiteral("Seguro de eliminar Banco : ") + CodigoActual();
}

bool TFrmBancosABM::PuedeEliminar()
{
    // The check runs on the row's id, not on its code; when it refuses, the user gets the message
    // here and the caller only the false.
    if (!BancoReferenciado(IdActual()))
        return true;
    MsjInformacion(QStringLiteral("No se puede eliminar el Banco ") + CodigoActual()
        + QStringLiteral(": hay cheques que lo nombran."));
    return false;
}

TModalResult MostrarBancosABM(QString &codigo)
{
    TDialogoTemporal<TFrmBancosABM> dlg(PropietarioDialogo());
    dlg->Abrir();
    const TModalResult r = dlg.Ejecutar();
    // The dialog is asked for its code only if it still exists after running. Any other result
    // empties `codigo`, so a caller cannot keep an old value by mistake.
    codigo = r == QMessageBox::Ok && dlg.get() ? dlg->CodigoActual() : QString();
    return r;
}
