/*
 * Maintains the rules that number automatic codes, one row of Codificacion per kind of object, in
 * a list with an edit panel below the shared list form. Opening fills the kind and article set
 * combos first and then the list, because each row is shown by looking its ids up in those combos.
 * MostrarFila copies the current row into the controls and LeerControles copies them back into the
 * same query, so the two must stay in step field by field. The article set matters only for
 * articles: for other kinds it is hidden and stored as 0.
 */
#include "articles/pantalla/frmcodificacionabm.h"

#include "articles/codificacion.h"
#include "foundation/consultaeditable.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/editmayusculas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

TFrmCodificacionABM::TFrmCodificacionABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("Configurar Codificación"),
        { QStringLiteral("Id_Codificacion"),
            { { QStringLiteral("Objeto"), QStringLiteral("Objeto") },
                { QStringLiteral("Prefijo"), QStringLiteral("Prefijo") },
                { QStringLiteral("ProxNroCodigo"), QStringLiteral("Prox.Nro.") } } })
{
    setObjectName(QStringLiteral("FrmCodificacionABM"));
    // The list uses the same ArmaFiltroSistema(0x21) condition as ValidarAlta, so the duplicate
    // check counts over the same rows the user sees. Change both together.
    MyQCodificacion = CrearConsultaEditable(this, "MyQCodificacion", QStringLiteral("Codificacion"),
        { QStringLiteral("SELECT *"), QStringLiteral("FROM Codificacion"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21) });
    Lista = MyQCodificacion;

    CmbObjeto = CrearControl<QComboBox>(Panel, "CmbObjeto");
    CmbConjunto = CrearControl<QComboBox>(Panel, "CmbConjunto");
    LblConjunto = new QLabel(QStringLiteral("Conjunto :"), Panel);
    EdPrefijo = CrearEdit(Panel, "EdPrefijo", 5);
    MayusculasAlEditar(EdPrefijo);
    EdCharRelleno = CrearEdit(Panel, "EdCharRelleno", 1);
    ChkCompletar
        = CrearControl<QCheckBox>(Panel, "ChkCompletar", QStringLiteral("Completar espacios"));
    SpnProxNro = CrearControl<QSpinBox>(Panel, "SpnProxNro");
    // The range must be set before a value is shown: a QSpinBox stops at 99 by default, so a next
    // number of 150 would appear as 99 and be saved that way.
    SpnProxNro->setRange(0, 999999999);
    SpnLargoTotal = CrearControl<QSpinBox>(Panel, "SpnLargoTotal");
    // setValue clamps to this range, so a stored length of 12 is shown as 10 and goes back as 10
    // when the row is saved.
    SpnLargoTotal->setRange(5, 10);
    DisponerFilas(Panel,
        { { "Objeto :", CmbObjeto }, { LblConjunto, CmbConjunto }, { "Prefijo :", EdPrefijo },
            { "Carácter de relleno :", EdCharRelleno }, { "", ChkCompletar },
            { "Próx.Número Código :", SpnProxNro }, { "Largo Total :", SpnLargoTotal },
            TFilaForm::Nota(QStringLiteral("@CS = Código de Sucursal Activa")) });
    connect(CmbObjeto, &QComboBox::currentIndexChanged, this, &TFrmCodificacionABM::ObjetoCambiado);
    resize(460, 520);
}

// Fills both combos with the visible text and the id as item data, which is what MostrarFila
// searches and LeerControles reads. Each combo is cleared first, so calling this again does not
// duplicate entries. It has to run before rows are shown.
void TFrmCodificacionABM::CargarObjetos()
{
    CmbObjeto->clear();
    try {
        auto q = LeerDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM kztables.Objetos") });
        for (q->first(); !q->eof(); q->next())
            CmbObjeto->addItem(q->fieldByName(QStringLiteral("Descripcion")).asString(),
                q->fieldByName(QStringLiteral("Id_Objeto")).asInteger());
    } catch (const platform::DatabaseError &) {
        // The shared catalogue of kinds is not installed: the kinds the system itself uses.
        const std::pair<int, const char *> objetos[]
            = { { ObjetoArticulos, "Artículos" }, { ObjetoClientes, "Clientes" },
                  { ObjetoVendedores, "Vendedores" }, { ObjetoProveedores, "Proveedores" },
                  { ObjetoGarantes, "Garantes" }, { ObjetoTitulares, "Titulares" } };
        for (const auto &[id, nombre] : objetos)
            CmbObjeto->addItem(QString::fromUtf8(nombre), id);
    }
    CmbConjunto->clear();
    // The blank entry with id 0 stands for "no article set" and must stay at index 0, where
    // MostrarFila falls back when it does not find the stored set.
    CmbConjunto->addItem(QString(), 0);
    // If this query fails, the combo keeps just the blank entry and the form still opens.
    try {
        auto q = LeerDtMod({ QStringLiteral("SELECT Id_Conjunto,"),
            QStringLiteral("       CONCAT(CodConjunto,' - ',Nombre) AS CodNom"),
            QStringLiteral("FROM Articulos_Conjuntos"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21),
            QStringLiteral("ORDER BY CodConjunto") });
        for (q->first(); !q->eof(); q->next())
            CmbConjunto->addItem(q->field(1).asString(), q->field(0).asInteger());
    } catch (const platform::DatabaseError &) { }
}

