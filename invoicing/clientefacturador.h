#pragma once
// The customer (or supplier) of the invoicing screen: which companies it takes, how the tax
// number is kept by document type, and the price type the voucher works with.

#include "foundation/mensajes.h"
#include "invoicing/facturador.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// Document types of the tax agency the screen distinguishes.
namespace TipoDoc {
constexpr int CUIT = 80;
constexpr int CUIL = 86;
constexpr int DNI = 96;
constexpr int SinIdentificar = 99;
} // namespace TipoDoc

// The class of companies the company search offers: suppliers for purchases and purchase
// orders, banks for a bank expense, customers otherwise.
QChar ClaseEmpresaBusqueda(TFacturador modo, bool esCompra);

// The tax number as the user typed it, rewritten for the document type: nothing for 99; digits
// only for a DNI; NN-NNNNNNNN-N for the others when valid. Empty (nothing rewritten) when the
// number is not a valid CUIT; `invalido` tells that case apart.
std::optional<QString> CUITIngresado(int tipoDoc, const QString &cuit, bool *invalido = nullptr);
// The company's stored number as the draft keeps it: NN-NNNNNNNN-N for CUIT and CUIL (when it
// has eleven digits), digits only for a DNI, as stored otherwise.
QString CUITEnBorrador(int tipoDoc, const QString &cuit);
// The document type of a customer without company: 99 for a final consumer, 80 otherwise.
int TipoDocSegunCondIVA(int codCondIVA);

// A company the screen may take: not blocked, and a supervised one only for a profile-1 user or
// after a profile-1 user confirms (`confirmar`).
bool EmpresaAceptadaEnFacturador(bool bloqueada, bool supervisada, quint8 idPerfilUsuario,
    const std::function<bool()> &confirmar);
// The same for a stored company (the user is told when it is blocked).
bool EmpresaAceptadaEnFacturador(qint64 idEmpresa, quint8 idPerfilUsuario);

// The price type of the voucher: cost on purchases and purchase orders; else the company's type
// or, without company, the branch's. Type 127 asks through `elegir` (the price-type picker)
// until one is accepted; when the picker has nothing to offer (accepted without a type) the user
// is told and the branch's type is used. Without a picker (empty `elegir`) the branch's type is
// used ("ask" there too: the first sale list).
using TElegirTipoPrecio = std::function<TModalResult(quint8 &tipo)>;
quint8 TipoPrecioComprobante(bool compraOOrden, bool conEmpresa, quint8 tipoEmpresa,
    quint8 tipoSucursal, const TElegirTipoPrecio &elegir);
constexpr quint8 TipoPrecioPreguntar = 127;
QString MensajeSinTiposDePrecio();
