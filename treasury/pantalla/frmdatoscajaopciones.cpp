/*
 * Edits two cash settings held in the current branch's row of Sucursales. MostrarDatosCajaOpciones
 * calls Abrir, which fills the currency combo, reads the row and remembers both values, and then
 * runs the dialog. On acceptance Validar compares the controls with the remembered values and
 * updates the row if either differs. The card plans button opens a separate form and takes no part
 * in that comparison.
 */
#include "treasury/pantalla/frmdatoscajaopciones.h"

#include "companies/combosempresas.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "treasury/pantalla/frmtarjetasplanesabm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

TFrmDatosCajaOpciones::TFrmDatosCajaOpciones(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Opciones de Caja"), true)
{
    auto *raiz = AbrirDialogo(this, "FrmDatosCajaOpciones");
    DBChkPreguntaVuelto
        = CrearControl<QCheckBox>(this, "DBChkPreguntaVuelto", QStringLiteral("Pregunta Vuelto"));
    DBLkCmbMonedaExtranjeraCaja = CrearCombo(this, "DBLkCmbMonedaExtranjeraCaja");
    BtnPlanesTarjetas
        = CrearBoton(this, "BtnPlanesTarjetas", QStringLiteral("Planes con Tarjetas de Crédito"));
    connect(BtnPlanesTarjetas, &QPushButton::clicked, this, [] { MostrarTarjetasPlanesABM(); });
    auto *datos = new QWidget(this);
    DisponerFilas(datos,
        { { "", DBChkPreguntaVuelto }, { "Divisa Extranjera", DBLkCmbMonedaExtranjeraCaja },
            { "", BtnPlanesTarjetas } });
    raiz->addWidget(datos);
    raiz->addLayout(FilaBotones());
}

void TFrmDatosCajaOpciones::Abrir()
{
    // The combo must be filled before the stored currency is looked up in it at the end of this
    // method.
    LlenarCombo(DBLkCmbMonedaExtranjeraCaja,
        { QStringLiteral("SELECT Codigo, Nombre FROM Divisas"),
            QStringLiteral("WHERE NOT (IFNULL(Estado, 0) IN (3, 22))"),
            QStringLiteral("ORDER BY Nombre") });
    auto q = LeerDtMod({ QStringLiteral("SELECT PreguntaVuelto, MonedaExtranjeraCaja"),
                           QStringLiteral("FROM Sucursales WHERE (Id_Sucursal = :suc)") },
        QStringLiteral("suc"), GetIdSucursal());
    // Without a branch row the members keep their defaults, unchecked and with an empty currency.
    if (!q->isEmpty()) {
        m_preguntaVuelto = EnteroCampo(*q, "PreguntaVuelto") != 0;
        m_moneda = TextoCampo(*q, "MonedaExtranjeraCaja").trimmed();
    }
    DBChkPreguntaVuelto->setChecked(m_preguntaVuelto);
    // A stored currency that is not in the list gives index -1 and leaves the combo with nothing
    // selected.
    DBLkCmbMonedaExtranjeraCaja->setCurrentIndex(DBLkCmbMonedaExtranjeraCaja->findData(m_moneda));
}

bool TFrmDatosCajaOpciones::Validar()
{
    const bool pregunta = DBChkPreguntaVuelto->isChecked();
    const QVariant elegida = DBLkCmbMonedaExtranjeraCaja->currentData();
    // With nothing selected the stored code is kept, so a branch whose currency has since left the
    // list does not lose it when only the check box is changed.
    const QString moneda = elegida.isValid() ? elegida.toString() : m_moneda;
    // Nothing changed: the form is accepted without touching the database.
    if (pregunta == m_preguntaVuelto && moneda == m_moneda)
        return true;
    const int sucursal = GetIdSucursal();
    if (!EjecutarDtMod(
            { QStringLiteral("UPDATE Sucursales SET PreguntaVuelto = :pregunta,"),
                QStringLiteral("MonedaExtranjeraCaja = :moneda"),
                QStringLiteral("WHERE (Id_Sucursal = :suc)") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("pregunta")).setAsInteger(pregunta ? 1 : 0);
                TextoParam(q.paramByName(QStringLiteral("moneda")), moneda, 1);
                q.paramByName(QStringLiteral("suc")).setAsInteger(sucursal);
            },
            QStringLiteral("No se pudo grabar las Opciones de Caja")))
        return false;
    // The data module's branch row is what the rest of the program reads.
    PosicionarSucursal(sucursal);
    return true;
}

void MostrarDatosCajaOpciones()
{
    // Declared before the dialog, so it is destroyed after it and stays in force for the dialog's
    // whole life.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmDatosCajaOpciones> dlg(PropietarioDialogo());
    dlg->Abrir();
    dlg.Ejecutar();
}
