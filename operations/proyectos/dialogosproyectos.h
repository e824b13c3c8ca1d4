#pragma once
// The dialogs the project screens ask through; tests answer them here. Every fallback is the
// real dialog; a cancelled one answers false (or mode 0).

#include "foundation/importe.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "platform/hook.h"

#include <QString>

#include <vector>

struct TFilaProyeccion;
struct TRCompDetalle;
struct TREmpresa;
struct TRFinanciacionParametros;

struct TDialogosProyectos
{
    // A company of the class (the company browser), loaded into e.
    platform::Hook<bool(const QString &titulo, char clase, TREmpresa &e)> ElegirEmpresa;
    platform::Hook<bool(const QString &titulo, TDateTime &fecha)> PedirFecha;
    // An amount with the branch's amount decimals.
    platform::Hook<bool(const QString &titulo, TImporte &importe)> PedirImporte;
    // A point of sale of class 1 of the current entity.
    platform::Hook<bool(qint32 &idPtoVta)> ElegirPuntoDeVenta;
    // One of the holder's delivery places, starting at the current one.
    platform::Hook<bool(const TREmpresa &titular, qint64 &idLugar)> ElegirLugarEntrega;
    // The payment mode among those offered; 0 when cancelled.
    platform::Hook<quint8(const SetOfByte &modos)> ModoPago;
    // The change calculator of a cash payment: the amount to collect comes back cut (or as the
    // cash received when it falls short); true when accepted.
    platform::Hook<bool(
        const QString &divisa, bool debeCubrir, TImporte &aCobrar, TImporte &recibido)>
        CalcularVuelto;
    // The line dialog of the composition ("Seleccione un Ítem").
    platform::Hook<bool(const QString &titulo, quint8 tipoPrecio, TRCompDetalle &renglon)>
        EditarRenglon;
    // The note editor of the project's comment.
    platform::Hook<bool(const QString &titulo, bool soloLectura, QString &texto)> EditarComentario;
    // The project editor on a project voucher (modal).
    platform::Hook<void(qint64 idComp)> EditarProyecto;
    // A projection of the current account with that caption; true on OK.
    platform::Hook<bool(const QString &titulo, const std::vector<TFilaProyeccion> &filas)>
        MostrarProyeccion;
    // The vouchers of the comma list the user keeps (the list then holds them); false when
    // cancelled.
    platform::Hook<bool(const QString &titulo, QString &ids)> SeleccionarComprobantes;
    // The financing simulator over the parameters; true on OK (the record takes the edits).
    platform::Hook<bool(TRFinanciacionParametros &p)> SimularFinanciacion;
    // A line of text to edit ("Indique el Concepto de deuda"); false when cancelled.
    platform::Hook<bool(const QString &titulo, QString &texto)> PedirTexto;
    // A month, whole or one fortnight: its text and first and last days; false when cancelled.
    platform::Hook<bool(
        const QString &titulo, QString &periodo, TDateTime &desde, TDateTime &hasta)>
        PedirPeriodo;
    // A project model in pick mode, starting at the id given; false when cancelled.
    platform::Hook<bool(qint32 &idModelo)> ElegirModelo;

    TDialogosProyectos();
};

TDialogosProyectos &DialogosProyectos();
