/*
 * Maintains the cash rubros in a list with an edit panel, and also serves to pick one. The form
 * supplies what is particular to CajaRub to its base, TFrmListaABM: the query, the columns, the
 * passing of values between row and controls, and the checks on adding and deleting. A new row's
 * code is only a forecast until the row is stored; the two post handlers then replace it with the
 * real id. MostrarCajaRubros opens the form in either mode and gives back the current row's id.
 */
#include "treasury/pantalla/frmcajarubros.h"

#include "foundation/consultaeditable.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QLineEdit>

TFrmCajaRubros::TFrmCajaRubros(QWidget *owner)
    : TFrmListaABM(owner, QStringLiteral("Rubros de Caja"))
{
    setObjectName(QStringLiteral("FrmCajaRubros"));
    MyQGastosRubros = CrearConsultaEditable(this, "MyQGastosRubros", QStringLiteral("CajaRub"),
        { QStringLiteral("SELECT * FROM CajaRub"), QStringLiteral("ORDER BY CODIGO") });
    AplicarFiltroSistema(0x61, {}, MyQGastosRubros);
    Lista = MyQGastosRubros;
    DBEditCodigo = CrearEdit(Panel, "DBEditCodigo", 6);
    // The code is never typed: the field is read-only and takes no focus, so Tab goes past it.
    DBEditCodigo->setReadOnly(true);
    DBEditCodigo->setFocusPolicy(Qt::NoFocus);
    DBEditNombre = CrearEdit(Panel, "DBEditNombre", 30);
    DBChkChequearLimite = CrearControl<QCheckBox>(Panel, "DBChkChequearLimite");
    DBEditLimite = CrearEdit(Panel, "DBEditLimite", 14);
    DBEditLimite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DisponerFilas(Panel,
        { { "Código :", DBEditCodigo }, { "Nombre :", DBEditNombre },
            { "Verif. :", DBChkChequearLimite }, { "Limite :", DBEditLimite } });
    // The code is the new row's own id: unique whoever adds rubros at the same time.
    connect(MyQGastosRubros, &platform::Dataset::beforePost, this,
        [this] { m_alta = Lista->state() == platform::DatasetState::Insert; });
    // Works with the handler above: m_alta was noted before the post because the insert state is
    // gone once the row is stored. If the panel forecast 8 but another station took 8 first, the
    // row gets id 9 and this update changes its CODIGO from 8 to 9. Edits of existing rows leave
    // at once and keep their code.
    connect(MyQGastosRubros, &platform::Dataset::afterPost, this, [this] {
        if (!m_alta)
            return;
        m_alta = false;
        EjecutarDtMod({ QStringLiteral("UPDATE CajaRub SET CODIGO = Id_CajaRub"),
                          QStringLiteral("WHERE (Id_CajaRub = :id)") },
            [this](platform::Query &q) {
                q.paramByName(QStringLiteral("id")).setAsInteger(MyQGastosRubros->lastInsertId());
            });
    });
    resize(520, 420);
}

QList<QPair<QString, QString>> TFrmCajaRubros::Columnas() const
{
    QList<QPair<QString, QString>> c { { QStringLiteral("CODIGO"), QStringLiteral("Código") },
        { QStringLiteral("NOMBRE"), QStringLiteral("Nombre") } };
    // The limit columns appear only in maintenance; picking a rubro shows just code and name.
    if (ModoABM)
        c << QPair<QString, QString> { QStringLiteral("ChequearLimite"), QStringLiteral("Verif.") }
          << QPair<QString, QString> { QStringLiteral("Limite"), QStringLiteral("Limite") };
    return c;
}

QWidget *TFrmCajaRubros::CampoFoco() const
{
    return DBEditNombre;
}

