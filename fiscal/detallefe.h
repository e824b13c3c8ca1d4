#pragma once
// What the e-invoicing routines share and nobody else needs: the working data module, the
// library objects, the log-in, the named lock and the storing of an authorisation.

#include "einvoice-server/tributellib.h"
#include "fiscal/autorizacionfe.h"
#include "foundation/importe.h"
#include "platform/com/comruntime.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace platform {
class Query;
}

namespace detallefe {

using platform::com::ComPtr;
using platform::com::failed;
using platform::com::VARIANT_FALSE;
using platform::com::VariantBool;

// The working data module: the voucher's companion rows, opened by CargarComprobanteWsFE.
struct TDtModWsFE
{
    std::unique_ptr<platform::Query> MyQCompCalc;
    std::unique_ptr<platform::Query> MyQCompDetCalc;
    std::unique_ptr<platform::Query> MyQCompCalcOTributos;
    std::unique_ptr<platform::Query> MyQCompTasasIVA;
    std::unique_ptr<platform::Query> MyQCompDatosExpImp;
};
TDtModWsFE *DtModWsFE(); // null while it does not exist

// Frees the working data module when the scope ends.
struct TLiberarDtModWsFE
{
    ~TLiberarDtModWsFE() { LiberarDtModWsFE(); }
};

void MsjNoCargado();
// A library object by class id; null after "Error al cargar Tributel.dll".
template <typename I>
ComPtr<I> CrearObjetoFE(const platform::com::Guid &clsid, const platform::com::Guid &iid)
{
    ComPtr<I> o;
    if (platform::com::failed(platform::com::CoCreateInstance(
            clsid, nullptr, platform::com::CLSCTX_INPROC_SERVER, iid, o.put()))
        || !o) {
        MsjNoCargado();
        return {};
    }
    return o;
}

// The issuer's CUIT (the current entity's digits) as the library takes it.
double CUITEmisorFE();
void MsjErrorLogin(const QString &urlLogin);
void MsjErrorFE(const QString &texto, bool registrar);
// An error box, or, while a TBloqueoFE is held, one kept for when it is released: no box stays
// on screen with the series locked.
void AvisarFE(const QString &texto, bool registrar = false);
void RegistrarConexionFE(const QString &urlLogin, const QString &urlServicio);

// Sets CUIT and URL of the service and logs in with the state's certificate; false after the
// box. The failure of a call names the login address actually used; a refusal shows ErrorDesc
// (also logged with registrar).
template <typename I> bool LoginFE(I *o, TServicioFE servicio, bool registrar)
{
    const TEstadoFE &e = EstadoFE();
    const QString wsaa = URLServicioFE(TServicioFE::Wsaa, e.testing);
    const QString url = URLServicioFE(servicio, e.testing);
    VariantBool ok = VARIANT_FALSE;
    if (failed(o->put_CUIT(CUITEmisorFE())) || failed(o->put_URL(url))
        || failed(o->login(e.certificado, e.clave, wsaa, &ok))) {
        MsjErrorLogin(wsaa);
        return false;
    }
    if (!ok) {
        QString desc;
        o->get_ErrorDesc(&desc);
        MsjErrorFE(desc, registrar);
        return false;
    }
    RegistrarConexionFE(wsaa, url);
    return true;
}
template <typename I> QString ErrorDescFE(I *o)
{
    QString d;
    o->get_ErrorDesc(&d);
    return d;
}

QString FechaAAAAMMDD(TDateTime fecha);
qint32 NumeroPtoVta(const QString &nroPtoVta);
// "PES", "DOL", "060" for P (or none), D and E; empty for any other letter.
QString CodigoAFIPDivisa(const QString &divisa);
// An amount cut to 2 decimals as the library takes it.
double Cortado(const TImporte &x);
bool MismoImporte(double agencia, const TImporte &nuestro); // to the cent, as cut

// The named server lock of a point of sale and type, taken with a time-out (the ini value
// EsperaAutorizacionFE, seconds, default 60) and released when the object ends. No transaction
// and no table lock: it only keeps other authorisations of the series waiting.
class TBloqueoFE
{
public:
    TBloqueoFE(qint64 idPtoVta, int tipoAFIP);
    ~TBloqueoFE();
    TBloqueoFE(const TBloqueoFE &) = delete;
    TBloqueoFE &operator=(const TBloqueoFE &) = delete;
    bool obtenido() const { return m_obtenido; }

private:
    QString m_nombre;
    bool m_obtenido = false;
    QStringList m_avisos;
    friend void AvisarFE(const QString &, bool);
};

// With the lock held, the voucher read again and not yet authorised; false after the box (the
// lock taken by another workstation past the wait, or the voucher authorised meanwhile).
bool ListoParaEnviar(const TBloqueoFE &bloqueo, qint32 idComprobante);

// The number last sent for the loaded voucher (kept in ComprobantesCalc.Numero while it is not
// authorised); 0 when none was sent.
qint64 NroEnviado();
// Stores the number about to be sent, on its own (committed before the call).
bool FijarNroEnviado(qint32 idComprobante, qint64 nro);
// True when another live voucher of the point of sale and type already has that number.
bool OtroComprobanteConNumero(qint32 idComprobante, qint64 idPtoVta, int tipo, qint64 nro);
// Code, due date (the agency's "yyyyMMdd") and the agency's number in every table, as one unit
// of work; false after an error box (nothing stored then, also when the code is empty or the
// due date is not a date).
bool GuardarAutorizacion(
    qint32 idComprobante, const QString &cae, const QString &vencimiento, qint64 nro);
// "*** Modo Testing ***" in test mode, the agency's code otherwise; empty without a code.
QString CodigoAGuardar(const QString &cae);

bool AutorizarComprobanteFEX();

} // namespace detallefe
