// The buttons of the numerators screen: printer per type and general, note, CAI and folders.
// Everything here is written at once.

#include "vouchers/pantalla/frmdatosnumeradores.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmnotadlg.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturaparametros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/valoresenteros.h"
#include "platform/db/query.h"
#include "vouchers/configimpresionptovta.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/frmdlgcai.h"
#include "vouchers/tiposcomprobantes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

// The installed printers, the current one proposed; false when cancelled.
bool elegir(const QString &titulo, QString &impresora)
{
    // `impresora` goes in as the proposal and comes out as the choice. On each false return it
    // still holds the value it came with, so callers can simply stop.
    const QStringList lista = ImpresorasDisponibles();
    if (lista.isEmpty()) {
        MsjError(QStringLiteral("No hay impresoras instaladas."));
        return false;
    }
    const QString elegida
        = MsjElegirDeLista(titulo, QStringLiteral("Impresora :"), lista, impresora);
    // An empty answer counts as cancelled, so a true return guarantees a non-empty printer name.
    if (elegida.isEmpty())
        return false;
    impresora = elegida;
    return true;
}

} // namespace

void TFrmDatosNumeradores::ElegirImpresora(quint8 tipo)
{
    // `controles` can give null for a type that has no cell here, and an IdPtoVta of 0 means there
    // is no point of sale to store against.
    TControlesTipo *c = controles(tipo);
    if (!c || IdPtoVta == 0)
        return;
    // The stored one is proposed (a slot past the list is reset on the way).
    QString impresora = ImpresoraTipoCmp(IdPtoVta, tipo);
    if (!elegir(GetNombreComprobante(tipo), impresora))
        return;
    // The tooltip changes after a successful store, so it does not announce a printer that was not
    // saved; `prn` is null in a row without that button.
    if (SetImpresoraTipoCmp(IdPtoVta, tipo, impresora) && c->prn)
        c->prn->setToolTip(GetNombreComprobante(tipo) + QStringLiteral(" en ") + impresora);
}

void TFrmDatosNumeradores::EstablecerImpresoraGeneral()
{
    if (IdPtoVta == 0)
        return;
    // This list just supplies the proposal: `elegir` reads the printers again and reports an empty
    // list itself. With no printers, value(0) gives an empty string instead of failing.
    const QStringList lista = ImpresorasDisponibles();
    QString impresora = lista.value(0);
    if (!elegir(QStringLiteral("Impresora General"), impresora))
        return;
    if (!MsjConfirmacion(QStringLiteral("Desea establecer \"") + impresora
            + QStringLiteral("\" como impresora predeterminada para todos los comprobantes \r"
                             "del punto de venta : \"")
            + GetNroPtoVta(IdPtoVta) + QStringLiteral("\"")))
        return;
    SetImpresoraTodosLosTipos(IdPtoVta, impresora);
    PrepararBotones();
    MsjInformacion(impresora + QStringLiteral(" establecida para todos los comprobantes."));
}

void TFrmDatosNumeradores::EditarNota(quint8 tipo)
{
    // The note is stored with the numerator, so a type without one at this point of sale opens no
    // dialog.
    if (IdPtoVta == 0 || !ExisteNumerador(IdPtoVta, tipo))
        return;
    QString nota = GetNotaNumerador(IdPtoVta, tipo);
    if (PedirNotaCuatroLineas(QStringLiteral("Nota de ") + GetNombreComprobante(tipo), false, nota)
        == QMessageBox::Ok)
        SetNotaNumerador(IdPtoVta, tipo, nota);
}

void TFrmDatosNumeradores::EditarCAI(quint8 tipo)
{
    TRNumeradorCAI numerador;
    if (IdPtoVta == 0 || !CargarNumeradorCAI(quint16(IdPtoVta), tipo, numerador))
        return;
    // The dialog edits the local record and saving is a separate step, so cancelling leaves
    // nothing to undo.
    if (PedirDatosCAI(QStringLiteral("CAI de ") + GetNombreComprobante(tipo), numerador))
        GuardarNumeradorCAI(numerador);
}

// The two function pointers are the only difference between the layout folder and the PDF folder;
// both pairs must read and write the same setting.
bool TFrmDatosNumeradores::ElegirCarpeta(const QString &titulo, QLineEdit *edit,
    bool (*guardar)(qint32 idPtoVta, const QString &carpeta), QString (*leer)(qint64 idPtoVta))
{
    if (IdPtoVta == 0)
        return false;
    const QString carpeta = MsjElegirCarpeta(titulo, edit->text());
    if (carpeta.isEmpty() || !guardar(IdPtoVta, carpeta))
        return false;
    // Reading the folder back shows what the setting now yields, which need not be the text that
    // was picked.
    edit->setText(leer(IdPtoVta));
    return true;
}

void TFrmDatosNumeradores::ElegirCarpetaFormularios()
{
    // The paper type on screen may not be saved yet, so it is taken before the list is refilled.
    // The optional tells "nothing selected" from a paper type whose number is 0; in the first case
    // the stored type is used.
    const std::optional<int> papelElegido = CmbTipoPapel->currentIndex() >= 0
        ? std::optional<int>(CmbTipoPapel->currentData().toInt())
        : std::nullopt;
    if (!ElegirCarpeta(QStringLiteral("Ubicación de Formularios"), EdtFormsPath,
            SetCarpetaFormulariosPtoVta, GetFormsPath))
        return;
    // A new folder may name other paper types; the one chosen stays when the folder has it.
    LlenarTiposPapel(papelElegido ? *papelElegido : GetTipoPapelPtoVta(IdPtoVta));
}

void TFrmDatosNumeradores::ElegirCarpetaPDF()
{
    // The result can be dropped because no other control here depends on the PDF folder.
    ElegirCarpeta(
        QStringLiteral("Ubicación Docs. PDF"), EdtPDFPath, SetCarpetaPDFPtoVta, GetPDFPath);
}

void TFrmDatosNumeradores::EstablecerFormsGeneral()
{
    if (IdPtoVta == 0
        || !MsjConfirmacion(QStringLiteral(
            "Está seguro de establecer la ruta de formularios, a todos los Puntos de Ventas.")))
        return;
    // The point of sale shown is left out of the query because its own folder is the one being
    // copied to the others of the entity.
    auto q
        = LeerDtMod({ QStringLiteral("SELECT Id_PtoVta"), QStringLiteral("FROM PuntosDeVentas"),
                        QStringLiteral("WHERE (Id_Entidad = :entidad)AND(Id_PtoVta <> :actual)") },
            ValoresEnteros({ { "entidad", GetIdEntidad() }, { "actual", IdPtoVta } }));
    const QString carpeta = GetFormsPath(IdPtoVta);
    for (q->first(); !q->eof(); q->next())
        SetFormsPath(q->field(0).asInteger(), carpeta);
    MsjInformacion(
        QStringLiteral("Ubicación de formularios, establecida a todos los Puntos de Ventas."));
}