QWidget *TFrmCodificacionABM::CampoFoco() const
{
    return CmbObjeto;
}

// Only hides or shows the set controls and leaves the chosen set in the combo, which is why
// LeerControles tests the kind again before storing it.
void TFrmCodificacionABM::ObjetoCambiado()
{
    const bool articulos = CmbObjeto->currentData().toInt() == ObjetoArticulos;
    LblConjunto->setVisible(articulos);
    CmbConjunto->setVisible(articulos);
}

// Goes through the valor helper, which yields an empty QVariant when there is no row; the
// conversions then turn it into 0, an empty text or an unchecked box, so no field is read from a
// closed or empty query.
void TFrmCodificacionABM::MostrarFila()
{
    platform::Query *q = MyQCodificacion;
    const bool hay = q->isActive() && !q->isEmpty();
    auto valor = [q, hay](const char *campo) {
        return hay ? q->fieldByName(QLatin1String(campo)).value() : QVariant();
    };
    // A kind missing from the combo gives index -1, that is, nothing selected.
    CmbObjeto->setCurrentIndex(CmbObjeto->findData(valor("Id_Objeto").toInt()));
    // findData returns -1 for an unknown set and qMax turns it into 0, the blank entry.
    CmbConjunto->setCurrentIndex(qMax(0, CmbConjunto->findData(valor("Id_ConjuntoArt").toInt())));
    EdPrefijo->setText(valor("Prefijo").toString().trimmed());
    // Not trimmed, unlike the prefix, because a space is a possible fill character.
    EdCharRelleno->setText(hay ? valor("CharRelleno").toString() : QStringLiteral("0"));
    ChkCompletar->setChecked(valor("CompletaCharRelleno").toInt() != 0);
    SpnProxNro->setValue(int(valor("ProxNroCodigo").toLongLong()));
    // A new row starts with a total length of 10.
    SpnLargoTotal->setValue(hay && !q->fieldByName(QStringLiteral("LargoTotal")).isNull()
            ? valor("LargoTotal").toInt()
            : 10);
    // Called directly because currentIndexChanged is not emitted when the new row has the same
    // kind as the previous one.
    ObjetoCambiado();
}

void TFrmCodificacionABM::LeerControles()
{
    platform::Query *q = MyQCodificacion;
    q->fieldByName(QStringLiteral("Id_Objeto")).setAsInteger(CmbObjeto->currentData().toInt());
    q->fieldByName(QStringLiteral("Objeto")).setAsString(CmbObjeto->currentText());
    // A set chosen before switching from articles to another kind is still in the hidden combo;
    // storing 0 keeps it out of the row.
    const int conjunto = CmbObjeto->currentData().toInt() == ObjetoArticulos
        ? CmbConjunto->currentData().toInt()
        : 0;
    q->fieldByName(QStringLiteral("Id_ConjuntoArt")).setAsInteger(conjunto);
    q->fieldByName(QStringLiteral("Prefijo")).setAsString(EdPrefijo->text().trimmed().toUpper());
    // An empty box is stored as "0", the same character MostrarFila proposes when there is no row.
    q->fieldByName(QStringLiteral("CharRelleno"))
        .setAsString(EdCharRelleno->text().isEmpty() ? QStringLiteral("0") : EdCharRelleno->text());
    q->fieldByName(QStringLiteral("CompletaCharRelleno")).setAsBoolean(ChkCompletar->isChecked());
    q->fieldByName(QStringLiteral("ProxNroCodigo")).setAsInteger(SpnProxNro->value());
    q->fieldByName(QStringLiteral("LargoTotal")).setAsInteger(SpnLargoTotal->value());
}

// Counts the existing rules for the selected kind under the list's filter. With none it accepts
// the new row; with one or more it tells the user and returns false. The filter text is followed
// by AND, so it has to be a complete condition.
bool TFrmCodificacionABM::ValidarAlta()
{
    // One rule per kind, whatever the article set.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT COUNT(*) AS Result"), QStringLiteral("FROM Codificacion"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21),
            QStringLiteral("      AND(Id_Objeto = :objeto)") },
        QStringLiteral("objeto"), CmbObjeto->currentData().toInt());
    if (q->isEmpty() || q->field(0).asInteger() == 0)
        return true;
    MsjInformacion(QStringLiteral("Ya existe una codificación para ") + CmbObjeto->currentText());
    return false;
}

QString TFrmCodificacionABM::PreguntaEliminar()
{
    return QStringLiteral("Seguro de eliminar la codificación para ")
        + MyQCodificacion->fieldByName(QStringLiteral("Objeto")).asString();
}

// Returns Cancel without building the form when there is no connection. Otherwise the order
// matters: the combos are filled before Abrir loads the list, since MostrarFila can select only
// entries that already exist.
TModalResult MostrarCodificacion()
{
    if (!DtModConectado())
        return QMessageBox::Cancel;
    TDialogoTemporal<TFrmCodificacionABM> f(PropietarioDialogo());
    f->CargarObjetos();
    f->Abrir(true);
    return f.Ejecutar();
}
