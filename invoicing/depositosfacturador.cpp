/*
 * Decides which deposits a draft moves stock in and out of, and builds the text that shows one of
 * them. AsignarDepositosDefault writes both ids into the form; PreparaDeposito starts from it and
 * may then ask for the incoming one, while CambiarDeposito starts from the ids the form holds.
 * When either goes through, it ends in mostrar, which rewrites the text and emits
 * DatosInicioCambiados. The draft's Tipo, looked up in TiposEgresoStock and TiposIngresoStock,
 * picks the deposits that matter.
 */
#include "invoicing/depositosfacturador.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/memoconsultas.h"
#include "invoicing/edicioncomprobante.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/servicioscondiciones.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <utility>

quint16 DepositoINPreset = 0;
quint16 DepositoOUTPreset = 0;

namespace {

const QString &tituloIngreso()
{
    static const QString t = QStringLiteral("Seleccione el deposito de Ingreso");
    return t;
}

const QString &tituloEgreso()
{
    static const QString t = QStringLiteral("Seleccione el deposito de Egreso");
    return t;
}

int tipoBorrador(const TEdicionComprobante &frm)
{
    return int(frm.MyQCompTMP()->fieldByName(QStringLiteral("Tipo")).asInteger());
}

// The deposit text shows that deposit (nothing for 0).
void mostrar(TEdicionComprobante &frm, qint32 idDeposito)
{
    frm.IdDepositoMostrado = idDeposito;
    frm.TextoDeposito.clear();
    if (idDeposito != 0) {
        QString codigo, nombre;
        ServiciosCondiciones().GetCodigoNombreDeposito(int(idDeposito), codigo, nombre);
        frm.TextoDeposito = codigo + QStringLiteral(" - ") + nombre;
    }
    emit frm.DatosInicioCambiados();
}

bool pedir(const QString &titulo, qint32 &idDeposito)
{
    // The dialog works on a copy, so idDeposito changes only on Ok.
    int id = int(idDeposito);
    if (ServiciosCondiciones().MostrarDepositos(titulo, false, id) != QMessageBox::Ok)
        return false;
    idDeposito = id;
    return true;
}

} // namespace

qint32 AsignarDepositosDefault(TEdicionComprobante &frm)
{
    // The branch's defaults, read once in a batch.
    const auto defectos
        = MemoConsulta(QStringLiteral("depositosDefault|%1").arg(GetIdSucursal()), [] {
              return std::pair { GetDefaultIdDepositoIN(), GetDefaultIdDepositoOUT() };
          });
    // With preset 7 and default 3 the form gets 7; with preset 0 it gets 3.
    frm.IdDepositoIN = DepositoINPreset != 0 ? DepositoINPreset : defectos.first;
    frm.IdDepositoOUT = DepositoOUTPreset != 0 ? DepositoOUTPreset : defectos.second;
    const int tipo = tipoBorrador(frm);
    if (TiposEgresoStock.contiene(tipo))
        return frm.IdDepositoOUT;
    if (TiposIngresoStock.contiene(tipo))
        return frm.IdDepositoIN;
    return 0;
}

void PreparaDeposito(TEdicionComprobante &frm)
{
    if (!AccionHabilitada(frm.ActUsaDepositos))
        return;
    qint32 mostrado = AsignarDepositosDefault(frm);
    const int tipo = tipoBorrador(frm);
    if (frm.EsMovIntStk && TiposIngresoStock.contiene(tipo) && DepositoINPreset == 0) {
        qint32 id = frm.IdDepositoIN;
        if (pedir(tituloIngreso(), id)) {
            frm.IdDepositoIN = id;
            // A type that is also outgoing goes on showing the outgoing deposit, although the
            // incoming one just chosen is stored.
            mostrado = TiposEgresoStock.contiene(tipo) ? frm.IdDepositoOUT : id;
        } else {
            mostrado = AsignarDepositosDefault(frm);
        }
    }
    mostrar(frm, mostrado);
}

bool CambiarDeposito(TEdicionComprobante &frm)
{
    const int tipo = tipoBorrador(frm);
    // Local copies, so that cancelling the second question also drops the answer to the first.
    qint32 entrada = frm.IdDepositoIN;
    qint32 salida = frm.IdDepositoOUT;
    qint32 ultimo = 0;
    if (TiposIngresoStock.contiene(tipo)) {
        if (!pedir(tituloIngreso(), entrada))
            return false;
        ultimo = entrada;
    }
    if (TiposEgresoStock.contiene(tipo)) {
        if (!pedir(tituloEgreso(), salida))
            return false;
        ultimo = salida;
    }
    // Still 0 when the type is in neither set, or when the last deposit accepted was 0; the form
    // then keeps its ids and text.
    if (ultimo == 0)
        return false;
    frm.IdDepositoIN = entrada;
    frm.IdDepositoOUT = salida;
    mostrar(frm, ultimo);
    return true;
}
