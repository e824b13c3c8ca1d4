/*
 * Builds one other-tax row in memory from a chosen tax, a percentage and an amount. The
 * constructor lists the active taxes of the requested kind, Cargar brings in the taxable base, and
 * Leer copies the controls out after OK. Choosing a tax proposes the concept and leaving the
 * percentage proposes the amount, both of which stay editable. Derived dialogs adapt it through
 * TributoElegido, IdProvincia and the Campos layout.
 */
#include "vouchers/pantalla/frmdlgotrotributo.h"

#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/rechazocampo.h"
#include "platform/db/query.h"
#include "vouchers/pantalla/editimporte.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Bounds the base and the amount on both sides of zero, so negative rows can be entered.
const TImporte kMaximo = TImporte::DesdeTexto(QStringLiteral("999999999"));

// Each combo entry carries two values, the tax id and its group, hence a second role right after
// Qt::UserRole.
enum RolTributo { RolId = Qt::UserRole, RolGrupo };

} // namespace

TFrmDlgOtroTributo::TFrmDlgOtroTributo(QWidget *owner, const QString &caption, bool gravados)
    : TFrmDlgBase(owner, caption, true)
{
    CmbTributo = CrearControl<QComboBox>(this, "CmbTributo");
    EdtPorc = new TEditImporte(this, "EdtPorc", TImporte(), TImporte(100));
    EdtConcepto = CrearEdit(this, "EdtConcepto", 50);
    EdtBaseImp = new TEditImporte(this, "EdtBaseImp", -kMaximo, kMaximo);
    EdtBaseImp->setReadOnly(true);
    EdtBaseImp->setFocusPolicy(Qt::NoFocus);
    EdtImporte = new TEditImporte(this, "EdtImporte", -kMaximo, kMaximo);

    auto *raiz = new QVBoxLayout(this);
    Campos = new QFormLayout;
    Campos->addRow(QStringLiteral("Tributo :"), CmbTributo);
    Campos->addRow(QStringLiteral("Porc. % :"), EdtPorc);
    Campos->addRow(QStringLiteral("Concepto :"), EdtConcepto);
    Campos->addRow(QStringLiteral("Base Imponible :"), EdtBaseImp);
    Campos->addRow(QStringLiteral("Importe :"), EdtImporte);
    raiz->addLayout(Campos);
    raiz->addLayout(FilaBotones());
    setMinimumWidth(380);

    // Without a connection the list stays empty, IdTributo gives 0 and Validar refuses to accept.
    if (DtModConectado()) {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_TipoTributo, Id_GrupoAFIP, Descripcion"),
            QStringLiteral("FROM kztables.TiposTributos"),
            QStringLiteral("WHERE Activo AND (EsGravado = :gravados)"),
            QStringLiteral("ORDER BY Descripcion") });
        q->paramByName(QStringLiteral("gravados")).setAsBoolean(gravados);
        q->open();
        for (q->first(); !q->eof(); q->next()) {
            CmbTributo->addItem(q->fieldByName(QStringLiteral("Descripcion")).asString());
            const int i = CmbTributo->count() - 1;
            CmbTributo->setItemData(
                i, q->fieldByName(QStringLiteral("Id_TipoTributo")).asInteger(), RolId);
            CmbTributo->setItemData(
                i, q->fieldByName(QStringLiteral("Id_GrupoAFIP")).asInteger(), RolGrupo);
        }
    }
    // A combo selects its first entry as soon as one is added; this undoes it, so the user has to
    // choose a tax.
    CmbTributo->setCurrentIndex(-1);
    // The call goes through a lambda to the virtual method, so a derived dialog's own proposal
    // runs.
    connect(CmbTributo, &QComboBox::activated, this, [this] { TributoElegido(); });
    connect(EdtPorc, &TEditImporte::Tecleado, this, [this] { m_porcTecleado = true; });
    connect(EdtPorc, &TEditImporte::Salida, this, &TFrmDlgOtroTributo::SalirPorc);
}

void TFrmDlgOtroTributo::Cargar(const TROtrosTributos &registro)
{
    EdtBaseImp->FijarValor(registro.BaseImp);
    CmbTributo->setFocus();
}

void TFrmDlgOtroTributo::Leer(TROtrosTributos &r) const
{
    r.IdTipoAnticipoTributo = 1;
    // With no tax selected the combo's data is an invalid QVariant, which converts to 0 for both
    // the tax and the group.
    r.IdTributo = IdTributo();
    r.IdGrupoAFIP = IdGrupoAFIP();
    r.IdAgentePercRet = 0;
    r.IdProv = IdProvincia();
    r.Concepto = EdtConcepto->text().left(50);
    r.Porc = EdtPorc->Valor();
    r.BaseImp = EdtBaseImp->Valor();
    r.Importe = EdtImporte->Valor();
}

quint8 TFrmDlgOtroTributo::IdTributo() const
{
    return quint8(CmbTributo->currentData(RolId).toUInt());
}

quint16 TFrmDlgOtroTributo::IdGrupoAFIP() const
{
    return quint16(CmbTributo->currentData(RolGrupo).toUInt());
}

QString TFrmDlgOtroTributo::DescripcionTributo() const
{
    return CmbTributo->currentIndex() < 0 ? QString() : CmbTributo->currentText();
}

void TFrmDlgOtroTributo::TributoElegido()
{
    EdtConcepto->setText(DescripcionTributo());
}

// The percentage proposes the amount only when it was typed since it was last left: passing
// through it does not undo an amount the user typed over.
void TFrmDlgOtroTributo::SalirPorc()
{
    if (!m_porcTecleado)
        return;
    // Cleared before the amount is set, so one typed percentage gives one proposal. A base of 1000
    // at 3 % proposes 30; a negative base gives a negative amount.
    m_porcTecleado = false;
    EdtImporte->FijarValor(
        EdtBaseImp->Valor().Porcentaje(EdtPorc->Valor(), TModoRedondeo::MitadAlejandoseDeCero));
}

bool TFrmDlgOtroTributo::Validar()
{
    if (IdTributo() == 0)
        return RechazarCampo(
            CmbTributo, QStringLiteral("Debe seleccionar un Tributo."), TAvisoCampo::Informacion);
    if (!EdtPorc->Comprobar() || !EdtImporte->Comprobar())
        return false;
    // Accepting from the keyboard can leave the focus in the percentage, with its proposal still
    // pending. It is applied here so that Leer picks up the matching amount; if nothing was typed,
    // SalirPorc does nothing.
    if (EdtPorc->hasFocus())
        SalirPorc();
    return true;
}