// Copies the current row to the panel. A row being added, a closed query and an empty list all
// make "hay" false, so name and limit check are cleared and the limit shows zero instead of the
// values of another row.
void TFrmCajaRubros::MostrarFila()
{
    const bool alta = Lista->state() == platform::DatasetState::Insert;
    const bool hay = !alta && MyQGastosRubros->isActive() && !MyQGastosRubros->isEmpty();
    if (alta) {
        // What the code will be: the highest id so far plus one.
        auto q = LeerDtMod(
            { QStringLiteral("SELECT IFNULL(MAX(Id_CajaRub), 0) + 1 AS Result FROM CajaRub") });
        DBEditCodigo->setText(QString::number(EnteroCampo(*q, "Result")));
    } else
        DBEditCodigo->setText(hay ? TextoCampo(*MyQGastosRubros, "CODIGO") : QString());
    DBEditNombre->setText(hay ? TextoCampo(*MyQGastosRubros, "NOMBRE") : QString());
    DBChkChequearLimite->setChecked(hay && EnteroCampo(*MyQGastosRubros, "ChequearLimite") != 0);
    DBEditLimite->setText(
        (hay ? ImporteCampo(*MyQGastosRubros, "Limite") : TImporte()).toStringSistema(2));
}

void TFrmCajaRubros::LeerControles()
{
    QString error;
    const auto limite = TImporte::ParseUsuario(DBEditLimite->text(), &error);
    // Checked before any field is written, so a bad limit leaves the row's fields untouched. "-5"
    // is read as an amount and refused as negative, unreadable text gives the parser's own
    // message, and 0 is accepted. The exception is what stops the caller from going on to store
    // the row.
    if (!limite || *limite < TImporte()) {
        DBEditLimite->setFocus();
        throw platform::DatabaseError(QStringLiteral("Limite: ")
                + (limite ? QStringLiteral("no puede ser negativo.") : error),
            0);
    }
    platform::Query &q = *MyQGastosRubros;
    // Branch, point of sale and code are set only on a new row, so an edit cannot move a rubro to
    // another branch or change its code. The code written here is the forecast shown in the panel,
    // corrected after the post.
    if (q.state() == platform::DatasetState::Insert) {
        Campo(q, "Id_Sucursal").setAsInteger(GetIdSucursal());
        Campo(q, "Id_PtoVta").setAsInteger(1);
        Campo(q, "CODIGO").setAsInteger(DBEditCodigo->text().toInt());
    }
    Campo(q, "NOMBRE").setAsString(DBEditNombre->text().trimmed().left(30));
    Campo(q, "ChequearLimite").setAsInteger(DBChkChequearLimite->isChecked() ? 1 : 0);
    FijarImporteCampo(Campo(q, "Limite"), *limite);
}

// A name made only of spaces counts as empty, since LeerControles trims it before storing.
bool TFrmCajaRubros::ValidarAlta()
{
    if (!DBEditNombre->text().trimmed().isEmpty())
        return true;
    MsjInformacion(QStringLiteral("Ingrese el nombre del rubro."));
    return false;
}

QString TFrmCajaRubros::PreguntaEliminar()
{
    return QStringLiteral("Desea Eliminar Rubro : ") + TextoCampo(*MyQGastosRubros, "NOMBRE");
}

// Counts in CajaGas the rows that point to this rubro and allows deletion only at zero; otherwise
// those movements would be left with the id of a rubro that no longer exists.
bool TFrmCajaRubros::PuedeEliminar()
{
    // Any movement, annulled ones too: the rubro stays for them.
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) AS Result FROM CajaGas"),
                           QStringLiteral("WHERE (Id_CjaRubGas = :id)") },
        QStringLiteral("id"), IdActual());
    if (EnteroCampo(*q, "Result") == 0)
        return true;
    MsjInformacion(QStringLiteral("No se Puede Borrar el Rubro porque posee Movimientos."));
    return false;
}

TModalResult MostrarCajaRubros(bool mantenimiento, qint64 &idRubro)
{
    TDialogoTemporal<TFrmCajaRubros> dlg(PropietarioDialogo());
    dlg->Abrir(mantenimiento);
    // Comes after Abrir because the field is looked up in the opened query. The grid model is then
    // refreshed so that the Limite column takes the new format.
    dlg->MyQGastosRubros->fieldByName(QStringLiteral("Limite"))
        .setDisplayFormat(GetMascaraImporte());
    dlg->Grilla->datasetModel()->refreshColumns();
    const TModalResult r = dlg.Ejecutar();
    // The id is handed back whatever the modal result, so the caller must look at the result
    // before using it. If the dialog no longer exists, idRubro keeps the value it came with.
    if (dlg.get())
        idRubro = dlg->IdActual();
    return r;
}
