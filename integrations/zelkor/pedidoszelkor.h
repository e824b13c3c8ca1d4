#pragma once
// Zelkor's order files ("*.odb"): one line per ordered article, its order's lines together, twelve
// comma-separated fields (a field may be quoted). The file is outside input: numbers are read
// strictly ("." decimals; empty and "0.0" are 0; anything else refuses the line) and codes reach
// SQL bound. Each order becomes one order voucher (type 6) in its own unit of work, pending
// (state 5), with its Zelkor number kept so that importing a file again creates nothing twice.

#include "foundation/importe.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TProgresoTrabajo;

struct TLineaPedidoZelkor
{
    qint64 FvPed = 0;
    QString FvCli; // 20
    QString FvArt; // 20
    TImporte FvCant; // packs
    qint32 FvVend = 0;
    TImporte FvPrecioU;
    qint32 FvZ = 0;
    TImporte FvDescu;
    qint32 FvLista = 0;
    qint32 FvDeposito = 0;
    QString FvObservaciones; // 20
    QString FvComentarioFac;
};

struct TPedidoZelkor
{
    qint64 FvPed = 0;
    QString FvCli;
    QString FvVend; // the seller's code: "V" + seller + "." + zone
    QString FvComentarioFac; // the lines' comments, one a line (200)
    QVector<TLineaPedidoZelkor> Lineas;
    QStringList Rechazos; // lines of this order that could not be read
};

// One line's fields; false, with the reason, when it cannot be read.
bool LeerLineaPedidoZelkor(const QString &linea, TLineaPedidoZelkor &l, QString &motivo);
// The orders of the file, by order number in the order they first appear. False when the file
// cannot be read.
bool ImportarPedidosZelkor(const QString &archivo, QVector<TPedidoZelkor> &pedidos, QString &error);

struct TResultadoPedidosZelkor
{
    QStringList Creados; // "7 (Pedido 0001-00000012)"
    QStringList YaImportados; // order numbers
    QStringList Rechazados; // "9: el artículo X no existe"
    bool Completo() const { return Rechazados.isEmpty(); }
    QString Texto() const;
};

// Creates the file's orders; the file itself is left where it is.
TResultadoPedidosZelkor GenerarPedidosZelkor(
    const QString &archivo, TProgresoTrabajo *progreso = nullptr);
// Asks an order file, creates its orders under a progress window and says what was done; the
// file is deleted only when every order was created or was there already.
void ImportarArchivoPedidosZelkor();
